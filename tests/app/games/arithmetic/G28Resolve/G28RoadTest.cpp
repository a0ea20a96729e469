// The number-splitting game played in kids-desktop from the September map of the demo content:
// the teaching round, then three counted rounds (right, a wrong whole, a wrong right part).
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

// From a round start the whole's panel opens 11.1 s later, the left part's 13.1 s after the
// whole's answer, the right part's 11.1 s after that; the next round starts 12 s after the last.
std::string round(const char* whole, const char* left, const char* rightPart, bool last) {
    return std::string("tapnode ") + whole + "\nwait 13.5\ntapnode " + left + "\nwait 11.5\ntapnode " + rightPart +
           (last ? "\nwait 15\n" : "\nwait 23.5\n");
}

TEST_F(KidsDesktopProgramTest, SplitStagePlayedWithItsTeachingRound) {
    fs::path shots = dir / "shots";
    std::string scriptFile = (dir / "play.txt").string();
    std::ofstream(scriptFile) << "wait 1\nswipeto stage1003\ntapnode stage1003\nwait 19\nscreenshot split-teaching\n"
                              << round("right", "right", "right", false) << "screenshot split-round1\n"
                              << round("right", "right", "right", false) << round("wrong", "right", "right", false)
                              << round("right", "right", "wrong", true) << "screenshot split-end\n";
    ProgramRun played = run({"--headless", "--open-month", "September", "--tutorials-done", "--writable-dir", writable, "--screenshots",
                             shots.string(), "--script", scriptFile});
    ASSERT_EQ(played.status, 0) << played.output.substr(played.output.size() > 4000 ? played.output.size() - 4000 : 0);
    EXPECT_TRUE(played.has("gameId : 28"));
    EXPECT_TRUE(played.has("gameTimeCount = "));
    EXPECT_FALSE(played.has("the play ends with score")) << "the demo content plays without faults";
    for (const char* shot : {"split-teaching", "split-round1", "split-end"}) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile((shots / (std::string(shot) + ".png")).string())) << shot;
        EXPECT_EQ(image.getWidth(), 960);
    }
    rapidjson::Document record;
    record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
    ASSERT_TRUE(record.IsObject());
    const rapidjson::Value& stage = record["gameInfoDic"]["September"]["W3"]["GInf"][0];
    EXPECT_STREQ(stage["GUUID"].GetString(), "1003");
    EXPECT_STREQ(stage["GScore"].GetString(), "80");
}

}  // namespace
