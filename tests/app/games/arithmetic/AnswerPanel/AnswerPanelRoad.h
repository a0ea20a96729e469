#pragma once

// A game of the answer panel played in kids-desktop from the September map of the demo content:
// its teaching round (played or skipped) and three counted rounds, then the record of its stage.
// A game's road test instantiates the test with its road.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

namespace answerpanelroad {

namespace fs = std::filesystem;

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

struct RoadCase {
    const char* name;
    const char* stage;
    int index;
    const char* script;
    const char* shots[3];
    const char* score;
};

class AddSubRoad : public KidsDesktopProgramTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(AddSubRoad, PlayedFromTheMapToItsEnd) {
    const RoadCase& c = GetParam();
    fs::path shots = dir / "shots";
    std::string scriptFile = (dir / "play.txt").string();
    std::ofstream(scriptFile) << c.script;
    ProgramRun played = run({"--headless", "--open-month", "September", "--tutorials-done", "--writable-dir", writable, "--screenshots",
                             shots.string(), "--script", scriptFile});
    ASSERT_EQ(played.status, 0) << played.output.substr(played.output.size() > 4000 ? played.output.size() - 4000 : 0);
    EXPECT_TRUE(played.has("gameTimeCount = "));
    EXPECT_FALSE(played.has("the play ends with score")) << "the demo content plays without faults";
    EXPECT_FALSE(played.has("shown instead")) << "the demo lines offer no wrong value equal to the answer";
    for (const char* shot : c.shots) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((shots / (std::string(shot) + ".png")).string())) << shot;
        EXPECT_EQ(image.getWidth(), 960);
    }
    rapidjson::Document record;
    record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
    ASSERT_TRUE(record.IsObject());
    const rapidjson::Value& stage =
        record["gameInfoDic"]["September"]["W4"]["GInf"][static_cast<rapidjson::SizeType>(c.index)];
    EXPECT_STREQ(stage["GUUID"].GetString(), c.stage);
    EXPECT_STREQ(stage["GScore"].GetString(), c.score);
}

inline std::string roadName(const ::testing::TestParamInfo<RoadCase>& info) { return info.param.name; }

}  // namespace answerpanelroad
