#pragma once

#include <fstream>
#include <map>
#include <string>

#include "SharedPiecesFixture.h"
#include "Utilities/Global.h"
#include "engine/FileUtils.h"
#include "support/Harness.h"

/// A running empty scene with the month content of September on the search paths, for the
/// choice games; round files written by a test override the fixtures'.
class ChoiceGameTest : public SharedPiecesTest {
protected:
    void SetUp() override {
        SharedPiecesTest::SetUp();
        Global::getInstance()->getCurMonthStr() = "September";
    }

    static std::map<std::string, std::string> stageData(int playType, bool teach) {
        return {{"GTpIdx", std::to_string(playType)}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"},
                {"Teach", teach ? "1" : "0"}};
    }

    /// Writes "September/<folder>list/<name>.plist" into the test's folder, which the search
    /// paths read before the fixture tree.
    void writeRound(const std::string& folder, const std::string& name, const std::string& body) {
        const std::string dir = tempDir() + "September/" + folder + "list/";
        engine::FileUtils::getInstance()->createDirectory(dir);
        std::ofstream(dir + name + ".plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                             << body << "</dict></plist>\n";
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    /// Every scored file of a round of the egg and up-or-down tables.
    void writeRoundFiles(const std::string& folder, int playType, int round, const std::string& body) {
        for (int n = 0; n < 6; ++n)
            writeRound(folder, std::to_string(playType) + "_" + std::to_string(round) + "_" + std::to_string(n), body);
    }
    static std::string list(const char* key, std::initializer_list<int> values) {
        std::string out = std::string("<key>") + key + "</key><array>";
        for (int v : values) out += "<integer>" + std::to_string(v) + "</integer>";
        return out + "</array>";
    }
    static std::string roundBody(int count, int k, std::initializer_list<int> answer, std::initializer_list<int> untouch) {
        return list("animal", {count}) + list("pos", {0, k}) + list("answer", answer) + list("untouch", untouch);
    }

    bool played(const std::string& path) const {
        for (const std::string& effect : recorder->playedEffects())
            if (effect.find(path) != std::string::npos) return true;
        return false;
    }
    bool screenshotSaved(int n) const {
        return std::ifstream(tempDir() + "ScreenShot" + std::to_string(n) + ".png").good();
    }
};
