/*
 * Drives a three-page sign-up flow in which edit boxes fill string members, one button handler
 * acts on them by node name and page number, and one reply handler sorts server answers by request
 * tag. The phone page exists as soon as init() returns, while the other pages stay null until a
 * delayed step builds them, so code that shows them checks first. The phone check runs on its own
 * when editing ends, and its answer is only remembered in phoneTaken; register_() reads it later.
 * Moves from page to page follow a successful reply or the back button.
 */
#include "UILayer/RegisterLayer.h"

#include <rapidjson/document.h>

#include "Utilities/AppEventRecord.h"
#include "Utilities/Global.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/RestApi.h"
#include "Utilities/ScreenPictures.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

using engine::Vec2;
using engine::ui::EditBox;

namespace {

// Each request carries one of these numbers and requestCallback() switches on the same number in
// the reply, so a new request needs its own value. kSendAgain has no case there: its reply only
// hides the request layer.
enum Tag { kNumberCheck = 2, kRegister = 3, kSendAgain = 4, kActivate = 5 };
// Handed to takeCaptcha() with the picture; y matches the code box that init() puts at (496, 278).
const Vec2 kCaptchaAt(664, 278);

}  // namespace

const RegisterLayer::Texts RegisterLayer::kRegisterTexts = {"请输入图片验证码", "图片验证码不能为空哦！",
                                                            "图片验证码不正确哦！", false};

// The struct is copied into the member, so the temporary that MessageLogin passes may die after
// construction. Only the pointers are copied, though, so the texts must live as long as the layer,
// as string literals do.
RegisterLayer::RegisterLayer(const Texts& texts_) : texts(texts_) {}

MessageLogin::MessageLogin() : RegisterLayer(Texts{"请输入验证码", "验证码不能为空哦！", "验证码不正确哦！", true}) {}

engine::Scene* RegisterLayer::createScene() {
    return accountscreen::sceneWith<RegisterLayer>();
}

// A static method is not overridden: without this one, MessageLogin::createScene() would run the
// base version and build a RegisterLayer.
engine::Scene* MessageLogin::createScene() {
    return accountscreen::sceneWith<MessageLogin>();
}

// Builds only what the first page needs and fails if that page cannot be made, because
// btnCallBcak() uses phonePage without a check.
bool RegisterLayer::init() {
    if (!AccountPagesLayer::init()) return false;
    agreementPage = passwordPage = donePage = nullptr;
    phoneStr.clear();
    captchaStr.clear();
    passwordStr.clear();
    agreeTicked = phoneTaken = false;
    const float w = logicSize.width, h = logicSize.height;
    phonePage = addPage("Users/sys_register_text_1.png", Vec2(w / 2 - 24, h / 2 - 19), true);
    if (!phonePage) return false;
    using F = EditBox::InputFlag;
    // The limit of 11 equals the exact length that editBoxEditingDidEnd() and register_() demand;
    // change all three together. The same holds for the 4 of the code box below.
    addBox(phonePage, engine::Size(286, 30), "phone", "请输入手机号", 11, F::INITIAL_CAPS_WORD, true, Vec2(560, 366),
           EditBox::InputMode::EMAIL_ADDRESS);
    addBox(phonePage, engine::Size(160, 30), "verificationCode", texts.captchaPlaceholder, 4, F::PASSWORD, true,
           Vec2(496, 278));
    addButton(phonePage, "Users/sys_register_text_0.png", "agreementBut", Vec2(395, 174));
    addButton(phonePage, "Users/sys_btn_agree.png", "agreeBut", Vec2(338, 145));
    // The tick starts hidden to match agreeTicked == false. btnCallBcak() finds it by the name
    // "agreeSignal", so the name must stay the same in both places.
    if (engine::Sprite* tick = accountscreen::picture("Users/sys_register_right.png", Vec2(263, 149),
                                                      engine::Size(40, 40))) {
        tick->setName("agreeSignal");
        tick->setVisible(false);
        phonePage->addChild(tick);
    }
    addButton(phonePage, "Users/sys_btn_back.png", "backBut", Vec2(194, 500));
    addButton(phonePage, "Users/sys_btn_submit.png", "nextBut", Vec2(656, 151));
    // Until this delay has passed, agreementPage, passwordPage and donePage are null, and a tap on
    // "agreementBut" does nothing.
    runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                       engine::CallFunc::create([this] { initRegisterPages(); })));
    return true;
}

