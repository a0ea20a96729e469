#include "UILayer/LoginLayer.h"

#include <rapidjson/document.h>

#include "UILayer/AccountScreenParts.h"
#include "UILayer/LoginInfoVerificationLayer.h"
#include "UILayer/PasswordLayer.h"
#include "UILayer/RegisterLayer.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/Loading.h"
#include "Utilities/RestApi.h"
#include "Utilities/ScreenPictures.h"
#include "Utilities/StatisticsRecord.h"
#include "Utilities/TipsShow.h"
#include "Utilities/TokenReply.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

using engine::Vec2;
using engine::ui::EditBox;

namespace {

constexpr int kPasswordLoginTag = 1;
using accountscreen::ui;

}  // namespace

engine::Scene* LoginLayer::createScene() {
    return accountscreen::sceneWith<LoginLayer>();
}

LoginLayer::LoginLayer() {
    auto* center = engine::NotificationCenter::getInstance();
    center->addObserver(this, [this](engine::Ref* o) { appEnterBackground(o); }, "applicationDidEnterBackground");
    center->addObserver(this, [this](engine::Ref* o) { appEnterForeground(o); }, "applicationWillEnterForeground");
}

LoginLayer::~LoginLayer() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool LoginLayer::autoLoginReady() {
    if (!engine::UserDefault::getInstance()->getBoolForKey("autoLogin", true)) return false;
    if (Global::loadString("refresh_token", "").empty()) return false;
    std::string file = engine::FileUtils::getInstance()->getWritablePath() + "UserInfo" +
                       Global::loadString("userid", "") + ".json";
    std::string text = engine::FileUtils::getInstance()->getStringFromFile(file);
    rapidjson::Document doc;
    userdoc::ParseFailure failure;
    const bool parsed = userdoc::parseJson(text, doc, failure);
    if (!parsed) engine::log("GetParseError%u\n", failure.code);
    return parsed && doc.IsObject();
}

bool LoginLayer::init() {
    if (!engine::Layer::init()) return false;
    countdownLeft = 60;
    countdownRunning = false;
    boxesLaidOut = false;
    loginMode = 0;
    Global::inputWrongNumber = Global::loadInt("inputWrongNumberStore", 0);
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    logicSize = accountscreen::logicSizeFor(visibleSize);
    requestLayer = nullptr;
    Global::getInstance()->setLoginLayer(this);
    accountStr.clear();
    passwordStr.clear();
    AudioGlobal::getInstance()->stopAllEffects();

    if (!autoLoginReady()) {
        initUILayer();
        return true;
    }
    engine::log("login screen: signing in with the stored token");
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([] {
                                           if (engine::Scene* next =
                                                   LoginInfoVerificationLayer::createLoginInfoVerificationScene(1))
                                               engine::Director::getInstance()->replaceScene(next);
                                       })));
    return true;
}

engine::ui::Button* LoginLayer::addButton(const char* picture, const char* name, const Vec2& at, float scale,
                                          const char* pressed) {
    engine::ui::Button* button = accountscreen::button(
        picture, name, at, scale,
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { btnCallBcak(sender, type); });
    if (!button) return nullptr;
    if (*pressed) button->loadTexturePressed(ui(pressed));
    loginPanel->addChild(button);
    return button;
}

engine::Sprite* LoginLayer::addDecoration(const char* picture, const Vec2& at) {
    engine::Sprite* sprite = accountscreen::picture(picture, at, engine::Size(600, 500));
    if (sprite) loginPanel->addChild(sprite, -1);
    return sprite;
}

EditBox* LoginLayer::addBox(const char* name, const char* placeholder, int maxLength, EditBox::InputMode mode,
                            const Vec2& at) {
    EditBox* box = accountscreen::box(engine::Size(286, 30), name, placeholder, maxLength, mode, this, at);
    if (box) loginPanel->addChild(box);
    return box;
}

