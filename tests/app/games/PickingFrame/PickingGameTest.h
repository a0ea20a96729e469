#pragma once

#include <fstream>
#include <map>
#include <string>

#include "SharedPiecesFixture.h"
#include "Utilities/Global.h"
#include "engine/FileUtils.h"
#include "support/Harness.h"

/// A running empty scene for the picking games with December's demo package on the search
/// paths (the games read "December/<game folder>/..."), then the demo's shared pictures and
/// sounds; files a test writes into its own folder come first.
class PickingGameTest : public SharedPiecesTest {
protected:
    static constexpr const char* kDemoTree = KIDS_BINARY_DIR "/res/";
    static constexpr const char* kPackages = KIDS_BINARY_DIR "/res/packages/src/";

    void setUpPlatform() override {
        SharedPiecesTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths({tempDir(), kPackages, kDemoTree});
    }
    void SetUp() override {
        SharedPiecesTest::SetUp();
        Global::getInstance()->getCurMonthStr() = "December";
    }

    static std::map<std::string, std::string> stage(int playType, const std::string& quest, int stageNum, bool teach) {
        return {{"GTpIdx", std::to_string(playType)}, {"GQuestIdx", quest}, {"StageNum", std::to_string(stageNum)},
                {"RId", "1"}, {"Teach", teach ? "1" : "0"}};
    }

    /// How many times an effect whose path holds `part` was played.
    int plays(const std::string& part) const {
        int n = 0;
        for (const std::string& effect : recorder->playedEffects())
            if (effect.find(part) != std::string::npos) ++n;
        return n;
    }
    bool screenshotSaved(int n) const {
        return std::ifstream(tempDir() + "ScreenShot" + std::to_string(n) + ".png").good();
    }
    /// Writes a file into the test's folder, ahead of the demo content on the search paths.
    void writeOwn(const std::string& relative, const std::string& text) {
        const std::string path = tempDir() + relative;
        engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/') + 1));
        std::ofstream(path, std::ios::binary) << text;
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
};
