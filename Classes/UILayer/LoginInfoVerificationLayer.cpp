#include "UILayer/LoginInfoVerificationLayer.h"

#include "Utilities/Global.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/ScreenPictures.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/TipsShow.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace {

constexpr int kModeTwoTag = 2;
constexpr int kModeOneTag = 3;
constexpr int kCancelTag = 1;
constexpr int kSureTag = 2;

int starCount(const rapidjson::Value* record) {
    return userdoc::leadingInt(userdoc::member(record, "dataAcquisition"), "allStarCout", 0);
}

}  // namespace

engine::Scene* LoginInfoVerificationLayer::createLoginInfoVerificationScene(int mode) {
    engine::Scene* scene = engine::Scene::create();
    LoginInfoVerificationLayer* layer = LoginInfoVerificationLayer::create();
    if (!scene || !layer) return nullptr;
    if (mode == 1)
        layer->loadDataSkipVerification();
    else
        layer->loginSkipVerification();
    scene->addChild(layer);
    return scene;
}

LoginInfoVerificationLayer::~LoginInfoVerificationLayer() {
    // Nothing reads the pointer back, but it must not outlive the screen.
    if (Global* global = Global::m_pInstance.load())
        if (global->getLoginInfoVerificationLayer() == this) global->setLoginInfoVerificationLayer(nullptr);
}

bool LoginInfoVerificationLayer::init() {
    if (!engine::Layer::init()) return false;
    serverRecord.clear();
    requestLayer = nullptr;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    Global::getInstance()->setLoginInfoVerificationLayer(this);

    if (engine::Sprite* background = engine::Sprite::create("UILayer/Users/sys_uesr_bg.png")) {
        background->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        background->setScale(0.5f);
        addChild(background, -1);
    }
    verificationFrame = pictureOr("UILayer/sys_verification_frame.png", engine::Size(1400, 900));
    if (!verificationFrame) return false;
    verificationFrame->setPosition(visibleSize.width / 2, visibleSize.height / 2 - 30);
    verificationFrame->setScale(0.5f);
    verificationFrame->setName("verificationFrame");
    addChild(verificationFrame);
    engine::Size size = verificationFrame->getContentSize();
    float w = size.width, h = size.height;
    if (engine::Label* label = engine::Label::createWithSystemFont("123", "Helvetica", 42, engine::Size(400, 50),
                                                                   engine::TextHAlignment::LEFT,
                                                                   engine::TextVAlignment::CENTER)) {
        label->setTextColor(engine::Color4B::BLACK);
        label->setPosition(w / 2 + 350, h / 2 + 84);
        label->setName(kStarLabelName);
        verificationFrame->addChild(label);
    }
    struct Spec {
        const char* picture;
        float dx;
        int tag;
        const char* name;
    };
    for (const Spec& s : {Spec{"UILayer/sys_verification_cancel.png", -260, kCancelTag, kCancelName},
                          Spec{"UILayer/sys_verification_sure.png", 260, kSureTag, kSureName}}) {
        if (engine::ui::Button* button = clickButton(s.picture, s.tag, s.name, engine::Vec2(w / 2 + s.dx, h / 2 - 300),
                                                     [this](engine::Ref* sender) { inspectButCallBcak(sender); }))
            verificationFrame->addChild(button);
    }
    verificationFrame->setVisible(false);
    return true;
}

bool LoginInfoVerificationLayer::isUserRecord(const std::string& text) {
    if (text.find("用户信息不存在") != std::string::npos) return false;
    rapidjson::Document record;
    userdoc::ParseFailure failure;
    if (!userdoc::parseDocument(text, rapidjson::kObjectType, record, failure)) return false;
    for (const char* name : {"user", "dataAcquisition", "gameInfoDic", "gameLockDic"}) {
        const rapidjson::Value* part = userdoc::member(static_cast<const rapidjson::Value*>(&record), name);
        if (part && part->IsObject()) return true;
    }
    return false;
}

