#pragma once

// kids-desktop on May's package content (a stage opened with "--stars-before GUUID"), the record
// read back by stage GUUID.
#include <string>
#include <utility>

#include "../../MonthRoadTest.h"

class MayRoadTest : public MonthRoadTest {
protected:
    MayRoadTest() : MonthRoadTest("May") {}

    /// The stage's "GScore" and "Star" in the record, empty when it is not there.
    std::pair<std::string, std::string> stageResult(const std::string& guuid) {
        rapidjson::Document doc = record();
        if (!doc.IsObject() || !doc.HasMember("gameInfoDic")) return {"", ""};
        for (const char* week : {"W1", "W2", "W3", "W4"})
            for (auto& stage : doc["gameInfoDic"]["May"][week]["GInf"].GetArray())
                if (guuid == stage["GUUID"].GetString()) return {stage["GScore"].GetString(), stage["Star"].GetString()};
        return {"", ""};
    }

    /// The run went to its end, started the game and found all of its content and data.
    static void expectCleanRun(const kidsdesktoptest::ProgramRun& result, int gameId) {
        EXPECT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(result.has("gameId : " + std::to_string(gameId))) << result.output;
        EXPECT_FALSE(result.has("the play ends with the score so far")) << result.output;
    }

};
