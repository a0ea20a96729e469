#pragma once

// Roads through kids-desktop on December's demo package, on the house's month road: a stage
// entered from the map and played by a script, the record read back by stage id.
#include <set>
#include <string>

#include "../../MonthRoadTest.h"

class DecemberRoadTest : public MonthRoadTest {
protected:
    DecemberRoadTest() : MonthRoadTest("December") {}

    /// Enters the stage from the map (every stage before it starred, so it is open) and plays
    /// the steps (one a line) in the game.
    kidsdesktoptest::ProgramRun playStage(const std::string& uuid, const std::string& steps) {
        std::string script = enterStage(uuid) + "\n" + steps;
        while (!script.empty() && script.back() == '\n') script.pop_back();
        for (char& c : script)
            if (c == '\n') c = ';';
        return play(script, {"--stars-before", uuid});
    }

    /// The stage of December's record with that GUUID (null when absent).
    static const rapidjson::Value* stageOf(const rapidjson::Document& doc, const std::string& guuid) {
        if (!doc.IsObject() || !doc.HasMember("gameInfoDic") || !doc["gameInfoDic"].HasMember("December")) return nullptr;
        for (const auto& week : doc["gameInfoDic"]["December"].GetObject()) {
            if (!week.value.IsObject() || !week.value.HasMember("GInf")) continue;  // "PlayerPos" and the like
            for (const auto& stage : week.value["GInf"].GetArray())
                if (stage.HasMember("GUUID") && guuid == stage["GUUID"].GetString()) return &stage;
        }
        return nullptr;
    }

    /// Each named screenshot is a real picture of the window's size, and no two are one frame.
    void expectShots(std::initializer_list<const char*> names) {
        std::set<std::string> distinct;
        for (const char* name : names) {
            expectShot(name);
            distinct.insert(testsupport::readFile((dir / "shots" / (std::string(name) + ".png")).string()));
        }
        EXPECT_EQ(distinct.size(), names.size()) << "each screenshot shows its own moment";
    }

    static std::string tail(const kidsdesktoptest::ProgramRun& run) {
        return run.output.substr(run.output.size() > 4000 ? run.output.size() - 4000 : 0);
    }
};
