#pragma once

#include <fstream>
#include <map>
#include <string>

#include "../../../SharedPiecesFixture.h"
#include "games/DamagedGameTest.h"
#include "Utilities/Global.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"
#include "support/Harness.h"

/// A running month-like scene with a physics world, November's package content of the demo on
/// the search paths after the test's own folder and the fixture tree (star bar, teaching hand),
/// for the physics games. Files a test writes under tempDir() + "November/" override the
/// package's.
class PhysicsGameTest : public DamagedGameTest<SharedPiecesTest> {
protected:
    static constexpr const char* kPackages = KIDS_BINARY_DIR "/res/packages/src/";

    std::vector<std::string> contentTrees() const override { return {kFixtureTree, kPackages}; }

    void setUpPlatform() override {
        SharedPiecesTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths({tempDir(), kFixtureTree, kPackages});
    }

    void SetUp() override {
        DamagedGameTest::SetUp();
        Global::getInstance()->getCurMonthStr() = "November";
        scene = engine::Scene::createWithPhysics();
        engine::Director::getInstance()->replaceScene(scene);
        step();
    }

    engine::PhysicsWorld* world() const { return scene->getPhysicsWorld(); }

    static std::map<std::string, std::string> stage(const std::string& quest, int playType = 1, int count = 1,
                                                    bool teach = false) {
        return {{"GTpIdx", std::to_string(playType)}, {"GQuestIdx", quest}, {"StageNum", std::to_string(count)},
                {"RId", "1"}, {"Teach", teach ? "1" : "0"}};
    }

    /// Writes a property list under the test's folder (read before the package's files).
    void writePlist(const std::string& path, const std::string& body) {
        const std::string full = tempDir() + path;
        engine::FileUtils::getInstance()->createDirectory(full.substr(0, full.rfind('/')));
        std::ofstream(full) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << body
                            << "</dict></plist>\n";
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    bool played(const std::string& path) const {
        for (const std::string& effect : testsupport::soundsPlayed(*recorder))
            if (effect.find(path) != std::string::npos) return true;
        return false;
    }
    int playedCount(const std::string& path) const {
        int n = 0;
        for (const std::string& effect : testsupport::soundsPlayed(*recorder))
            if (effect.find(path) != std::string::npos) ++n;
        return n;
    }
    bool screenshotSaved(int n) const {
        return std::ifstream(tempDir() + "ScreenShot" + std::to_string(n) + ".png").good();
    }
};
