// The addition and subtraction games played in kids-desktop from the September map of the demo
// content: addition with its teaching round and three counted rounds, subtraction with its
// teaching round skipped and three counted rounds.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRunFixture.h"
#include "engine/Image.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

struct RoadCase {
    const char* stage;
    int index;
    const char* script;
    const char* shots[3];
    const char* score;
};

// Addition (question 1, 2 + 1): the teaching panel unlocks 36.5 s after the round start, a
// counted one 20.7 s after it, and a round ends 12 s after its answer, so the taps come 1 s after
// each unlock. Subtraction (question 1, 5 - 2): the skip starts round 1, whose answers are taken
// from 17.1 s on; a round ends 8 s after its answer.
const RoadCase kCases[] = {
    {"1004", 0,
     "wait 1\ntapnode stage1004\nwait 20\nscreenshot add-teaching\nwait 17.5\ntapnode wrong\nwait 33.7\n"
     "tapnode right\nwait 2\nscreenshot add-round1\nwait 31.7\ntapnode wrong\nwait 33.7\ntapnode right\n"
     "wait 15\nscreenshot add-end\n",
     {"add-teaching", "add-round1", "add-end"},
     "80"},
    {"1015", 2,
     "wait 1\ntapnode stage1015\nwait 5\nscreenshot sub-teaching\ntapnode skipButton\nwait 13\n"
     "screenshot sub-round1\nwait 5.1\ntapnode right\nwait 26.1\ntapnode wrong\nwait 26.1\ntapnode wrong\n"
     "wait 10\nscreenshot sub-end\n",
     {"sub-teaching", "sub-round1", "sub-end"},
     "60"},
};

class AddSubRoad : public KidsDesktopProgramTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(AddSubRoad, PlayedFromTheMapToItsEnd) {
    const RoadCase& c = GetParam();
    fs::path shots = dir / "shots";
    std::string scriptFile = (dir / "play.txt").string();
    std::ofstream(scriptFile) << c.script;
    ProgramRun played = run({"--headless", "--open-month", "September", "--writable-dir", writable, "--screenshots",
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
INSTANTIATE_TEST_SUITE_P(Games, AddSubRoad, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.index == 0 ? "addition" : "subtraction"); });

}  // namespace
