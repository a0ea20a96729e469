#pragma once

#include <fstream>
#include <map>
#include <string>

#include "PickingGameTest.h"

/// The picking games' scene with December as the current month: the hide-and-find, sharing and
/// video lesson games read "December/<game folder>/..." from the demo package.
class DecemberGameTest : public PickingGameTest {
protected:
    void SetUp() override {
        PickingGameTest::SetUp();
        Global::getInstance()->getCurMonthStr() = "December";
    }

    /// The stage keys these games read; "GQuestIdx" as text, since sharing reads it whole.
    static std::map<std::string, std::string> stage(int playType, const std::string& quest, int stageNum, bool teach) {
        return {{"GTpIdx", std::to_string(playType)}, {"GQuestIdx", quest}, {"StageNum", std::to_string(stageNum)},
                {"RId", "1"}, {"Teach", teach ? "1" : "0"}};
    }

    /// How many times an effect whose path holds `part` was played.
    int plays(const std::string& part) const { return static_cast<int>(timesPlayed(part)); }

    /// Writes a file into the test's folder, ahead of the demo content on the search paths.
    void writeOwn(const std::string& relative, const std::string& text) {
        const std::string path = tempDir() + relative;
        engine::FileUtils::getInstance()->createDirectory(path.substr(0, path.rfind('/') + 1));
        std::ofstream(path, std::ios::binary) << text;
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
};
