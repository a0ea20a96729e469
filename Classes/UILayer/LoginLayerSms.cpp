// The login screen's SMS-code mode: the SMS code request and its countdown, the wrong-input
// counter, the image captcha and the SMS login. These requests go straight through the engine's
// client (no request layer); a reply that arrives after the screen is gone reaches nobody.

#include <rapidjson/document.h>

#include "UILayer/AccountScreenParts.h"
#include "UILayer/LoginLayer.h"
#include "Utilities/Global.h"
#include "Utilities/RestApi.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kCountdownKey = "secondShow";

struct Reply {
    long status = 0;
    std::string body;
    bool ok() const { return status >= 200 && status <= 299; }
};

// The common first steps of every reply; false for a null response.
bool takeReply(engine::HttpResponse* response, Reply& reply) {
    if (!response) return false;
    // Written before any status check, so this shared flag changes even for replies the callbacks
    // then drop.
    Global::getInstance()->lastRequestSucceeded = response->isSucceed();
    reply.status = response->getResponseCode();
    reply.body = response->getResponseDataString();
    return true;
}

bool parseJson(const std::string& text, rapidjson::Document& doc) {
    userdoc::ParseFailure failure;
    return userdoc::parseJson(text, doc, failure);
}

}  // namespace

// Shared by the four requests of this mode. When no request can be made nothing is sent and the
// callback never runs. The release gives up this method's own reference, so the request must not
// be touched after it.
void LoginLayer::sendDirect(restapi::Route route, const std::string& body,
                            void (LoginLayer::*callback)(engine::HttpClient*, engine::HttpResponse*)) {
    engine::HttpRequest* request = restapi::makeRequest(route, body);
    if (!request) return;
    request->setResponseCallback(this, callback);
    restapi::send(request);
    request->release();
}

void LoginLayer::getMessageCode(const std::string& body) {
    sendDirect(restapi::Route::smsCode, body, &LoginLayer::getMessageCodeCallback);
}

void LoginLayer::getImageCode(const std::string& body) {
    sendDirect(restapi::Route::imageCaptcha, body, &LoginLayer::getImageCodeCallback);
}

void LoginLayer::checkImageCode(const std::string& body) {
    sendDirect(restapi::Route::captchaCheck, body, &LoginLayer::checkImageCodeCallback);
}

void LoginLayer::loginMessage(const std::string& body) {
    sendDirect(restapi::Route::smsSignIn, body, &LoginLayer::loginMessageCallback);
}

void LoginLayer::updateCaptchaAgain() {
    // The third wrong input is the first to ask for a picture; each later one asks again for a
    // fresh picture.
    if (Global::inputWrongNumber > 2) getImageCode("");
}

// The length is counted in bytes and the characters are not tested to be digits. The countdown
// starts with the sending, without waiting for the reply, so it runs even when the request fails.
void LoginLayer::sendSmsCode() {
    if (phoneStr.empty()) return toast("手机号不能为空哦！");
    if (phoneStr.size() != 11) return toast("手机号位数不对！");
    getMessageCode(restapi::smsCodeBody(phoneStr));
    countdownTotal = 60;
    countdownLeft = 60;
    countdownRunning = true;
    if (countdownLabel) countdownLabel->setString("60秒");
    // The tick is scheduled once and nothing here stops it. A later send only resets the numbers,
    // which the running tick then picks up.
    if (!countdownScheduled) {
        countdownScheduled = true;
        schedule([this](float dt) { secondShow(dt); }, 1.0f, kCountdownKey);
    }
}

// Traced from 60: the first tick leaves the label at 60, since 60 is not below the total, and
// lowers the counter to 59. The second tick shows 59, and the 61st shows 0 and ends the countdown.
// Further ticks show 0 and are held there by the clamp.
void LoginLayer::secondShow(float /*dt*/) {
    if (countdownLeft <= countdownTotal - 1 && countdownLabel)
        countdownLabel->setString(std::to_string(countdownLeft) + "秒");
    countdownLeft -= 1;
    if (countdownLeft < 0) {
        countdownLeft = 0;
        countdownRunning = false;
    }
}

