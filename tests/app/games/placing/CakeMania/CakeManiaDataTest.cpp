/*
 * Checks how the game's data is read, without playing it: stage files, the keys of a stage record,
 * the steps of the teaching page and the places of the pieces. The stage file test damages copies
 * of a well-formed map from stageFile and passes them to readStage, which returns whether the
 * stage can be played and otherwise leaves its reason in a string.
 */
#include <gtest/gtest.h>

#include "games/placing/CakeMania/CakeManiaData.h"
#include "support/Harness.h"

namespace {

class CakeManiaDataTest : public testsupport::EngineTest {};

// The right piece comes on top of wrongPieces, so stageFile(6) describes seven pieces and
// stageFile(7) eight.
engine::ValueMap stageFile(int wrongPieces, bool withQuestion = true) {
    engine::ValueVector errors;
    for (int i = 0; i < wrongPieces; ++i)
        errors.push_back(
            engine::Value(engine::ValueMap{{"puzImage", engine::Value("w" + std::to_string(i) + ".png")}}));
    engine::ValueMap file{{"answerImage", engine::Value("right.png")}, {"errorArr", engine::Value(errors)}};
    if (withQuestion) file["questionImage"] = engine::Value("q.png");
    return file;
}

TEST_F(CakeManiaDataTest, StageFilesBeyondTheSevenPlacesOrWithoutTheirPicturesAreRefused) {
    // The first entry is sound and only the second lacks "puzImage", so the refusal shows that
    // reading goes on past the first entry.
    engine::ValueMap noName = stageFile(1);
    noName["errorArr"].asValueVector().push_back(
        engine::Value(engine::ValueMap{{"image", engine::Value("x.png")}}));
    engine::ValueMap noList = stageFile(0);
    noList["errorArr"] = engine::Value("w.png");
    engine::ValueMap noErrors = stageFile(0);
    noErrors.erase("errorArr");
    struct Case {
        const char* what;
        engine::ValueMap file;
        bool playable;
        size_t wrong;
        const char* reason;
    } cases[] = {
        {"six wrong pieces fill the seven places", stageFile(6), true, 6, ""},
        {"the right piece alone", stageFile(0), true, 0, ""},
        {"no errorArr", noErrors, true, 0, ""},
        {"eight pieces", stageFile(7), false, 0, "8 pieces for 7 places"},
        {"no question", stageFile(2, false), false, 0, "lacks \"questionImage\""},
        {"an entry without its picture", noName, false, 0, "no \"puzImage\""},
        {"errorArr no list", noList, false, 0, "no list"},
        {"no file", engine::ValueMap(), false, 0, "lacks"},
    };
    for (const Case& c : cases) {
        cakemania::Stage stage;
        std::string why;
        EXPECT_EQ(cakemania::readStage(c.file, stage, why), c.playable) << c.what;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
        // A refused file may leave the stage in any state, so its wrong pieces are not counted.
        if (c.playable) {
            EXPECT_EQ(stage.wrongImages.size(), c.wrong) << c.what;
        }
    }
}

TEST_F(CakeManiaDataTest, StageKeysGiveIntegerIdsAndTheTeachingFlag) {
    cakemania::StageKeys keys =
        cakemania::readStageKeys({{"GQuestIdx", "3_x_12"}, {"StageNum", "2"}, {"Teach", "1"}});
    // The "x" keeps its position and reads as 0, so the ids after it do not move up.
    EXPECT_EQ(keys.stageIds, (std::vector<int>{3, 0, 12}));
    EXPECT_EQ(keys.stageCount, 2);
    EXPECT_TRUE(keys.teach);
    keys = cakemania::readStageKeys({{"GQuestIdx", ""}, {"StageNum", "1"}, {"Teach", "0"}});
    EXPECT_EQ(keys.stageIds, (std::vector<int>{0})) << "an empty list gives one id, 0";
    EXPECT_FALSE(keys.teach);
}

TEST_F(CakeManiaDataTest, TheTeachingStepsGrowEachItemInTurn) {
    struct Case {
        int step;
        // A step shrinks what the step before it grew: step 1 grows 11, step 2 shrinks 11 and
        // grows 12, and so on until step 5 shrinks 14 and grows nothing.
        int voice, tips, shrink, grow;
    } cases[] = {{1, 1, 1, 0, 11},  {2, 2, 2, 11, 12}, {3, 3, 3, 12, 13},
                 {4, 4, 0, 13, 14}, {5, 0, -1, 14, 0}, {6, 0, -1, 0, 0}};
    for (const Case& c : cases) {
        cakemania::StudyStep s = cakemania::studyStep(c.step);
        EXPECT_EQ(s.voice, c.voice) << c.step;
        EXPECT_EQ(s.tips, c.tips) << c.step;
        EXPECT_EQ(s.shrink, c.shrink) << c.step;
        EXPECT_EQ(s.grow, c.grow) << c.step;
    }
    EXPECT_EQ(cakemania::piecePlace(4), engine::Vec2(0.2549f, 0.3f));
    // An index without a place gives a default vector.
    EXPECT_EQ(cakemania::piecePlace(7), engine::Vec2());
}

}  // namespace