// Each page is built independently, so one that fails to load leaves its pointer null without
// stopping the others. The captcha request comes last and is made in any case.
void RegisterLayer::initRegisterPages() {
    const float w = logicSize.width, h = logicSize.height;
    agreementPage = accountscreen::centredPage(visibleSize, logicSize);
    if (agreementPage) {
        addChild(agreementPage, 0);
        std::string backdropFile = accountscreen::ui("Parent/sys_accountManage_agreement_bg.png");
        if (engine::ui::Button* backdrop = buttonOr(backdropFile, engine::Size(2048, 1400))) {
            backdrop->setPosition(Vec2(w / 2, h / 2));
            // Children of the backdrop are placed in its unscaled 2048 x 1400 space, and the half
            // scale then applies to them too: the back button at (300, 1292) appears 150 right of
            // and 646 above the lower left corner.
            backdrop->setScale(0.5f);
            agreementPage->addChild(backdrop);
            if (engine::ui::Button* back = accountscreen::button(
                    "Parent/sys_btn_back.png", "back", Vec2(300, 1292), 1.0f,
                    [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { privateDetailBtnsCallBcak(s, t); }))
                backdrop->addChild(back);
            // The height is that of the nine text pictures stacked at 1590 each: 9 * 1590 = 14310.
            // Adding or removing a picture means changing this number, the loop bound and the 8 in
            // the position.
            if (auto* scroll = accountscreen::pageScroll(backdrop->getContentSize().width, 14310)) {
                for (int i = 0; i <= 8; ++i) {
                    std::string file =
                        accountscreen::ui("Parent/sys_accountManage_agreement_text_") + std::to_string(i) + ".png";
                    if (engine::Sprite* text = engine::Sprite::create(file)) {
                        text->setAnchorPoint(Vec2(0.5f, 0.f));
                        // The y axis points up and the anchor is the bottom edge, so the first
                        // picture gets the highest place: i = 0 lies at 1590 * 8 = 12720 and i = 8
                        // at 0.
                        text->setPosition(1000, 1590.f * static_cast<float>(8 - i));
                        scroll->addChild(text);
                    }
                }
                backdrop->addChild(scroll);
            }
        }
        // Built hidden; "agreementBut" shows it and its own "back" button hides it again, so it is
        // made once and reused.
        agreementPage->setVisible(false);
    }
    passwordPage = addPage("Users/sys_register_text_2.png", Vec2(w / 2 - 7, h / 2 + 11), false);
    if (passwordPage) {
        addBox(passwordPage, engine::Size(286, 30), "password", "请输入初始密码", 6, EditBox::InputFlag::PASSWORD, true,
               Vec2(500, 297));
        addButton(passwordPage, "Users/sys_btn_continue.png", "againBut", Vec2(400, 128));
        addButton(passwordPage, "Users/sys_btn_back.png", "backBut", Vec2(194, 500));
        addButton(passwordPage, "Users/sys_btn_submit.png", "submitBut", Vec2(620, 128));
    }
    donePage = addPage("Users/sys_register_text_3.png", Vec2(w / 2 - 17, h / 2 - 31), false);
    if (donePage) addButton(donePage, "Users/sys_btn_home.png", "startBut", Vec2(575, 162));
    updateCaptchaAgain();
}

void RegisterLayer::checkPhone() {
    send(restapi::Route::mobileCheck, kNumberCheck, "", {phoneStr});
}

// Copies the finished box into its member through checkInto() and the rule table. Boxes are told
// apart by the names given in init() and initRegisterPages(); an unknown name is ignored.
void RegisterLayer::editBoxEditingDidEnd(EditBox* box) {
    const std::string& name = box->getName();
    const std::vector<accountscreen::BoxRule> rules = {
        {"phone", 11, 11, "手机号码不能为空哦！", "手机号码不正确，请重新输入！", true},
        {"verificationCode", 4, 4, texts.captchaEmpty, texts.captchaWrong, true},
        {"password", 6, 6, "", "", true},
    };
    if (name == "phone") {
        phoneStr = box->getText();
        if (phoneStr.empty()) {
            // An empty number is reported but not cleared.
            toast("手机号码不能为空哦！");
            return;
        }
        // The length is tested after this call because checkInto() works on phoneStr itself.
        checkInto(box, phoneStr, rules);
        if (phoneStr.size() == 11) {
            // The verdict belongs to the previous number, so it is dropped before the new check
            // goes out. Until the answer arrives the number counts as free.
            phoneTaken = false;
            checkPhone();
        }
    } else if (name == "verificationCode") {
        checkInto(box, captchaStr, rules);
    } else if (name == "password") {
        checkInto(box, passwordStr, rules);
    }
}

// Picks the message of the first condition that fails, in the order of the page: number, code,
// tick, then the remembered phone check. A null message means that nothing failed and the request
// is sent. With a 10-character number and no code, only the complaint about the number appears.
void RegisterLayer::register_() {
    const char* message = phoneStr.empty()           ? "手机号码不能为空哦！"
                          : phoneStr.size() != 11    ? "手机号码不正确，请重新输入！"
                          : captchaStr.empty()       ? texts.captchaEmpty
                          : captchaStr.size() != 4   ? texts.captchaWrong
                          : !agreeTicked             ? "请阅读并勾选协议！"
                          : !phoneTaken              ? nullptr
                          : texts.messageLogin && Global::forgetPassWord ? "数据异常"
                                                                         : "手机号码已注册";
    if (message) return toast(message);
    send(restapi::Route::registration, kRegister, restapi::registerBody(phoneStr, captchaStr));
}

// Handler for the named buttons of all three pages. It reacts to ENDED alone, so one tap, which
// passes through several phases, acts once.
void RegisterLayer::btnCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    if (name == "agreementBut") {
        if (agreementPage) agreementPage->setVisible(true);
    } else if (name == "agreeBut") {
        agreeTicked = !agreeTicked;
        if (engine::Node* tick = phonePage->getChildByName("agreeSignal")) tick->setVisible(agreeTicked);
    } else if (name == "backBut") {
        // The same name serves the back buttons of pages 1 and 2, so pageState decides what it
        // means. Page 3 has no such button.
        if (pageState == 1) {
            backFromFirstPage();
        } else if (pageState == 2) {
            turnPage(passwordPage, phonePage, 1);
            updateCaptchaAgain();
        }
    } else if (name == "nextBut") {
        register_();
    } else if (name == "againBut") {
        send(restapi::Route::passwordSmsAgain, kSendAgain);
    } else if (name == "submitBut") {
        if (passwordStr.empty()) return toast("密码不能为空哦！");
        // The box limits the length to 6 but accepts less, hence this test before the request.
        if (passwordStr.size() != 6) return toast("密码不正确，请重新输入！");
        send(restapi::Route::accountActivation, kActivate, restapi::passwordBody(passwordStr));
    } else if (name == "startBut") {
        accountscreen::leaveForLogin(this);
    }
}

