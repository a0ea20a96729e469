#pragma once

// A choice game played in kids-desktop from the September map of the demo content: its stage
// to its end (right, wrong, teaching and skip), then the record of its stage. A game's road test
// instantiates the test with its one road.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

namespace choiceroad {

namespace fs = std::filesystem;

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

struct ChoiceRoad {
    const char* name;
    const char* stage;  // the stage node, "stage<GUUID>"
    int index;          // its place in week 1's stage list
    const char* script;  // after the tap on the stage; waits err on the late side of touch opening
    const char* score;
    const char* logged;
};

class ChoiceRoadTest : public KidsDesktopProgramTest, public ::testing::WithParamInterface<ChoiceRoad> {};

TEST_P(ChoiceRoadTest, PlayedFromTheMapToItsEnd) {
    const ChoiceRoad& road = GetParam();
    fs::path shots = dir / "shots";
    std::string scriptFile = (dir / "play.txt").string();
    std::ofstream(scriptFile) << "wait 1\ntapnode " << road.stage << "\n" << road.script;
    ProgramRun played = run({"--headless", "--open-month", "September", "--tutorials-done", "--writable-dir", writable, "--screenshots",
                             shots.string(), "--script", scriptFile});
    ASSERT_EQ(played.status, 0) << played.output.substr(played.output.size() > 4000 ? played.output.size() - 4000 : 0);
    EXPECT_TRUE(played.has(road.logged));
    EXPECT_TRUE(played.has("gameTimeCount = "));
    EXPECT_FALSE(played.has("content fault")) << "the demo content plays without faults";

    for (const auto& entry : fs::directory_iterator(shots)) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(entry.path().string())) << entry.path();
        EXPECT_EQ(image.getWidth(), 960);
        EXPECT_EQ(image.getHeight(), 640);
    }

    rapidjson::Document record;
    record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
    ASSERT_TRUE(record.IsObject());
    const rapidjson::Value& stage = record["gameInfoDic"]["September"]["W1"]["GInf"][road.index];
    EXPECT_STREQ(stage["GUUID"].GetString(), road.stage + 5);
    EXPECT_STREQ(stage["GScore"].GetString(), road.score);
    EXPECT_STREQ(stage["hadG"].GetString(), "1");
}

inline std::string roadName(const ::testing::TestParamInfo<ChoiceRoad>& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

}  // namespace choiceroad