void LoginLayer::getMessageCodeCallback(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    Reply reply;
    if (!takeReply(response, reply) || !reply.ok()) return;
    rapidjson::Document doc;
    if (!parseJson(reply.body, doc)) {
        engine::log("Parsing to document faileure");
        return;
    }
    // Member presence and type are tested before the value is read, because rapidjson asserts on a
    // missing member or a wrong type.
    if (doc.IsObject() && doc.HasMember("subactivecode") && doc["subactivecode"].IsString())
        Global::mySubActiveCodeMessage = doc["subactivecode"].GetString();
    else
        engine::log("SMS code reply without a \"subactivecode\"; the previous one stays");
}

void LoginLayer::getImageCodeCallback(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    Reply reply;
    if (!takeReply(response, reply)) return;
    std::string session;
    // Taken before the status test, so a session in the headers is kept even when the reply
    // carries no usable picture.
    if (restapi::parseCaptchaSession(response->getResponseHeaderString(), session))
        Global::mySubActiveCodeImage = session;
    if (!reply.ok() || !loginPanel) return;
    engine::Sprite* sprite = accountscreen::captchaSprite(response->getResponseData());
    if (!sprite) return;
    // The old picture goes only once the new one exists; a reply that cannot be turned into a
    // sprite leaves the shown one in place.
    if (captchaSprite) captchaSprite->removeFromParent();
    sprite->setPosition(845, 225);
    sprite->setScale(1.2f);
    sprite->setName(kCaptchaName);
    // The reply may arrive after the user has switched modes, so the picture is added hidden
    // unless mode 0 is active.
    sprite->setVisible(loginMode == 0);
    loginPanel->addChild(sprite);
    captchaSprite = sprite;
}

// The first rule that fails gives the message. With a phone number, the code "12345" and no
// captcha box visible, the captcha rule is skipped and the length 5 < 6 fails. When the captcha is
// visible the login itself is not sent here but by checkImageCodeCallback, after the captcha has
// passed.
void LoginLayer::smsLogin() {
    bool captchaShown = captchaBox && captchaBox->isVisible();
    const char* message = phoneStr.empty()                          ? "手机号不能为空哦！"
                          : smsCodeStr.empty()                      ? "验证码不能为空哦！"
                          : captchaShown && captchaStr.size() < 4 ? "图片验证码格式不正确，请重新输入!"
                          : smsCodeStr.size() < 6                   ? "短信验证码格式不正确，请重新输入!"
                                                                    : nullptr;
    if (message) {
        toast(message);
        // Inputs refused locally count as wrong too, so three taps on an empty form are enough to
        // bring up the captcha.
        wrongInput();
        return;
    }
    if (captchaShown)
        checkImageCode(restapi::captchaValidateBody(captchaStr));
    else
        loginMessage(restapi::smsGrantBody(phoneStr, smsCodeStr));
}

// Counts 1 and 2 are only stored. From 3 on boxesLaidOut is cleared as well and a captcha is
// requested. The increment must come first, because updateCaptchaAgain tests the same counter.
void LoginLayer::wrongInput() {
    Global::inputWrongNumber += 1;
    if (Global::inputWrongNumber > 2) boxesLaidOut = false;
    Global::saveInt(Global::inputWrongNumber, "inputWrongNumberStore");
    updateCaptchaAgain();
}

void LoginLayer::checkImageCodeCallback(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    Reply reply;
    if (!takeReply(response, reply) || !reply.ok()) return;
    rapidjson::Document doc;
    if (!parseJson(reply.body, doc)) {
        toast("图片验证码校验失败");
        wrongInput();
        return;
    }
    bool flag = false;
    if (doc.IsObject() && doc.HasMember("data") && doc["data"].IsObject()) {
        const auto& data = doc["data"];
        // Only a JSON true passes: a missing flag, the number 1 or the string "true" all count as
        // a wrong captcha.
        flag = data.HasMember("flag") && data["flag"].IsBool() && data["flag"].GetBool();
    }
    if (flag) {
        // The second step of smsLogin, with the phone number and code as they stand when this
        // reply arrives.
        loginMessage(restapi::smsGrantBody(phoneStr, smsCodeStr));
        return;
    }
    toast("图片验证码错误");
    wrongInput();
}

void LoginLayer::loginMessageCallback(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    Reply reply;
    if (!takeReply(response, reply)) return;
    // Every status outside 200 to 299 gets the same message and counts as a wrong input, whatever
    // its cause.
    if (!reply.ok()) {
        toast("手机号或验证码不正确");
        wrongInput();
        return;
    }
    handleTokenReply(reply.body, reply.status);
}
