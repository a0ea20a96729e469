/*
 * Brings the app up and keeps sound, the frame loop and the sign-in records in step with its moves
 * to the background and back. Launch fixes the design resolution before the logo scene is created,
 * and leaves two scene makers in Global for the screens that follow. The background and foreground
 * handlers mirror each other and post their notification last, so observers run after the state
 * has been updated.
 */
#include "AppLifecycle.h"

#include "UILayer/LodingLayer.h"
#include "UILayer/LoginLayer.h"
#include "UILayer/LogoLayer.h"
#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"

namespace {
constexpr const char* kStageMusic = "UILayer/music/system_stage_bgm.mp3";

// Reads the stored token afresh on each call, so the answer follows a sign-in or sign-out made
// while the app runs.
bool signedIn() {
    return !Global::loadString("refresh_token", "").empty();
}
}  // namespace

AppLifecycle::AppLifecycle() {
    registerHostHandOvers();
}

AppLifecycle::~AppLifecycle() = default;

void AppLifecycle::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool AppLifecycle::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::Size frame = director->getFrameSize();
    // A frame without a size would make the ratio below a division by zero. The fallback of 960 x
    // 640 gives 1.5, which takes the fixed-width branch.
    if (frame.width <= 0.f || frame.height <= 0.f) {
        frame = engine::Size(960.f, 640.f);
        director->setFrameSize(frame);
    }
    // A 4:3 frame (1.333) keeps 768 points of height and is 1024 wide. A 16:9 frame (1.778) keeps
    // 1136 of width and is 639 high. A 2:1 frame exceeds 1136 / 638 (about 1.781), so it keeps 640
    // of height and is 1280 wide.
    float ratio = frame.width / frame.height;
    if (ratio > kFixedWidthMaxRatio)
        director->setDesignResolutionSize(kDesignWidth, kPlayHeight, engine::ResolutionPolicy::FIXED_HEIGHT);
    else
        director->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                          ratio <= kFixedHeightMaxRatio ? engine::ResolutionPolicy::FIXED_HEIGHT
                                                                        : engine::ResolutionPolicy::FIXED_WIDTH);
    director->setDisplayStats(false);

    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->addSearchPath("res");
    engine::UserDefault::getInstance()->setBoolForKey("ReLogin", true);
    std::string writable = files->getWritablePath();
    files->addSearchPath(writable);
    engine::log("writable path = %s", writable.c_str());
    // A child signed in before: their pending events load while the logo screen runs.
    if (!Global::loadString("userid", "").empty()) Global::getInstance()->getUserDataManager()->preloadUserData();

    Global::homeSceneMaker = [] { return LodingLayer::createScene(); };
    Global::loginSceneMaker = [] { return LoginLayer::createScene(); };
    // Without a logo scene nothing is run, yet the music still starts and launch still reports
    // success.
    engine::Scene* first = LogoLayer::createScene();
    if (first)
        director->runWithScene(first);
    else
        engine::log("AppLifecycle: the logo screen could not be made");

    AudioGlobal::getInstance()->playBackgroundMusic(kStageMusic, true);
    return true;
}

void AppLifecycle::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    AudioGlobal::getInstance()->pauseBackgroundMusic();
    if (signedIn()) Global::getInstance()->saveUserDataForJson("sign-out", "", 0, "");
    engine::NotificationCenter::getInstance()->postNotification("applicationDidEnterBackground");
}

void AppLifecycle::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    AudioGlobal::getInstance()->resumeBackgroundMusic();
    Global* global = Global::getInstance();
    if (signedIn()) global->saveUserDataForJson("sign-in", "", 0, "");
    global->appStartCount();
    if (signedIn()) global->checkSurplusTime();

    int today = static_cast<int>(Global::getCurrentTimeDaySecond());
    int lastOpenDay = Global::loadInt("everyDayOpen", 0);
    engine::log("today = %d", today);
    engine::log("loadInt everyDayOpen = %d", lastOpenDay);
    // Days are compared for inequality only, so a clock set back resets the counter too, as does a
    // first run, where the stored day reads as 0. The counter in memory and its stored copy are
    // cleared together.
    if (lastOpenDay != today) {
        Global::inputWrongNumber = 0;
        Global::saveInt(0, "inputWrongNumberStore");
        Global::saveInt(today, "everyDayOpen");
    }
    engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
}
