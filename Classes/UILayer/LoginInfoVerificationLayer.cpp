#include "UILayer/LoginInfoVerificationLayer.h"

#include "Utilities/Global.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/ScreenPictures.h"
#include "Utilities/SLInfoForJsonManager.h"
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

void LoginInfoVerificationLayer::requestRecord(int tag) {
    if (!requestLayer) {
        requestLayer = HttpClientLayer::create();
        if (!requestLayer) return;
        addChild(requestLayer, 9999);
    }
    requestLayer->startRow(restapi::Row::R7, tag, this, &LoginInfoVerificationLayer::requestCallback);
}

void LoginInfoVerificationLayer::loadDataSkipVerification() {
    std::string none;
    Global::getInstance()->initUserData(none);
    requestRecord(kModeOneTag);
}

void LoginInfoVerificationLayer::loginSkipVerification() {
    requestRecord(kModeTwoTag);
}

void LoginInfoVerificationLayer::requestCallback(engine::Ref* object) {
    auto* result = static_cast<HttpClientLayerRet*>(object);
    if (!result) return;
    Global* global = Global::getInstance();
    if (result->tag == kModeTwoTag) {
        if (!result->succeeded) {
            loadLocalRecordAfterFailure("the record request failed");
        } else {
            std::string text = result->text();
            if (!isUserRecord(text)) {
                loadLocalRecordAfterFailure("the record reply is not a user record");
            } else {
                global->initUserData(text);
                global->setCurMonthStr(s_MonthStr[0].c_str());
                global->saveDeviceId();
            }
        }
        loginInOver();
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

void LoginInfoVerificationLayer::loadLocalRecordAfterFailure(const char* why) {
    // The home screen, the uploads and the budget want this user's documents loaded.
    engine::log("after-login: %s; loading the record on the device", why);
    Global* global = Global::getInstance();
    std::string none;
    global->initUserData(none);
    global->setCurMonthStr(s_MonthStr[0].c_str());
    global->saveDeviceId();
    global->errorCollectCount("登录异常", std::string("用户记录同步失败: ") + why);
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
            engine::Scene* home = Global::homeSceneMaker ? Global::homeSceneMaker() : nullptr;
            if (!home) {
                engine::log("after-login: there is no home screen to open");
                return;
            }
            engine::log("after-login: opening the home screen");
            engine::Director::getInstance()->replaceScene(home);
        })));
}
