/*
 * Checks the rules that turn stage files and stage keys into a playable board, without building
 * the game layer. Stage files go through readStage, which gives a verdict and a reason; the keys
 * become ids and counts with fallbacks for absent values; the place functions turn a frame count
 * and a window size into positions.
 */
#include <gtest/gtest.h>

#include "games/placing/EventOder/EventOderData.h"
#include "support/Harness.h"

namespace {

class EventOderDataTest : public testsupport::EngineTest {};

// Builds a stage file whose numbers are text, so readStage has to convert them; a word such as
// "four" then reads as 0. The pictures are named p0.png, p1.png and so on.
engine::ValueMap stageFile(const std::string& count, const std::string& questions, int pictures) {
    engine::ValueVector names;
    for (int i = 0; i < pictures; ++i) names.push_back(engine::Value("p" + std::to_string(i) + ".png"));
    return engine::ValueMap{{"ImageCount", engine::Value(count)},
                            {"questionCount", engine::Value(questions)},
                            {"ImageArr", engine::Value(names)}};
}

TEST_F(EventOderDataTest, StageFilesOutsideTheBoardsAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        engine::ValueMap file;
        bool playable;
        const char* reason;
    } cases[] = {
        {"four frames, one pre-filled", stageFile("4", "3", 4), true, ""},
        {"five frames, all to fill", stageFile("5", "5", 5), true, ""},
        {"more pictures than frames", stageFile("4", "4", 7), true, ""},
        {"three frames", stageFile("3", "3", 3), false, "\"ImageCount\" 3 has no board"},
        {"six frames", stageFile("6", "6", 6), false, "\"ImageCount\" 6 has no board"},
        {"no number", stageFile("four", "3", 4), false, "\"ImageCount\" 0 has no board"},
        {"nothing to fill", stageFile("4", "0", 4), false, "\"questionCount\" 0 is outside 1..4"},
        {"more to fill than frames", stageFile("4", "5", 5), false, "\"questionCount\" 5 is outside 1..4"},
        {"too few pictures", stageFile("5", "5", 4), false, "\"ImageArr\" holds 4 pictures for 5 frames"},
        {"a list past its 24 places", stageFile("4", "4", 25), false, "more pictures in the list than its 24"},
        {"24 in the list fit", stageFile("4", "3", 25), true, ""},
        {"no file", engine::ValueMap(), false, "lacks"},
        {"ImageArr no list", engine::ValueMap{{"ImageCount", engine::Value("4")},
                                              {"questionCount", engine::Value("4")},
                                              {"ImageArr", engine::Value("p.png")}},
         false, "lacks"},
    };
    // Frames not left to fill take their picture beforehand, and the remaining pictures go to the
    // list. With 25 pictures and 4 frames, filling 3 leaves 25 - 1 = 24, which fits, while filling
    // all 4 leaves 25, one too many.
    for (const Case& c : cases) {
        eventoder::Stage stage;
        std::string why;
        EXPECT_EQ(eventoder::readStage(c.file, stage, why), c.playable) << c.what;
        // Playable cases carry an empty reason, which is found in any text, so for them only the
        // verdict above is tested.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(EventOderDataTest, StageKeysSplitTheIdsAtEveryUnderscore) {
    eventoder::StageKeys keys = eventoder::readStageKeys({{"StageNum", "3"}, {"GQuestIdx", "2__5"}, {"RId", "1"}});
    // The ids stay text here, so the empty piece between two underscores is kept as an empty id
    // and not turned into 0.
    EXPECT_EQ(keys.stageIds, (std::vector<std::string>{"2", "", "5"}));
    EXPECT_EQ(keys.stageCount, 3);
    keys = eventoder::readStageKeys({{"GQuestIdx", ""}});
    EXPECT_EQ(keys.stageIds, (std::vector<std::string>{""}));
    // An absent "RId" falls back to 0, and the absent "StageNum" leaves a line in the log.
    EXPECT_EQ(keys.picSetId, 0);
    EXPECT_TRUE(logContains("\"StageNum\""));
    // A stage count of 0 still plays one stage.
    EXPECT_EQ(eventoder::stagesToPlay(0), 1);
    EXPECT_EQ(eventoder::stagesToPlay(4), 4);
}

TEST_F(EventOderDataTest, FramesStandInTheirRowsAndTheListShowsThree) {
    const engine::Size logic(1024, 640);
    std::vector<engine::Vec2> four = eventoder::framePlaces(4, logic, 100);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[1], engine::Vec2(512, 380));
    // 153.6 is 0.15 of the 1024 width, and the third frame stands 120 below the second.
    EXPECT_EQ(four[2], engine::Vec2(153.6f, 260));
    std::vector<engine::Vec2> five = eventoder::framePlaces(5, logic, 100);
    ASSERT_EQ(five.size(), 5u);
    EXPECT_EQ(five[4], engine::Vec2(332.8f, 242));
    // A frame count without a board gives no places, so callers must check for an empty result
    // before indexing.
    EXPECT_TRUE(eventoder::framePlaces(6, logic, 100).empty());
    std::vector<engine::Vec2> list = eventoder::listPlaces(960, logic);
    EXPECT_EQ(list[0], engine::Vec2(960, 480));
    EXPECT_EQ(list[2], engine::Vec2(960, 160));
    // The last of the 24 places lies below the window's bottom edge at y = 0, out of sight until
    // the list moves up.
    EXPECT_EQ(list[23], engine::Vec2(870.4f, -320));
}

}  // namespace
