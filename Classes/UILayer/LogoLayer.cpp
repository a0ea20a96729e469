/*
 * Shows the logo with timed fades, then compares the installed version with the one the service
 * reports and either offers an update or moves on to the login screen. Control runs as a chain:
 * init schedules changeLogin, whose last action calls checkVersion, whose reply arrives in
 * requestCallback. From there the path ends in goToLogin or in the update frame, whose buttons
 * report to btnsCallback. The update address travels from the reply to the button through appUrl,
 * so it must be stored before the frame is shown.
 */
#include "UILayer/LogoLayer.h"

#include <rapidjson/document.h>

#include <strings.h>

#include "UILayer/LoginInfoVerificationLayer.h"
#include "Utilities/AppEventRecord.h"
#include "Utilities/Global.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/ScreenPictures.h"
#include "Utilities/UserInfoDoc.h"
#include "Utilities/Utilities.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTween.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace {

// Tags a request, while the two below tag buttons. The shared value 1 does no harm, as request
// tags and button tags are checked in different callbacks.
constexpr int kVersionTag = 1;
constexpr int kLaterTag = 1;
constexpr int kUpdateTag = 2;

// Returns null when the member is missing or is no string. The document must hold an object, and
// the returned pointer refers to the document's own memory, so it is valid only while the document
// lives and stays unchanged.
const char* stringMember(const rapidjson::Document& doc, const char* name) {
    auto found = doc.FindMember(name);
    return found != doc.MemberEnd() && found->value.IsString() ? found->value.GetString() : nullptr;
}

}  // namespace

engine::Scene* LogoLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    LogoLayer* layer = LogoLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool LogoLayer::init() {
    if (!engine::Layer::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    requestLayer = nullptr;

    // The logo, when the package has one; the screen works without it.
    logoSprite = engine::Sprite::create("UtilitiesImage/logo.png");
    if (logoSprite) {
        logoSprite->setPosition(visibleSize.width / 2, visibleSize.height / 2);
        logoSprite->setScale(0.5f);
        addChild(logoSprite);
    }
    // The delay runs as an action of this layer, so changeLogin starts only after init has
    // finished and the layer is on stage.
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create([this] { changeLogin(); })));

    // Before the version check: the device id is read and no access token is held.
    Global* global = Global::getInstance();
    global->initDeviceId();
    global->setAccessToken("");
    if (Global::uploadLog) recordFirstOpen();
    return true;
}

// The mark is stored without waiting for the outcome of the upload, so a failed upload is not
// repeated at the next start.
void LogoLayer::recordFirstOpen() {
    if (Global::loadInt("firstOpenApp", 0) != 0) return;
    Global::getInstance()->uploadDataLog(appEventRecord("activationRate"), false);
    Global::saveInt(1, "firstOpenApp");
}

void LogoLayer::changeLogin() {
    // Without a logo the layer keeps the same timing.
    engine::Node* fading = logoSprite ? static_cast<engine::Node*>(logoSprite) : this;
    // The steps add up to 1 + 1 + 2 + 1 = 5 seconds before the version check, about 5.1 seconds
    // after the layer starts running.
    fading->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f),
                                               engine::DelayTime::create(2.0f), engine::FadeOut::create(1.0f),
                                               engine::CallFunc::create([this] {
                                                   // Cleared a second time, so that a token set while
                                                   // the fades were running is not held during the
                                                   // check.
                                                   Global::getInstance()->setAccessToken("");
                                                   checkVersion();
                                               })));
}

void LogoLayer::checkVersion() {
    // The request layer is made on the first call and reused afterwards. Failing to make it must
    // not strand the user on the logo, hence the direct way to the login screen.
    if (!requestLayer) {
        requestLayer = HttpClientLayer::create();
        if (!requestLayer) {
            engine::log("logo screen: no request layer; going on to the login screen");
            goToLogin();
            return;
        }
        addChild(requestLayer, 9999);
    }
    requestLayer->startRoute(restapi::Route::appVersion, kVersionTag, this, &LogoLayer::requestCallback);
}

// "2.3.15" gives 2003015, and "1.4b.2" gives 1004002 because reading a piece stops at its first
// non-digit. The order of versions holds only while the second and third pieces stay below 1000:
// "1.1000.0" equals "2.0.0". On false the output is left untouched.
bool LogoLayer::versionNumber(const std::string& dotted, int32_t& number) {
    std::vector<std::string> pieces = split(dotted, ".");
    if (pieces.size() != 3) return false;
    uint32_t value[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        for (char c : pieces[static_cast<std::size_t>(i)]) {
            if (c < '0' || c > '9') break;
            value[i] = value[i] * 10u + static_cast<uint32_t>(c - '0');
        }
    }
    // Wraps like the 32-bit arithmetic it stands for, without overflowing.
    number = static_cast<int32_t>(value[0] * 1000000u + value[1] * 1000u + value[2]);
    return true;
}