void LoginLayer::initUILayer() {
    scheduleUpdate();
    formBuilt = true;
    Global::getInstance()->setAccessToken("");
    Global::saveString("", "refresh_token");
    autoLoginTicked = true;
    engine::UserDefault::getInstance()->setBoolForKey("autoLogin", true);

    if (engine::Sprite* background = pictureOr(ui("Users/sys_uesr_bg.png"), visibleSize)) {
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        background->setScale(0.5f);
        addChild(background, -1);
    }
    loginPanel = accountscreen::centredPage(visibleSize, logicSize);
    addChild(loginPanel);

    const float w = logicSize.width, h = logicSize.height;
    Vec2 frameAt(w / 2 + 238, h / 2 - 108);
    accountFrame = addDecoration("Users/sys_login_text_3.png", frameAt);
    smsFrame = addDecoration("Users/sys_login_text_4.png", frameAt);
    smsCaptchaFrame = addDecoration("Users/sys_login_text_5.png", frameAt);
    addDecoration("Users/sys_login_title.png", Vec2(w / 2 + 192, h / 2 + 190));

    using M = EditBox::InputMode;
    usernameBox = addBox("username", "请输入帐号", 24, M::EMAIL_ADDRESS, Vec2(740, 316));
    if (usernameBox) usernameBox->setInputFlag(EditBox::InputFlag::INITIAL_CAPS_WORD);
    passwordBox = addBox("password", "请输入密码", 20, M::SINGLE_LINE, Vec2(740, 210));
    if (passwordBox) passwordBox->setInputFlag(EditBox::InputFlag::PASSWORD);
    agreeButton = addButton("Users/sys_btn_agree2.png", "agreeBut", Vec2(670, 156), 0.5f);
    agreeSignal = pictureOr(ui("Users/sys_login_right.png"), engine::Size(40, 40));
    if (agreeSignal) {
        agreeSignal->setName("agreeSignal");
        agreeSignal->setPosition(614, 156);
        agreeSignal->setScale(0.5f);
        loginPanel->addChild(agreeSignal);
    }
    findSecretButton = addButton("Users/sys_login_text_2.png", "findSecretBut", Vec2(847, 157), 0.5f,
                                 "Users/sys_login_text_2.png");
    registerButton = addButton("Users/sys_login_btn_register.png", "registerBut", Vec2(842, 84), 0.5f);
    loginButton = addButton("Users/sys_login_btn_login.png", "loginBut", Vec2(652, 84), 0.5f);
    toSmsButton = addButton("Users/sys_login_btn_message_login.png", "messageLoginButton", Vec2(950, 400), 0.5f);
    toAccountButton = addButton("Users/sys_login_btn_account_login.png", "messageLoginButton", Vec2(950, 400), 0.5f);
    bool captcha = Global::inputWrongNumber > 2;
    mobileBox = addBox("mobileNumberMessage", "请输入手机号", 24, M::EMAIL_ADDRESS,
                       captcha ? Vec2(740, 326) : Vec2(740, 296));
    smsCodeBox = addBox("messageCodeMessage", "请输入短信验证码", 6, M::PHONE_NUMBER,
                        captcha ? Vec2(740, 125) : Vec2(740, 180));
    Vec2 sendAt = captcha ? Vec2(845, 125) : Vec2(845, 185);
    sendGrayButton = addButton("Users/sys_btn_send_gray.png", "getMesButMessageGray", sendAt, 0.35f);
    if (sendGrayButton) sendGrayButton->setVisible(false);
    sendButton = addButton("Users/sys_btn_send.png", "getMesButMessage", sendAt, 0.35f);
    smsLoginButton = addButton("Users/sys_btn_login.png", "loginButMessage", captcha ? Vec2(752, 54) : Vec2(752, 84),
                               0.5f);
    captchaBox = addBox("imageCodeMessage", "请输入图形验证码", 6, M::SINGLE_LINE, Vec2(740, 225));
    countdownLabel = engine::Label::createWithSystemFont(std::to_string(countdownLeft) + "秒", "Arial", 26);
    if (countdownLabel) {
        countdownLabel->setName(kCountdownName);
        countdownLabel->setColor(engine::Color3B(255, 255, 255));
        countdownLabel->setPosition(captcha ? Vec2(900, 125) : Vec2(900, 185));
        countdownLabel->setVisible(false);
        addChild(countdownLabel, 999);
    }
    captchaSprite = nullptr;
    // The first frame already shows the form of the current mode.
    update(0);
    updateCaptchaAgain();
    showKELOAlert();
}

namespace {

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void place(engine::Node* node, const Vec2& at) {
    if (node) node->setPosition(at);
}

}  // namespace