bool LoginInfoVerificationLayer::saysNoRecordYet(const std::string& text) {
    if (text.find("用户信息不存在") != std::string::npos) return true;
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

void LoginInfoVerificationLayer::requestRecord(int tag) {
    if (!requestLayer) {
        requestLayer = HttpClientLayer::create();
        if (!requestLayer) return;
        addChild(requestLayer, 9999);
    }
    if (tag == kModeTwoTag) ++recordAttempts;
    requestLayer->startRoute(restapi::Route::userRecord, tag, this,
                             &LoginInfoVerificationLayer::requestCallback);
}

void LoginInfoVerificationLayer::loadDataSkipVerification() {
    std::string none;
    Global::getInstance()->initUserData(none);
    if (Global::recordUnsent()) {
        uploadUnsentRecord(1);
        return;
    }
    requestRecord(kModeOneTag);
}

void LoginInfoVerificationLayer::loginSkipVerification() {
    if (Global::recordUnsent()) {
        std::string none;
        Global::getInstance()->initUserData(none);
        uploadUnsentRecord(2);
        return;
    }
    requestRecord(kModeTwoTag);
}

void LoginInfoVerificationLayer::uploadUnsentRecord(int mode) {
    engine::log("after-login: the device's record holds changes the server has not acknowledged; uploading it first");
    retain();
    Global::getInstance()->uploadRecordNow("after-login", [this, mode](RecordUploadOutcome outcome) {
        if (outcome == RecordUploadOutcome::SignedOut) {
            // The login screen has taken over; the record stays on the device, marked.
        } else if (outcome == RecordUploadOutcome::Uploaded && mode == 2) {
            // The server's copy is the device's now: taken as for any fresh sign-in.
            requestRecord(kModeTwoTag);
        } else {
            // Uploaded in mode 1 (the server holds what the device does), or not uploaded: the
            // device's record is the newest there is; the regular uploads try again.
            if (outcome != RecordUploadOutcome::Uploaded) engine::log("after-login: the unsent record is kept on the device");
            if (mode == 2) {
                Global::getInstance()->setCurMonthStr(s_MonthStr[0].c_str());
                Global::getInstance()->saveDeviceId();
            }
            loginInOver();
        }
        release();
    });
}

void LoginInfoVerificationLayer::requestCallback(engine::Ref* object) {
    auto* result = static_cast<HttpClientLayerRet*>(object);
    if (!result) return;
    Global* global = Global::getInstance();
    if (result->tag == kModeTwoTag) {
        std::string text = result->succeeded ? result->text() : std::string();
        if (!result->succeeded) {
            recordRequestFailed("the record request failed");
        } else if (isUserRecord(text)) {
            global->initUserData(text);
            global->setCurMonthStr(s_MonthStr[0].c_str());
            global->saveDeviceId();
            loginInOver();
        } else if (saysNoRecordYet(text)) {
            startWithoutServerRecord();
        } else {
            recordRequestFailed("the record reply is not a user record");
        }
    } else if (result->tag == kModeOneTag) {
        if (!result->succeeded) {
            loginInOver();
        } else {
            serverRecord = result->text();
            if (serverRecord.empty())
                loginInOver();
            else
                inspectData();
        }
    }
    if (requestLayer) requestLayer->setVisible(false);
}

void LoginInfoVerificationLayer::startWithoutServerRecord() {
    // The home screen, the uploads and the budget want this user's documents loaded.
    engine::log("after-login: the server holds no record of this user yet; loading the device's or a fresh one");
    Global* global = Global::getInstance();
    std::string none;
    global->initUserData(none);
    global->setCurMonthStr(s_MonthStr[0].c_str());
    global->saveDeviceId();
    loginInOver();
}

void LoginInfoVerificationLayer::recordRequestFailed(const char* why) {
    if (recordAttempts < kRecordAttempts) {
        engine::log("after-login: %s (attempt %d of %d); asking again", why, recordAttempts, kRecordAttempts);
        runAction(engine::Sequence::create(engine::DelayTime::create(kRecordRetrySeconds),
                                           engine::CallFunc::create([this] { requestRecord(kModeTwoTag); })));
        return;
    }
    engine::log("after-login: %s after %d attempts; back to the login screen", why, recordAttempts);
    Global* global = Global::getInstance();
    global->errorCollectCount("登录异常", std::string("用户记录同步失败: ") + why);
    // The sign-in is not finished: no record was loaded, so none can be uploaded.
    global->setAccessToken("");
    Global::saveString("", "refresh_token");
    engine::Scene* login = Global::loginSceneMaker ? Global::loginSceneMaker() : nullptr;
    if (!login) {
        engine::log("after-login: there is no login screen to return to");
        return;
    }
    if (TipsShow* tips = TipsShow::create()) {
        login->addChild(tips, 9999);
        tips->showTips(kRecordFailedText);
    }
    engine::Director::getInstance()->replaceScene(login);
}

void LoginInfoVerificationLayer::inspectData() {
    if (!isUserRecord(serverRecord)) {
        engine::log("after-login: the server's record is not a user record; the device's stays");
        loginInOver();
        return;
    }
    rapidjson::Document server;
    userdoc::ParseFailure failure;
    userdoc::parseDocument(serverRecord, rapidjson::kObjectType, server, failure);
    int local = starCount(Global::getInstance()->getUserDataManager()->getUserInfoDoc());
    int remote = starCount(&server);
    engine::log("after-login: stars on the device %d, on the server %d", local, remote);
    if (local >= remote) {
        loginInOver();
        return;
    }
    if (auto* label = static_cast<engine::Label*>(verificationFrame->getChildByName(kStarLabelName)))
        label->setString(std::to_string(local));
    verificationFrame->setVisible(true);
}

void LoginInfoVerificationLayer::inspectButCallBcak(engine::Ref* sender) {
    int tag = static_cast<engine::Node*>(sender)->getTag();
    if (tag == kCancelTag) {
        verificationFrame->setVisible(false);
        loginInOver();
    } else if (tag == kSureTag) {
        Global::getInstance()->getUserDataManager()->initDataForJson(serverRecord);
        verificationFrame->setVisible(false);
        loginInOver();
    }
}

void LoginInfoVerificationLayer::loginInOver() {
    if (handedOver) return;
    handedOver = true;
    Global::getInstance()->saveUserDataForJson("sign-in", "", 0, "");
    runAction(engine::Sequence::create(
        engine::DelayTime::create(0.1f),
        engine::CallFunc::create([] { Global::getInstance()->getUserDataManager()->updateNextAllDataStruct(); }),
        engine::DelayTime::create(0.1f), engine::CallFunc::create([] {
            engine::log("after-login: handing over to the home screen");
            if (!Global::homeSceneMaker) {
                engine::log("after-login: there is no home screen to open");
                return;
            }
            engine::log("after-login: opening the home screen");
            // Built once this screen and the pictures it held are gone.
            engine::Director::getInstance()->replaceScene(Global::homeSceneMaker);
        })));
}
