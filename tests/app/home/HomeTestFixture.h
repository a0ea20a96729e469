#pragma once

// The home screen under test: the fixture tree's pictures, a signed-in user with the dev back
// end, and stand-ins for the neighbouring screens (planet screen, tutorial overlay, parents'
// area, month scene) through the home screen's links.

#include <string>
#include <vector>

#include "../UserDocTestSupport.h"
#include "UILayer/HomeLinks.h"
#include "UILayer/LodingLayer.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"

#ifdef KIDS_HAVE_DEVSERVER

class HomeTest : public ServiceTest {
protected:
    void setUpPlatform() override {
        ServiceTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths({tempDir(), testsupport::kFixtureTree});
    }

    void setUpServices() override {
        ServiceTest::setUpServices();
        HomeLinks::reset();
        HomeLinks& links = HomeLinks::get();
        links.createPlanetScreen = []() -> engine::Node* { return engine::Node::create(); };
        links.planetListReady = [this](engine::Node* planets) { return planets && planetListReady; };
        links.setPlanetListTouch = [this](engine::Node*, bool on) { planetTouch.push_back(on); };
        links.createTutorialOverlay = []() -> engine::Node* { return engine::Node::create(); };
        links.showTutorialStep = [this](engine::Node*, const HomeTutorialStep& step) {
            tutorialSteps.push_back(step);
        };
        links.createParentScene = [this]() -> engine::Scene* {
            engine::Scene* scene = engine::Scene::create();
            scene->setName("ParentScene");
            ++parentScenes;
            // What the cache still held of the home screen and its gate as the area was built.
            for (const char* picture : {"UILayer/sys_world_bg_stars.png", "UILayer/Parent/sys_set_adult_board_bg.png"})
                if (engine::TextureCache::getInstance()->getTextureForKey(picture)) heldAtParents.push_back(picture);
            return scene;
        };
        links.createMonthScene = [this]() -> engine::Scene* {
            engine::Scene* scene = engine::Scene::create();
            scene->setName("MonthScene");
            ++monthScenes;
            return scene;
        };
        signIn();
        tutorialDone();
    }

    void tearDownServices() override {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        step();
        HomeLinks::reset();
        ServiceTest::tearDownServices();
    }

    /// The home tutorial counts as finished.
    void tutorialDone() {
        setInfo({"dataNewbie", "newbieState_1"}, "1");
        setInfo({"dataNewbie", "newbieState_2"}, "1");
    }

    /// The promotion window counts as shown today.
    void promoSeenToday() { Global::saveInt(static_cast<int>(Global::getCurrentTimeDaySecond()), "everyDayOpen1"); }

    /// Builds the home screen, makes its scene the running one and runs one frame.
    LodingLayer* openHome() {
        engine::Scene* scene = LodingLayer::createScene();
        EXPECT_NE(scene, nullptr);
        if (!scene) return nullptr;
        engine::Director::getInstance()->replaceScene(scene);
        step();
        return home();
    }

    /// The home screen of the running scene, or null.
    LodingLayer* home() { return testsupport::findByType<LodingLayer>(runningScene()); }

    /// Usage records sent with this op (their text is logged as "buffStr = ...").
    std::size_t recordsSent(const std::string& op) {
        std::size_t n = 0;
        for (const std::string& line : logLines())
            if (line.find("buffStr = ") != std::string::npos && line.find("\"op\":\"" + op + "\"") != std::string::npos)
                ++n;
        return n;
    }

    bool planetListReady = true;
    std::vector<bool> planetTouch;
    std::vector<HomeTutorialStep> tutorialSteps;
    int parentScenes = 0;
    std::vector<std::string> heldAtParents;
    int monthScenes = 0;
};

#endif  // KIDS_HAVE_DEVSERVER
