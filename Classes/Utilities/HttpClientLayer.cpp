#include "Utilities/HttpClientLayer.h"

#include <cstring>

#include "Utilities/Global.h"
#include "Utilities/ScreenPictures.h"
#include "Utilities/TokenRefresh.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTween.h"
#include "engine/Director.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr int32_t kGuardMs = 500;
constexpr const char* kFont = "Helvetica";
// Either text in a reply body counts as a success (the first holds the second).
constexpr const char* kNoUserInfo = "用户信息不存在";
constexpr const char* kDataError = "数据异常，请确认后重试！";
constexpr const char* kBadGrant = "用户名或密码错误或用户未激活";

enum State { kEnd = 0, kSending = 1, kNetworkFailure = 2, kServerError = 3, kCancelled = 4 };

engine::Label* blackLabel(const std::string& text, float size, const engine::Size& box) {
    engine::Label* label = engine::Label::createWithSystemFont(text, kFont, size, box, engine::TextHAlignment::CENTER,
                                                               engine::TextVAlignment::CENTER);
    if (label) label->setTextColor(engine::Color4B::BLACK);
    return label;
}

const char* stringMember(const rapidjson::Document& doc, const char* name) {
    if (!doc.IsObject()) return nullptr;
    auto found = doc.FindMember(name);
    if (found == doc.MemberEnd() || !found->value.IsString()) return nullptr;
    return found->value.GetString();
}

bool hasText(const std::vector<char>& data, const char* text) {
    std::size_t n = std::strlen(text);
    if (data.size() < n) return false;
    return std::search(data.begin(), data.end(), text, text + n) != data.end();
}

bool parsesAsJson(const std::string& text, rapidjson::Document& doc) {
    userdoc::ParseFailure failure;
    return userdoc::parseJson(text, doc, failure);
}

}  // namespace

HttpClientLayerRet::~HttpClientLayerRet() = default;

HttpClientLayer::HttpClientLayer() : replyDoc() {}

HttpClientLayer::~HttpClientLayer() = default;

int32_t HttpClientLayer::getCurrentTime() {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Global::nowMilliseconds())));
}