void LoginLayer::update(float /*dt*/) {
    bool account = loginMode == 1;
    bool captcha = Global::inputWrongNumber > 2;
    if (!boxesLaidOut) {
        show(usernameBox, account);
        show(passwordBox, account);
        show(mobileBox, !account);
        show(smsCodeBox, !account);
        show(captchaBox, !account && captcha);
        place(mobileBox, captcha ? Vec2(740, 326) : Vec2(740, 296));
        place(smsCodeBox, captcha ? Vec2(740, 125) : Vec2(740, 180));
        boxesLaidOut = true;
    }
    for (engine::Node* node : {static_cast<engine::Node*>(accountFrame), static_cast<engine::Node*>(agreeButton),
                               static_cast<engine::Node*>(findSecretButton),
                               static_cast<engine::Node*>(registerButton), static_cast<engine::Node*>(loginButton),
                               static_cast<engine::Node*>(toSmsButton)})
        show(node, account);
    show(agreeSignal, account && autoLoginTicked);
    show(toAccountButton, !account);
    show(smsLoginButton, !account);
    if (account) {
        for (engine::Node* node : {static_cast<engine::Node*>(smsFrame), static_cast<engine::Node*>(smsCaptchaFrame),
                                   static_cast<engine::Node*>(sendButton), static_cast<engine::Node*>(sendGrayButton),
                                   static_cast<engine::Node*>(captchaSprite),
                                   static_cast<engine::Node*>(countdownLabel)})
            show(node, false);
        return;
    }
    show(captchaSprite, captcha);
    show(smsCaptchaFrame, captcha);
    show(smsFrame, !captcha);
    float y = captcha ? 125.f : 185.f;
    place(smsLoginButton, captcha ? Vec2(752, 54) : Vec2(752, 84));
    show(sendButton, !countdownRunning);
    show(countdownLabel, countdownRunning);
    show(sendGrayButton, countdownRunning);
    place(sendButton, Vec2(845, y));
    place(sendGrayButton, Vec2(845, y));
    place(countdownLabel, Vec2(900, y));
}

void LoginLayer::editBoxEditingDidBegin(EditBox* /*editBox*/) {
    engine::log("start edit");
}

void LoginLayer::editBoxReturn(EditBox* /*editBox*/) {
    engine::log("editbox return");
}

void LoginLayer::editBoxTextChanged(EditBox* /*editBox*/, const std::string& /*text*/) {}

bool LoginLayer::checkBoxValue(const std::string& name, const std::string& text, std::string& message,
                               bool& clears) {
    static const std::vector<accountscreen::BoxRule> kRules = {
        {"username", 1, SIZE_MAX, "账号信息不能为空哦！", "", false},
        {"password", 6, 24, "密码不能为空哦！", "密码格式不正确，请重新输入!", true},
        {"mobileNumberMessage", 1, SIZE_MAX, "手机号不能为空哦！", "", false},
        {"messageCodeMessage", 6, 6, "短信验证码不能为空哦！", "短信验证码格式不正确，请重新输入!", true},
        {"imageCodeMessage", 4, 4, "图片验证码不能为空哦！", "图片验证码格式不正确，请重新输入!", true},
    };
    return accountscreen::check(kRules, name, text, message, clears);
}

void LoginLayer::editBoxEditingDidEnd(EditBox* box) {
    boxesLaidOut = false;
    if (mobileBox) mobileBox->setPlaceHolder("请输入手机号");
    const std::string& name = box->getName();
    std::string* field = name == "username"              ? &accountStr
                         : name == "password"            ? &passwordStr
                         : name == "mobileNumberMessage" ? &phoneStr
                         : name == "messageCodeMessage"  ? &smsCodeStr
                         : name == "imageCodeMessage"    ? &captchaStr
                                                         : nullptr;
    if (!field) return;
    *field = box->getText();
    bool clears = false;
    std::string message;
    if (checkBoxValue(name, *field, message, clears)) return;
    if (!message.empty()) toast(message);
    if (!clears) return;
    field->clear();
    accountscreen::clearLater(box);
}

void LoginLayer::toast(const std::string& text) {
    accountscreen::toast(this, text);
}

void LoginLayer::btnCallBcak(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const std::string& name = node->getName();
    auto leaveFor = [this](engine::Scene* (*make)()) {
        if (Loading* loading = Loading::create()) addChild(loading, 99999, 99999);
        if (engine::Scene* next = make()) engine::Director::getInstance()->replaceScene(next);
    };
    if (name == "agreeBut") {
        autoLoginTicked = !autoLoginTicked;
        show(loginPanel->getChildByName("agreeSignal"), autoLoginTicked);
        engine::UserDefault::getInstance()->setBoolForKey("autoLogin", autoLoginTicked);
    } else if (name == "findSecretBut") {
        leaveFor(&PasswordLayer::createScene);
    } else if (name == "registerBut") {
        leaveFor(&RegisterLayer::createScene);
    } else if (name == "messageLoginButton") {
        loginMode = loginMode + 1 > 1 ? 0 : loginMode + 1;
        if (loginMode == 0) updateCaptchaAgain();
        boxesLaidOut = false;
    } else if (name == "loginBut") {
        passwordLogin();
    } else if (name == "getMesButMessage") {
        sendSmsCode();
    } else if (name == "loginButMessage") {
        smsLogin();
    }
}

