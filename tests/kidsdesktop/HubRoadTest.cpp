// The road of one stage play in kids-desktop on the demo content: the September map, a stage
// of the arithmetic game played to its end, the map again with the stars in the record.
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

// Week 1's arithmetic stage plays question 1 (3 figures left, 4 right, total 7) for three
// rounds. From an accepted answer: the right count's panel opens 13.9 s later, the total's
// 8.1 s later, the next round's first panel 22.7 s later; the first one 11.2 s after the tap.
std::string playStageScript() {
    std::string script = "wait 1\nscreenshot map\ntapnode stage1005\nwait 11.7\nscreenshot game\n";
    for (int round = 0; round < 3; ++round) {
        if (round > 0) script += "wait 23.2\n";
        script += "tapnode right\nwait 14.4\ntapnode right\nwait 8.6\ntapnode right\n";
    }
    // 12 s of closing, the round's end, then the map and the marker's walk.
    script += "wait 20\nscreenshot back-on-map\n";
    return script;
}

void expectPicture(const fs::path& path) {
    ASSERT_TRUE(fs::exists(path)) << path;
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(path.string())) << path;
    EXPECT_EQ(image.getWidth(), 960);
    EXPECT_EQ(image.getHeight(), 640);
}

TEST_F(KidsDesktopProgramTest, SeptemberStagePlayedToItsEndKeepsItsStars) {
    fs::path shots = dir / "shots";
    std::string scriptFile = (dir / "play.txt").string();
    std::ofstream(scriptFile) << playStageScript();
    ProgramRun played = run({"--headless", "--open-month", "September", "--writable-dir", writable, "--screenshots",
                             shots.string(), "--script", scriptFile});
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_TRUE(played.has("opened the September map"));
    EXPECT_TRUE(played.has("gameNameCh: 算一算 gameType: 1 gameId : 21"));
    EXPECT_TRUE(played.has("\"op\":\"enter-game\""));
    EXPECT_TRUE(played.has("gameTimeCount = "));
    for (const char* shot : {"map", "game", "back-on-map"}) expectPicture(shots / (std::string(shot) + ".png"));

    // Three right totals: 100 points, three stars, the first pass, and the marker on the stage
    // the star opened.
    rapidjson::Document record;
    record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
    ASSERT_TRUE(record.IsObject());
    const rapidjson::Value& september = record["gameInfoDic"]["September"];
    const rapidjson::Value& stage = september["W1"]["GInf"][1];
    EXPECT_STREQ(stage["GUUID"].GetString(), "1005");
    EXPECT_STREQ(stage["GScore"].GetString(), "100");
    EXPECT_STREQ(stage["Star"].GetString(), "3");
    EXPECT_STREQ(stage["hadG"].GetString(), "1");
    EXPECT_STREQ(september["PlayerPos"].GetString(), "2");
    EXPECT_STREQ(record["monStar"]["SeptemberStarCount"].GetString(), "3");
}

TEST_F(KidsDesktopProgramTest, OpenMonthWantsAMonthName) {
    ProgramRun refused = run({"--headless", "--open-month", "Smarch", "--writable-dir", writable, "--frames", "1"});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.has("--open-month wants a month name")) << refused.output;
}

}  // namespace