bool HttpClientLayer::init() {
    if (!engine::Layer::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    blockerButton = engine::ui::Button::create("UtilitiesImage/Uti_grayFrame.png", "UtilitiesImage/Uti_grayFrame.png");
    if (!blockerButton) blockerButton = buttonOr("", visibleSize);
    if (!blockerButton) return false;
    // Whatever size the package's picture has, the whole screen is blocked.
    blockerButton->ignoreContentAdaptWithSize(false);
    blockerButton->setContentSize(visibleSize);
    blockerButton->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
    blockerButton->setOpacity(0);
    blockerButton->setName("httpBlocker");
    addChild(blockerButton);
    lastStartMs = 0;
    setVisible(false);
    return true;
}

std::string HttpClientLayer::getErrorMessage() const {
    return errorMessage;
}

HttpClientLayer::Call* HttpClientLayer::find(int callId) {
    auto found = calls.find(callId);
    return found == calls.end() ? nullptr : &found->second;
}

// --- Starting and sending ----------------------------------------------------------------------

void HttpClientLayer::start(int tag_, engine::Ref* target_, Callback callback_, const std::string& url_,
                            const char* data, uint32_t length, int method_, bool skip, bool json, bool multi) {
    if (!passesGuard()) return;
    setVisible(true);

    Call call;
    call.id = ++nextCallId;
    call.tag = tag_;
    call.target = engine::WeakRef<engine::Ref>(target_);
    call.callback = std::move(callback_);
    call.url = url_;
    call.body = data ? data : "";
    call.bodyLength = std::min<uint32_t>(length, static_cast<uint32_t>(call.body.size()));
    call.method = method_;
    call.skipErrorFrame = skip;
    call.jsonContent = json;
    call.multipart = multi;

    Call& stored = calls[call.id] = std::move(call);
    settleState();
    scheduleUpdate();
    threadingDealRequest(stored);
}

void HttpClientLayer::threadingDealRequest(Call& call) {
    auto* request = new engine::HttpRequest();
    request->setUrl(call.url);
    request->setRequestType(restapi::requestType(call.method));
    // Built at every send, so that a resend after a refresh carries the new token.
    request->setHeaders(restapi::headers(restapi::HeaderSet::Layer, call.jsonContent, call.method));
    if (call.bodyLength > 0) request->setRequestData(call.body.data(), call.bodyLength);
    request->setTag("0");
    int id = call.id;
    // Bound to the layer: a reply after the layer is gone reaches nobody.
    request->setResponseCallback(this, [this, id](engine::HttpClient*, engine::HttpResponse* response) {
        onHttpRequestCompleted(id, response);
    });
    restapi::send(request);
    request->release();
}

void HttpClientLayer::threadingDealRequest_refreshToken(int callId) {
    TokenRefresh::request(restapi::Route::layerTokenRefresh, this,
                          [this, callId](const RefreshResult& r) { onRefreshed(callId, r); });
}

// --- Replies ---------------------------------------------------------------------------------

void HttpClientLayer::onHttpRequestCompleted(int callId, engine::HttpResponse* response) {
    if (!response) return;
    responseCode = response->getResponseCode();
    Global::getInstance()->lastRequestSucceeded = response->isSucceed();
    Call* call = find(callId);
    if (!call) {
        engine::log("request layer: a reply for a request already answered or cancelled is dropped");
        return;
    }
    if (!response->isSucceed()) {
        engine::log("request layer: transfer failed (%s)", response->getErrorBuffer().c_str());
        if (call->skipErrorFrame)
            deliver(callId, false, nullptr);
        else
            holdOnFrame(*call, kNetworkFailure);
        return;
    }
    const std::vector<char>& data = response->getResponseData();
    if ((Global::forgetPassWord && hasText(data, kNoUserInfo)) || (responseCode >= 200 && responseCode <= 299)) {
        deliver(callId, true, &data);
        return;
    }
    if (responseCode == 401 && !call->refreshed) {
        call->refreshed = true;
        state = kSending;
        threadingDealRequest_refreshToken(callId);
        return;
    }
    if (responseCode == 401) engine::log("request layer: 401 again after a token refresh; not refreshing twice");
    call->errorStatus = responseCode;
    call->errorBody.assign(data.begin(), data.end());
    rapidjson::Document doc;
    holdOnFrame(*call, parsesAsJson(call->errorBody, doc) ? kServerError : kNetworkFailure);
}

void HttpClientLayer::onRefreshed(int callId, const RefreshResult& refresh) {
    Call* call = find(callId);
    if (!call) return;
    call->refreshFirst = refresh.outcome != RefreshOutcome::Stored;
    switch (refresh.outcome) {
        case RefreshOutcome::Stored:
            state = kSending;
            threadingDealRequest(*call);
            break;
        case RefreshOutcome::SignedOut:
            // The login screen has replaced the scene; the receiver hears nothing.
            calls.erase(callId);
            settleState();
            break;
        case RefreshOutcome::TransferFailed:
            // As a failed transfer of the request itself; the sign-in is kept.
            if (call->skipErrorFrame)
                deliver(callId, false, nullptr);
            else
                holdOnFrame(*call, kNetworkFailure);
            break;
        case RefreshOutcome::Unusable:
            holdOnFrame(*call, kNetworkFailure);
            break;
        case RefreshOutcome::ErrorStatus:
            call->errorStatus = refresh.status;
            call->errorBody = refresh.body;
            holdOnFrame(*call, kServerError);
            break;
    }
}

void HttpClientLayer::holdOnFrame(Call& call, int frameState) {
    framed.emplace_back(call.id, frameState);
    settleState();
    // A receiver may have hidden the layer for another request's answer meanwhile.
    setVisible(true);
}

void HttpClientLayer::deliver(int callId, bool succeeded, const std::vector<char>* data) {
    auto found = calls.find(callId);
    if (found == calls.end()) return;
    Call call = std::move(found->second);
    calls.erase(found);
    for (auto it = framed.begin(); it != framed.end();)
        it = it->first == callId ? framed.erase(it) : it + 1;
    settleState();
    if (state == kEnd) endRequest();

    result.succeeded = succeeded;
    result.tag = call.tag;
    result.responseData = succeeded ? data : nullptr;
    result.status = succeeded ? responseCode : 0;
    target = call.target;
    callback = call.callback;
    // Keeps the layer alive while the receiver may replace the scene.
    retain();
    if (target.get() && callback) callback(&result);
    target = engine::WeakRef<engine::Ref>();
    callback = nullptr;
    result.responseData = nullptr;
    // Hidden by this receiver while another request still waits for the user on a frame.
    if (!framed.empty()) setVisible(true);
    release();
}

void HttpClientLayer::settleState() {
    if (state == kCancelled) return;  // the next update delivers first
    if (!framed.empty())
        state = framed.front().second;
    else
        state = calls.empty() ? kEnd : kSending;
}

// --- Frames ----------------------------------------------------------------------------------

void HttpClientLayer::update(float /*dt*/) {
    int front = framed.empty() ? 0 : framed.front().first;
    bool sameFrame = (state != kNetworkFailure && state != kServerError) || front == shownCall;
    if (state == shownState && sameFrame) return;
    switch (state) {
        case kSending:
            shownState = kSending;
            clearAllFrame();
            showHttpingFrame(true);
            break;
        case kNetworkFailure:
            clearAllFrame();
            showHttpBadFrame(true);
            shownState = kNetworkFailure;
            shownCall = front;
            break;
        case kServerError:
            clearAllFrame();
            showHttpOkErrFrame(true);
            shownState = kServerError;
            shownCall = front;
            break;
        case kCancelled: {
            std::vector<int> cancelled;
            for (const auto& [id, call] : calls)
                if (call.cancelled) cancelled.push_back(id);
            state = kSending;  // recomputed by the deliveries
            if (cancelled.empty()) settleState();
            for (int id : cancelled) deliver(id, false, nullptr);
            if (state == kEnd) endRequest();
            break;
        }
        case kEnd:
        default:
            endRequest();
            break;
    }
}

void HttpClientLayer::endRequest() {
    clearAllFrame();
    unscheduleUpdate();
    shownState = kEnd;
    shownCall = 0;
}

void HttpClientLayer::clearAllFrame() {
    showHttpingFrame(false);
    showHttpBadFrame(false);
    showHttpOkErrFrame(false);
}

void HttpClientLayer::showHttpingFrame(bool show) {
    if (!spinnerSprite) {
        if (!show) return;
        spinnerSprite = pictureOr("UtilitiesImage/blank.png", engine::Size(100, 100));
        if (!spinnerSprite) return;
        spinnerSprite->setName(kSpinnerName);
        spinnerSprite->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        spinnerSprite->setCascadeOpacityEnabled(true);
        spinnerSprite->setVisible(false);
        addChild(spinnerSprite);
        spinnerAnimation =
            engine::SkeletonAnimation::createWithJsonFile("UILayer/spine/loading.json", "UILayer/spine/loading.atlas.txt", 1.0f);
        if (spinnerAnimation) {
            spinnerAnimation->setScale(0.5f);
            engine::Size size = spinnerSprite->getContentSize();
            spinnerAnimation->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            spinnerAnimation->addAnimation(0, "loading", true, 0.f);
            spinnerSprite->addChild(spinnerAnimation);
        }
    }
    spinnerSprite->stopAllActions();
    if (!show) {
        spinnerSprite->setVisible(false);
        return;
    }
    spinnerSprite->setVisible(true);
    spinnerSprite->setOpacity(0);
    spinnerSprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeIn::create(0.2f)));
}

