#pragma once

// A signed-in child with a fresh user record, the fixture tree on the search paths after the
// test's own directory, and a running empty scene: what the tutorial overlay, the daily tasks
// and the layout page need.

#include <string>

#include "app/UserDocTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

class TutorialTest : public UserDocTest {
protected:
    static constexpr const char* kFixtureTree = KIDS_BINARY_DIR "/fixtures/base/";
    static constexpr const char* kUserId = "10001";

    void setUpPlatform() override {
        UserDocTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths({tempDir(), kFixtureTree});
    }

    void SetUp() override {
        UserDocTest::SetUp();
        Global::saveString(kUserId, "userid");
        manager()->initDataForJson("");
        scene = runEmptyScene();
    }

    /// The record's text at the path as saved in the user's file.
    std::string saved(std::initializer_list<const char*> path) {
        return userdoctest::str(parsedFile(infoFile(kUserId)), path);
    }
    std::string inMemory(std::initializer_list<const char*> path) { return userdoctest::str(info(), path); }

    /// A full-screen button under everything, counting the taps that reach it.
    engine::ui::Button* addFloor(int& taps) {
        engine::ui::Button* floor = engine::ui::Button::create("UtilitiesImage/blank.png");
        floor->ignoreContentAdaptWithSize(false);
        floor->setContentSize(engine::Size(1136.f, 768.f));
        floor->setPosition(engine::Vec2(568.f, 384.f));
        floor->addClickEventListener([&taps](engine::Ref*) { ++taps; });
        scene->addChild(floor, 0);
        return floor;
    }

    engine::Scene* scene = nullptr;
};