void LoginLayer::passwordLogin() {
    if (accountStr.empty()) return toast("账号信息不能为空哦！");
    if (passwordStr.empty()) return toast("密码不能为空哦！");
    if (passwordStr.size() < 6 || passwordStr.size() > 24) return toast("密码格式不正确，请重新输入!");
    if (!requestLayer) {
        requestLayer = HttpClientLayer::create();
        if (!requestLayer) return;
        addChild(requestLayer, 9999);
    }
    requestLayer->startRoute(restapi::Route::passwordSignIn, kPasswordLoginTag, this,
                             &LoginLayer::requestCallback,
                             restapi::passwordGrantBody(accountStr, passwordStr));
}

void LoginLayer::requestCallback(engine::Ref* object) {
    auto* result = static_cast<HttpClientLayerRet*>(object);
    engine::log("requestCallback Tag=%d", result ? result->tag : 0);
    HttpClientLayer* layer = requestLayer;
    layer->retain();
    if (result && result->tag == kPasswordLoginTag && result->succeeded) handleTokenReply(result->text(), result->status);
    layer->setVisible(false);
    layer->release();
}

std::string LoginLayer::loginCountRecord() {
    using R = StatisticsRecord;
    return R()
        .first("devm", Global::getDeviceName())
        .text(R::kCommaSpace, "op", "loginCount")
        .text(R::kComma, "devs", Global::getSystemName())
        .text(R::kCommaSpace, "appVersion", Global::getAppVersion())
        .text(R::kCommaSpace, "systemVersion", Global::getSystemVersion())
        .text(" ,", "module", R::kModule)
        .number(R::kComma, "time", Global::getCurrentTimeDay())
        .finish();
}

std::string LoginLayer::userCountRecord() {
    using R = StatisticsRecord;
    return R()
        .first("devm", Global::getDeviceName())
        .text(R::kCommaSpace, "date", Global::getSystemTimeYearMonth())
        .text(R::kCommaSpace, "appVersion", Global::getAppVersion())
        .text(R::kCommaSpace, "systemVersion", Global::getSystemVersion())
        .text(R::kCommaSpace, "op", "userCount")
        .text(R::kComma, "devs", Global::getSystemName())
        .text(R::kComma, "module", R::kModule)
        .number(R::kComma, "time", Global::getCurrentTimeDay())
        .finish();
}

bool LoginLayer::handleTokenReply(const std::string& body, long status) {
    TokenReply reply;
    std::string reason;
    rapidjson::Document doc;
    userdoc::ParseFailure failure;
    if (!userdoc::parseJson(body, doc, failure)) engine::log("Parsing to document faileure, 返回为非json格式");
    if (!TokenReply::parse(body, reply, reason)) {
        // Told by its length, status and key names: a cut reply may still hold both tokens.
        const std::string told = reason + "; " + TokenReply::describe(body, status);
        engine::log("login: the token reply is unusable (%s)", told.c_str());
        Global::getInstance()->errorCollectAnyCount("登录异常", told);
        return false;
    }
    reply.store();
    engine::log("login: signed in; on to the after-login screen");
    if (engine::Scene* next = LoginInfoVerificationLayer::createLoginInfoVerificationScene(2))
        engine::Director::getInstance()->replaceScene(next);
    if (Global::uploadLog) {
        Global::getInstance()->uploadDataLog(loginCountRecord(), true);
        Global::getInstance()->uploadDataLog(userCountRecord(), true);
        Global::saveInt(1, "localCount");
        Global::saveInt(0, "inputWrongNumberStore");
    }
    return true;
}

void LoginLayer::appEnterBackground(engine::Ref* /*object*/) {
    accountscreen::showCover(this, visibleSize);
}

void LoginLayer::appEnterForeground(engine::Ref* /*object*/) {
    accountscreen::hideCover(this);
    if (formBuilt) showKELOAlert();
}
