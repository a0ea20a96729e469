// The map tutorial of a fresh account in kids-desktop on the demo content: the spoken first
// step blocks every tap, the second step's hand opens only the marker's stage, a tap outside
// it does nothing and a tap inside starts the stage and marks the tutorial done.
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

// Step 1 (3 s voice) at the start, step 2 (the hand over stage 1001, 4 s voice) at 4 s, ready
// at 8 s. (1000, 700) is far from the marker's stage; (281, 254) is on stage 1001, tapped while
// the map takes no touch yet (a node step would fail there: nothing takes it).
constexpr const char* kScript =
    "wait 1\n"
    "screenshot tutorial-voice\n"
    "tap 281 254\n"
    "wait 4\n"
    "screenshot tutorial-hand\n"
    "wait 3.6\n"
    "tap 1000 700\n"
    "wait 0.5\n"
    "screenshot tutorial-outside\n"
    "tapnode stage1001\n"
    "wait 1\n"
    "screenshot tutorial-done\n";

engine::Image picture(const fs::path& path) {
    engine::Image image;
    EXPECT_TRUE(fs::exists(path)) << path;
    EXPECT_TRUE(image.initWithImageFile(path.string())) << path;
    EXPECT_EQ(image.getWidth(), 960);
    EXPECT_EQ(image.getHeight(), 640);
    return image;
}

TEST_F(KidsDesktopProgramTest, AFreshAccountSeesTheMapTutorialAndOnlyTheMarkedStageGoesThrough) {
    fs::path shots = dir / "shots";
    std::string scriptFile = (dir / "tutorial.txt").string();
    std::ofstream(scriptFile) << kScript;
    ProgramRun played = run({"--headless", "--open-month", "September", "--writable-dir", writable, "--screenshots",
                             shots.string(), "--script", scriptFile});
    ASSERT_EQ(played.status, 0) << played.output;

    // In order: the early tap blocked, the tap outside blocked, the tap inside passed on.
    std::size_t early = played.output.find("NewbieLayer 语音没有结束");
    std::size_t outside = played.output.find("NewbieLayer 不在可点击区域内");
    std::size_t started = played.output.find("gameNameCh: 小兔回家");
    ASSERT_NE(early, std::string::npos) << played.output;
    ASSERT_NE(outside, std::string::npos) << played.output;
    ASSERT_NE(started, std::string::npos) << played.output;
    EXPECT_LT(early, outside);
    EXPECT_LT(outside, started);
    EXPECT_EQ(played.output.find("gameNameCh:", started + 1), std::string::npos) << "one stage started";

    engine::Image voice = picture(shots / "tutorial-voice.png");
    engine::Image hand = picture(shots / "tutorial-hand.png");
    picture(shots / "tutorial-outside.png");
    picture(shots / "tutorial-done.png");
    EXPECT_NE(voice.getData(), hand.getData()) << "the second step shows the hand";

    rapidjson::Document record;
    record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
    ASSERT_TRUE(record.IsObject());
    EXPECT_STREQ(record["dataNewbie"]["newbieState_2"].GetString(), "1");
    EXPECT_STREQ(record["dataNewbie"]["newbieState_1"].GetString(), "0");
}

}  // namespace