void HttpClientLayer::showHttpBadFrame(bool show) {
    if (!badFrame) {
        if (!show) return;
        badFrame = pictureOr("UtilitiesImage/Http_BadFrame_Bg.png", engine::Size(600, 400));
        if (!badFrame) return;
        badFrame->setName(kBadFrameName);
        badFrame->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        badFrame->setVisible(false);
        addChild(badFrame);
        engine::Size size = badFrame->getContentSize();
        float w = size.width, h = size.height;
        if ((badTitleLabel = blackLabel("网络连接失败", 30, engine::Size(500, 30)))) {
            badTitleLabel->setPosition(engine::Vec2(w / 2, h / 2 + 50));
            badFrame->addChild(badTitleLabel);
        }
        if ((badHintLabel = blackLabel("--- 请容许本App使用您的网络 ---", 20, engine::Size(500, 20)))) {
            badHintLabel->setPosition(engine::Vec2(w / 2, h / 2));
            badFrame->addChild(badHintLabel);
        }
        struct Spec {
            engine::ui::Button** button;
            const char* picture;
            const char* name;
            float dx;
            int tag;
        };
        for (const Spec& s : {Spec{&cancelButton, "UtilitiesImage/Http_Cancel_Up.png", kCancelName, -125, 0},
                              Spec{&tryAgainButton, "UtilitiesImage/Http_TryAgain_Up.png", kTryAgainName, 125, 1}}) {
            engine::ui::Button* button = buttonOr(s.picture, engine::Size(180, 80));
            if (!button) continue;
            button->setName(s.name);
            button->setTag(s.tag);
            button->setScale(0.75f);
            button->setPosition(engine::Vec2(w / 2 + s.dx, h / 2 - 100));
            button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                httpBadCallback(sender, type);
            });
            badFrame->addChild(button);
            *s.button = button;
        }
    }
    badFrame->setVisible(show);
}