bool LogoLayer::isWebAddress(const std::string& url) {
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}

// Replies with another tag are ignored. A failed request, an incomplete reply, an unreadable
// version and an up-to-date app all lead to goToLogin; only an older installed version stays on
// this screen.
void LogoLayer::requestCallback(engine::Ref* object) {
    auto* result = static_cast<HttpClientLayerRet*>(object);
    if (!result || result->tag != kVersionTag) return;
    // Hidden whatever follows; the login screen replaces the scene after this returns.
    struct Hide {
        HttpClientLayer* layer;
        ~Hide() {
            if (layer) layer->setVisible(false);
        }
    } hide{requestLayer};

    if (!result->succeeded) {
        goToLogin();
        return;
    }
    rapidjson::Document reply;
    userdoc::ParseFailure failure;
    const bool parsed = userdoc::parseDocument(result->text(), rapidjson::kObjectType, reply, failure);
    // The later lookups hang on this one, so an unparsed reply leaves all three null and one test
    // covers every case. The pointers refer to memory of the reply document, which lives until
    // this method returns.
    const char* online = parsed ? stringMember(reply, "version") : nullptr;
    const char* forced = online ? stringMember(reply, "isForced") : nullptr;
    const char* url = online ? stringMember(reply, "appUrl") : nullptr;
    if (!online || !forced || !url) {
        engine::log("version check: the reply lacks \"version\", \"isForced\" or \"appUrl\"");
        goToLogin();
        return;
    }
    // Copied into the member because the button is tapped long after the reply document is gone.
    appUrl = url;
    int32_t onlineNumber = 0, installedNumber = 0;
    std::string installed = Global::getAppVersion();
    if (!versionNumber(online, onlineNumber) || !versionNumber(installed, installedNumber)) {
        engine::log("version check: \"%s\" or \"%s\" is not three numbers", online, installed.c_str());
        goToLogin();
        return;
    }
    engine::log("version check: installed %s, online %s", installed.c_str(), online);
    // Equal versions need no update. Installed "2.3.15" against online "2.4.0" compares 2003015
    // with 2004000 and goes on to the tip.
    if (installedNumber >= onlineNumber) {
        goToLogin();
        return;
    }
    // Only the exact text "1" forces the update; any other string also offers the later button.
    showVersionUpdateTip(std::string(forced) == "1");
}

void LogoLayer::showVersionUpdateTip(bool forced) {
    engine::Sprite* frame = pictureOr("UILayer/sys_versionCheck_bg.png", engine::Size(1200, 900));
    if (!frame) return;
    frame->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    frame->setScale(0.5f);
    frame->setName(kFrameName);
    addChild(frame, 1000);
    engine::Size size = frame->getContentSize();
    float w = size.width, h = size.height;
    struct Spec {
        const char* picture;
        float dx;
        int tag;
        const char* name;
    };
    std::vector<Spec> buttons;
    if (forced)
        buttons = {{"UILayer/sys_download_btn_hurry.png", 0, kUpdateTag, kUpdateNowName}};
    else
        buttons = {{"UILayer/sys_download_btn_wait.png", -230, kLaterTag, kUpdateLaterName},
                   {"UILayer/sys_download_btn_hurry.png", 230, kUpdateTag, kUpdateNowName}};
    for (const Spec& s : buttons) {
        // Positions are in the frame's unscaled coordinates. On a 1200 x 900 frame the single
        // button stands at (600, 100), and the pair at (370, 100) and (830, 100); the frame's 0.5
        // scale applies to them as children.
        if (engine::ui::Button* button = clickButton(s.picture, s.tag, s.name, engine::Vec2(w / 2 + s.dx, h / 2 - 350),
                                                     [this](engine::Ref* sender) { btnsCallback(sender); }))
            frame->addChild(button);
    }
}

void LogoLayer::btnsCallback(engine::Ref* sender) {
    auto* button = static_cast<engine::Node*>(sender);
    if (button->getTag() == kUpdateTag) {
        // The frame stays: a forced update leaves no way past this screen.
        if (isWebAddress(appUrl))
            Global::openUrl(appUrl.c_str());
        else
            engine::log("version check: the update address is not an http or https address; not opened");
        return;
    }
    if (engine::Node* frame = getChildByName(kFrameName)) frame->removeFromParent();
    goToLogin();
}

// The installed scene maker comes first; the stored token is looked at only when it gives no
// scene. With neither, the current scene stays on display.
void LogoLayer::goToLogin() {
    engine::Scene* next = Global::loginSceneMaker ? Global::loginSceneMaker() : nullptr;
    // Until the login screen is installed, a stored refresh token signs in automatically.
    if (!next && !Global::loadString("refresh_token", "").empty())
        next = LoginInfoVerificationLayer::createLoginInfoVerificationScene(1);
    if (!next) {
        engine::log("logo screen: there is no login screen to show");
        return;
    }
    engine::Director::getInstance()->replaceScene(next);
}