void RegisterLayer::privateDetailBtnsCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node && node->getName() == "back" && agreementPage) agreementPage->setVisible(false);
}

std::string RegisterLayer::registerCountRecord() {
    return appEventRecord("registerCount");
}

// Sets phoneTaken from the reply. The body "true" means the number is free; other valid JSON, such
// as "false", marks it as taken. Empty, unparsable and, outside message login, bodies of more than
// 10 characters leave the flag as it was, so a failed check does not block registration on this
// side.
void RegisterLayer::numberCheckReply(HttpClientLayerRet* result) {
    // Judged by the body alone; a long reply says nothing about the number.
    std::string body = result->responseData ? result->text() : "";
    if (body.empty() || (!texts.messageLogin && body.size() > 10)) return;
    rapidjson::Document doc;
    userdoc::ParseFailure failure;
    if (!userdoc::parseJson(body, doc, failure)) {
        engine::log("注册信息，返回数据格式非法, 为非json格式");
        Global::getInstance()->errorCollectAnyCount("注册异常", "注册信息，返回数据格式非法, 为非json格式");
        return;
    }
    phoneTaken = body != "true";
}

// Common end of the requests sent here. A null object is dropped; otherwise, whatever the tag, the
// request layer is hidden at the end, so a case must leave by break and not by return.
void RegisterLayer::requestCallback(engine::Ref* object) {
    auto* result = static_cast<HttpClientLayerRet*>(object);
    if (!result) return;
    if (texts.messageLogin) engine::log("requestCallback Tag=%d", result->tag);
    HttpClientLayer* requests = requestLayer;
    switch (result->tag) {
        case kCaptchaTag:
            if (!takeCaptcha(result, kCaptchaAt)) {
                toast("验证码获取不成功！");
                Global::getInstance()->errorCollectAnyCount("注册异常", "验证码获取不成功");
            }
            break;
        case kNumberCheck:
            numberCheckReply(result);
            break;
        case kRegister:
            if (result->succeeded) {
                turnPage(phonePage, passwordPage, 2);
                toast("初始密码已发送，请留意短信！");
            } else {
                // The user stays on page 1 with the entered data and needs a captcha for the next
                // try.
                updateCaptchaAfterGuard();
            }
            break;
        case kActivate:
            if (result->succeeded) {
                turnPage(passwordPage, donePage, 3);
                // Counted only after a successful activation, not after registration, and only
                // while uploading is switched on.
                if (Global::uploadLog) Global::getInstance()->uploadDataLog(registerCountRecord(), false);
            }
            break;
        default:
            break;
    }
    if (requests) requests->setVisible(false);
}
