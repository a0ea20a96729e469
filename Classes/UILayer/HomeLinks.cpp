/*
 * Binds the home screen's links to the concrete planet, tutorial, parents' and month screens, so
 * that the home screen needs none of their headers. Callers hand over plain nodes, and the links
 * that act on one cast it back first, so a null node or one of another class gives false or does
 * nothing. One shared set serves the whole program.
 */
#include "UILayer/HomeLinks.h"

#include "MainLayer.h"
#include "UILayer/BPDownloadLayer.h"
#include "UILayer/NewbieLayer.h"
#include "UILayer/ParentLayer.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"

HomeLinks HomeLinks::defaults() {
    HomeLinks links;
    links.createPlanetScreen = []() -> engine::Node* { return BPDownloadLayer::create(); };
    links.planetListReady = [](engine::Node* node) {
        auto* planets = dynamic_cast<BPDownloadLayer*>(node);
        return planets && planets->listReady;
    };
    links.setPlanetListTouch = [](engine::Node* node, bool on) {
        if (auto* planets = dynamic_cast<BPDownloadLayer*>(node)) planets->setListTouchEnable(on);
    };
    links.createTutorialOverlay = []() -> engine::Node* { return NewbieLayer::create(); };
    links.showTutorialStep = [](engine::Node* node, const HomeTutorialStep& step) {
        auto* overlay = dynamic_cast<NewbieLayer*>(node);
        if (!overlay) return;
        // The rect's origin carries the area's centre, not a corner, as `HomeTutorialStep` defines
        // it.
        overlay->showNewbie("LodingLayer", step.index,
                            engine::Rect(step.areaCentre.x, step.areaCentre.y, step.areaSize.width,
                                         step.areaSize.height),
                            step.showMascot, step.voice, step.delay);
    };
    links.createParentScene = []() -> engine::Scene* { return ParentLayer::createScene(); };
    links.createMonthScene = []() -> engine::Scene* { return MainLayer::createScene(); };
    return links;
}

HomeLinks& HomeLinks::get() {
    // Built on the first call; a link assigned through the returned reference stays in force until
    // `reset`.
    static HomeLinks links = defaults();
    return links;
}

void HomeLinks::reset() {
    get() = defaults();
}
