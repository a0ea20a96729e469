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
// `total` names the button tapped for each round's total ("right" or "wrong").
std::string playStageScript(const std::string& total) {
    std::string script = "wait 1\nscreenshot map\nswipeto stage1005\ntapnode stage1005\nwait 11.7\nscreenshot game\n";
    for (int round = 0; round < 3; ++round) {
        if (round > 0) script += "wait 23.2\n";
        script += "tapnode right\nwait 14.4\ntapnode right\nwait 8.6\ntapnode " + total + "\n";
    }
    // 12 s of closing, then the results screen.
    script += "wait 15\nscreenshot results\n";
    return script;
}

// A won round: the stars, the gift box 1.0 s after it shows, the items and the results
// tutorial step, a second tap back to the map and the marker's walk.
std::string winScript() {
    return playStageScript("right") + "tapnode giftBox\nwait 10\nscreenshot gift\ntapnode giftBox\nwait 6\n"
                                      "screenshot back-on-map\n";
}

// A lost round: the list button (grown after 1.3 s) back to the map.
std::string failScript() { return playStageScript("wrong") + "tapnode settleList\nwait 6\nscreenshot back-on-map\n"; }

const rapidjson::Value& septemberOf(const rapidjson::Document& record) { return record["gameInfoDic"]["September"]; }

void expectPicture(const fs::path& path) {
    ASSERT_TRUE(fs::exists(path)) << path;
    engine::Image image;
    ASSERT_TRUE(image.initWithImageFile(path.string())) << path;
    EXPECT_EQ(image.getWidth(), 960);
    EXPECT_EQ(image.getHeight(), 640);
}

TEST_F(KidsDesktopProgramTest, SeptemberStageWonKeepsItsStarsAndGrantsTheGift) {
    fs::path shots = dir / "shots";
    std::string scriptFile = (dir / "play.txt").string();
    std::ofstream(scriptFile) << winScript();
    ProgramRun played = run({"--headless", "--open-month", "September", "--tutorials-done", "--writable-dir", writable, "--screenshots",
                             shots.string(), "--script", scriptFile});
    ASSERT_EQ(played.status, 0) << played.output;
    EXPECT_TRUE(played.has("opened the September map"));
    EXPECT_TRUE(played.has("gameNameCh: 算一算 gameType: 1 gameId : 21"));
    EXPECT_TRUE(played.has("\"op\":\"enter-game\""));
    EXPECT_TRUE(played.has("gameTimeCount = "));
    EXPECT_TRUE(played.has("TouchTest onTouchesBegin"));
    for (const char* shot : {"map", "game", "results", "gift", "back-on-map"})
        expectPicture(shots / (std::string(shot) + ".png"));

    // Three right totals: 100 points, three stars, the first pass, the round's pending event,
    // the gift's items, the results tutorial step seen, and the marker on the stage the star
    // opened.
    rapidjson::Document record;
    record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
    ASSERT_TRUE(record.IsObject());
    const rapidjson::Value& stage = septemberOf(record)["W1"]["GInf"][1];
    EXPECT_STREQ(stage["GUUID"].GetString(), "1005");
    EXPECT_STREQ(stage["GScore"].GetString(), "100");
    EXPECT_STREQ(stage["Star"].GetString(), "3");
    EXPECT_STREQ(stage["hadG"].GetString(), "1");
    EXPECT_STREQ(septemberOf(record)["PlayerPos"].GetString(), "2");
    EXPECT_STREQ(record["monStar"]["SeptemberStarCount"].GetString(), "3");
    EXPECT_STREQ(record["dataNewbie"]["newbieState_3"].GetString(), "1");
    int granted = 0;
    for (const auto& kind : record["dataPet"]["petPropData"].GetObject())
        if (kind.value.IsObject())
            for (const auto& item : kind.value.GetObject()) granted += std::atoi(item.value.GetString());
    // A fresh record holds 10 of cleaning item 1 and owns body 1; the draw gives 1 to 3 items
    // the pet lacks.
    EXPECT_GE(granted, 12);
    EXPECT_LE(granted, 14);
    EXPECT_TRUE(played.has("\"op\":\"play-game\""));
}

TEST_F(KidsDesktopProgramTest, SeptemberStageLostKeepsNoStarsAndOffersTheList) {
    fs::path shots = dir / "shots";
    std::string scriptFile = (dir / "play.txt").string();
    std::ofstream(scriptFile) << failScript();
    ProgramRun played = run({"--headless", "--open-month", "September", "--tutorials-done", "--writable-dir", writable, "--screenshots",
                             shots.string(), "--script", scriptFile});
    ASSERT_EQ(played.status, 0) << played.output;
    for (const char* shot : {"results", "back-on-map"}) expectPicture(shots / (std::string(shot) + ".png"));

    // Three wrong totals: the round reports 0, nothing is passed, the marker stays.
    rapidjson::Document record;
    record.Parse(testsupport::readFile(writable + "UserInfolocal.json").c_str());
    ASSERT_TRUE(record.IsObject());
    const rapidjson::Value& stage = septemberOf(record)["W1"]["GInf"][1];
    EXPECT_STREQ(stage["GScore"].GetString(), "0");
    EXPECT_STREQ(stage["Star"].GetString(), "0");
    EXPECT_STREQ(stage["hadG"].GetString(), "0");
    EXPECT_STREQ(record["monStar"]["SeptemberStarCount"].GetString(), "0");
    EXPECT_STREQ(septemberOf(record)["PlayerPos"].GetString(), "1");
    // The round's pending event carries the score 0 and the wrong rounds' screenshots.
    EXPECT_TRUE(played.has("{\"resultScore\":0,\"resultSnapshot\":[\""));
}

TEST_F(KidsDesktopProgramTest, OpenMonthWantsAMonthName) {
    ProgramRun refused = run({"--headless", "--open-month", "Smarch", "--writable-dir", writable, "--frames", "1"});
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(refused.has("--open-month wants a month name")) << refused.output;
}

}  // namespace
