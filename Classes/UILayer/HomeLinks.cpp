#include "UILayer/HomeLinks.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

// The neighbouring screens are reached only from here, each when it is part of the build.
#if __has_include("UILayer/BPDownloadLayer.h")
#include "UILayer/BPDownloadLayer.h"
#define KIDS_HOME_HAS_PLANET_SCREEN 1
#endif
#if __has_include("UILayer/NewbieLayer.h")
#include "UILayer/NewbieLayer.h"
#define KIDS_HOME_HAS_TUTORIAL 1
#endif
#if __has_include("UILayer/ParentLayer.h")
#include "UILayer/ParentLayer.h"
#define KIDS_HOME_HAS_PARENTS_AREA 1
#endif
#if __has_include("MainLayer.h")
#include "MainLayer.h"
#define KIDS_HOME_HAS_MONTH_SCENE 1
#endif

HomeLinks HomeLinks::defaults() {
    HomeLinks links;
#ifdef KIDS_HOME_HAS_PLANET_SCREEN
    links.createPlanetScreen = []() -> engine::Node* { return BPDownloadLayer::create(); };
    links.planetListReady = [](engine::Node* node) {
        auto* planets = dynamic_cast<BPDownloadLayer*>(node);
        return planets && planets->listReady;
    };
    links.setPlanetListTouch = [](engine::Node* node, bool on) {
        if (auto* planets = dynamic_cast<BPDownloadLayer*>(node)) planets->setListTouchEnable(on);
    };
#else
    links.createPlanetScreen = []() -> engine::Node* { return nullptr; };
    links.planetListReady = [](engine::Node*) { return true; };
    links.setPlanetListTouch = [](engine::Node*, bool) {};
#endif
#ifdef KIDS_HOME_HAS_TUTORIAL
    links.createTutorialOverlay = []() -> engine::Node* { return NewbieLayer::create(); };
    links.showTutorialStep = [](engine::Node* node, const HomeTutorialStep& step) {
        auto* overlay = dynamic_cast<NewbieLayer*>(node);
        if (!overlay) return;
        overlay->showNewbie("LodingLayer", step.index,
                            engine::Rect(step.areaCentre.x, step.areaCentre.y, step.areaSize.width,
                                         step.areaSize.height),
                            step.showMascot, step.voice, step.delay);
    };
#else
    links.createTutorialOverlay = []() -> engine::Node* { return nullptr; };
    links.showTutorialStep = [](engine::Node*, const HomeTutorialStep&) {};
#endif
#ifdef KIDS_HOME_HAS_PARENTS_AREA
    links.createParentScene = []() -> engine::Scene* { return ParentLayer::createScene(); };
#else
    links.createParentScene = []() -> engine::Scene* {
        engine::log("LodingLayer: the parents' area is not part of this build");
        return nullptr;
    };
#endif
#ifdef KIDS_HOME_HAS_MONTH_SCENE
    links.createMonthScene = []() -> engine::Scene* { return MainLayer::createScene(); };
#else
    links.createMonthScene = []() -> engine::Scene* {
        engine::log("LodingLayer: the month scene is not part of this build");
        return nullptr;
    };
#endif
    return links;
}

HomeLinks& HomeLinks::get() {
    static HomeLinks links = defaults();
    return links;
}

void HomeLinks::reset() {
    get() = defaults();
}
