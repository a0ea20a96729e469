// The choice games played in kids-desktop from the September map of the demo content: each
// stage to its end (right, wrong, teaching and skip), then the record of its stage.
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

struct ChoiceRoad {
    const char* name;
    const char* stage;  // the stage node, "stage<GUUID>"
    int index;          // its place in week 1's stage list
    const char* script;  // after the tap on the stage; waits err on the late side of touch opening
    const char* score;
    const char* logged;
};

// Waits are from the last tap: the demo round files keep one right answer a round.
const ChoiceRoad kRoads[] = {
    {"queue", "stage1006", 2,
     // Way 1: touch opens 3 s into a round; the next round starts 4 s after a judgement.
     "wait 4\nscreenshot queue-round1\ntapnode animalButton5\nwait 7.5\ntapnode animalButton0\nwait 7.5\n"
     "tapnode animalButton5\nwait 6\nscreenshot queue-end\n",
     "80", "gameId : 18"},
    {"eggs", "stage1007", 3,
     // The teaching round: the hand's eggs 0, 2, 1, then right, wrong, right.
     "wait 20\nscreenshot eggs-teaching\ntapnode eggButton0\nwait 6.5\ntapnode eggButton2\nwait 6.5\n"
     "tapnode eggButton1\nwait 17.5\nscreenshot eggs-round1\ntapnode eggButton1\nwait 14.5\ntapnode eggButton4\n"
     "wait 14\ntapnode eggButton3\nwait 8\nscreenshot eggs-end\n",
     "80", "gameId : 24"},
    {"up-or-down", "stage1008", 4,
     // The teaching round skipped, then boards: right, wrong, right.
     "wait 2\nscreenshot updown-teaching\ntapnode skipButton\nwait 9\nscreenshot updown-round1\n"
     "tapnode answerBoard0\nwait 13.5\ntapnode answerBoard0\nwait 13\ntapnode answerBoard1\nwait 8\n"
     "screenshot updown-end\n",
     "80", "gameId : 25"},
    {"inside-or-outside", "stage1009", 5,
     // Item 3 inside is right; its outside copy 103 is wrong.
     "wait 7\nscreenshot inside-round1\ntapnode itemButton3\nwait 15\ntapnode itemButton103\nwait 12\n"
     "tapnode itemButton3\nwait 11\nscreenshot inside-end\n",
     "80", "gameId : 26"},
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

INSTANTIATE_TEST_SUITE_P(Games, ChoiceRoadTest, ::testing::ValuesIn(kRoads), [](const auto& info) {
    std::string name = info.param.name;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
});

}  // namespace