void HttpClientLayer::showHttpOkErrFrame(bool show) {
    if (!errorFrame) {
        if (!show) return;
        errorFrame = pictureOr("UtilitiesImage/Http_OkErrFrame_Bg.png", engine::Size(600, 400));
        if (!errorFrame) return;
        errorFrame->setName(kErrorFrameName);
        errorFrame->setPosition(engine::Vec2(visibleSize.width / 2, visibleSize.height / 2));
        errorFrame->setVisible(false);
        addChild(errorFrame);
        engine::Size size = errorFrame->getContentSize();
        if ((errorLabel = blackLabel("", 30, engine::Size(500, 90)))) {
            errorLabel->setPosition(engine::Vec2(size.width / 2, size.height / 2 + 50));
            errorFrame->addChild(errorLabel);
        }
        if ((sureButton = buttonOr("UtilitiesImage/Http_Sure_Up.png", engine::Size(180, 80)))) {
            sureButton->setName(kSureName);
            sureButton->setScale(0.75f);
            sureButton->setPosition(engine::Vec2(size.width / 2, size.height / 2 - 100));
            sureButton->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                httpOkErrCallback(sender, type);
            });
            errorFrame->addChild(sureButton);
        }
    }
    if (show) {
        // The message of the call in front, chosen anew each time the frame is shown.
        const Call* call = framed.empty() ? nullptr : find(framed.front().first);
        long status = call ? call->errorStatus : responseCode;
        if (!parsesAsJson(call ? call->errorBody : "", replyDoc)) replyDoc.SetNull();
        const char* exception = stringMember(replyDoc, "exception");
        const char* error = stringMember(replyDoc, "error");
        if (exception && std::strcmp(exception, "IllegalStateException") == 0) {
            const char* description = stringMember(replyDoc, "error_description");
            errorMessage = description ? description : kDataError;
        } else if (status == 400 && error && std::strcmp(error, "invalid_grant") == 0) {
            errorMessage = kBadGrant;
            Global::getInstance()->errorCollectAnyCount("登录异常", kBadGrant);
        } else {
            errorMessage = kDataError;
            Global::getInstance()->errorCollectAnyCount("登录异常", "数据异常");
        }
        if (errorLabel) errorLabel->setString(errorMessage);
    }
    errorFrame->setVisible(show);
}

bool HttpClientLayer::passesGuard() {
    int32_t now = getCurrentTime();
    if (lastStartMs != 0 && static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(lastStartMs)) <=
                                kGuardMs)
        return false;
    lastStartMs = now;
    return true;
}

void HttpClientLayer::httpBadCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || framed.empty()) return;
    if (!passesGuard()) return;
    int id = framed.front().first;
    framed.pop_front();
    Call* call = find(id);
    if (!call) {
        settleState();
        return;
    }
    auto* button = static_cast<engine::Node*>(sender);
    if (button->getTag() != 0) {
        state = kSending;
        settleState();
        if (call->refreshFirst) {
            // The token it would carry is the one the back end refused.
            engine::log("request layer: trying again with a token refresh first");
            threadingDealRequest_refreshToken(id);
        } else {
            threadingDealRequest(*call);
        }
    } else {
        call->cancelled = true;
        state = kCancelled;
    }
}

void HttpClientLayer::httpOkErrCallback(engine::Ref* /*sender*/, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || framed.empty()) return;
    int id = framed.front().first;
    framed.pop_front();
    settleState();
    if (state == kEnd) endRequest();
    deliver(id, false, nullptr);
}
