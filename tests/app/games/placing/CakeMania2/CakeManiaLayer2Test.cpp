/*
 * Plays the second cake game by simulated taps and advanced time, where a stage is judged as soon
 * as as many pieces are selected as it asks for. A test calls start, then answer, which waits for
 * the pieces and selects a full set, then lets the judgement's animation run before it looks at
 * the score, sounds, screenshots or nodes. The number of selected pieces, the count of wins and
 * the teaching step are read from the game itself. Other tests cover the teaching page, skipping
 * it and damaged content.
 */
#include <filesystem>
#include <string>

#include "../../../ScreenDamage.h"
#include "../../DemoGameTest.h"
#include "games/placing/CakeMania2/CakeManiaLayer2.h"

namespace {

// April's second cakes: stages 1 to 3 want two of four pieces, stage 4 three, stage 5 one of five;
// the right pieces are as many as the count.
class CakeMania2Test : public DemoGameTest<CakeManiaLayer2> {
protected:
    CakeMania2Test() : DemoGameTest("April") {}

    // Matches the start of the name and leaves out hidden nodes, so "cakeRight" finds cakeRight0,
    // cakeRight1 and so on as far as they are visible.
    std::vector<engine::Node*> named(const char* name) {
        const std::string prefix = name;
        return testsupport::findAll(game, [prefix](engine::Node* n) {
            return n->getName().compare(0, prefix.size(), prefix) == 0 && n->isVisible();
        });
    }
    engine::Vec2 at(engine::Node* node) { return testsupport::worldPointOf(node); }
    // A missing node and a hidden one both count as not shown.
    bool shown(const char* name) {
        engine::Node* node = testsupport::findByName(game, name);
        return node && node->isVisible();
    }

    /// Waits for the pieces to arrive and selects a right or a wrong set of the stage's count.
    void answer(bool right) {
        // Touch is still off at 0.9 s and on by 1.05 s.
        advance(1.05);
        std::vector<engine::Node*> rights = named("cakeRight");
        ASSERT_FALSE(rights.empty());
        // One wrong piece replaces one right piece, so the number of taps still equals the stage's
        // count and the last tap brings the judgement. In a stage that asks for two, that is one
        // wrong and one right.
        if (!right) {
            tap(at(named("cakeWrong").front()));
            rights.pop_back();
        }
        for (engine::Node* piece : rights) tap(at(piece));
    }
};

// The parameter is the number of stages solved, counted from the first; the remaining ones get a
// wrong set.
class CakeMania2Score : public CakeMania2Test, public ::testing::WithParamInterface<int> {};
TEST_P(CakeMania2Score, ThreeStagesScoreTheSolvedOnesAndFailedOnesLeaveTheirScreenshot) {
    const int rights = GetParam();
    start("1_2_3", "7");
    for (int stage = 0; stage < 3; ++stage) {
        answer(stage < rights);
        EXPECT_FALSE(game->isTouchOn()) << "one judgement per stage";
        EXPECT_EQ(game->pickedCount(), 0) << "the selection is taken at its judgement";
        // A right and a wrong judgement take the same time until the next stage.
        advance(5.05);
    }
    ASSERT_TRUE(game->isFinished()) << "three stages whatever \"StageNum\" says";
    // One, two or three solved stages give 60, 80 or 100, and none gives 0.
    EXPECT_EQ(Global::getInstance()->gameScore, rights == 0 ? 0 : 40 + 20 * rights);
    EXPECT_EQ(effectCount("sound_win.mp3"), rights > 0 ? 1 : 0);
    EXPECT_EQ(effectCount("sound_fail.mp3"), rights > 0 ? 0 : 1);
    EXPECT_EQ(effectCount("sound_game_answercorrect.mp3"), rights);
    EXPECT_EQ(effectCount("sound_game_answerwrong.mp3"), 3 - rights);
    EXPECT_EQ(effectCount("g43_voice_story_1.mp3"), 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(std::filesystem::exists(Global::screenShotPath(n)), n > rights) << "stage " << n;
}
INSTANTIATE_TEST_SUITE_P(Rights, CakeMania2Score, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "right"; });

TEST_F(CakeMania2Test, ARightSelectionFliesToTheBoardAndShowsTheSuccessPicture) {
    start("1");
    // Just short of the moment the question shows; answer below adds its own 1.05 s.
    advance(0.9);
    EXPECT_FALSE(game->isTouchOn()) << "touch waits for the question";
    EXPECT_FALSE(shown("cakeQuestion"));
    answer(true);
    EXPECT_TRUE(shown("cakeQuestion"));
    advance(1.05);
    EXPECT_FALSE(shown("cakeQuestion"));
    EXPECT_TRUE(shown("cakeSuccess"));
    engine::Node* question = testsupport::findByName(game, "cakeQuestion");
    // named() would pass over hidden pieces, so the search here takes them whether visible or not
    // and none escapes the check.
    for (engine::Node* piece : testsupport::findAll(
             game, [](engine::Node* n) { return n->getName().rfind("cakeRight", 0) == 0; })) {
        EXPECT_EQ(piece->getOpacity(), 0) << "the right pieces fade on the board";
        EXPECT_NEAR(at(piece).x, at(question).x, 0.5f);
    }
    // The win is not counted at the judgement but later: still 0 after 1.05 s, and 1 after 3.05 s.
    EXPECT_EQ(game->getWinCount(), 0);
    advance(2.0);
    EXPECT_EQ(game->getWinCount(), 1);
}

TEST_F(CakeMania2Test, OneWrongPieceFailsTheWholeSelectionAndEveryPieceFalls) {
    start("1");
    answer(false);
    // Adds up to 5.05 s, the full time from a judgement to the next stage.
    advance(1.0 + 2.0 + 2.05);
    EXPECT_FALSE(shown("cakeSuccess"));
    EXPECT_EQ(game->getWinCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(Global::screenShotPath(1)));
    EXPECT_EQ(effectCount("g43_voice_story_1.mp3"), 2) << "the next stage has begun";
}

TEST_F(CakeMania2Test, ATapOnASelectedPieceDeselectsItAndOnlyAPressAndReleaseOnOnePieceSelects) {
    start("4");  // three of four to select
    advance(1.05);
    std::vector<engine::Node*> rights = named("cakeRight");
    ASSERT_EQ(rights.size(), 3u);
    // A first tap selects and lights the piece, a second one undoes both, and each of the two taps
    // makes the click sound.
    tap(at(rights[0]));
    EXPECT_EQ(game->pickedCount(), 1);
    EXPECT_EQ(named("cakeLight").size(), 1u);
    tap(at(rights[0]));
    EXPECT_EQ(game->pickedCount(), 0);
    EXPECT_TRUE(named("cakeLight").empty());
    EXPECT_EQ(effectCount("sound_game_timesclick.mp3"), 2);
    touchBegin(1, at(rights[0]));
    touchEnd(1, at(rights[1]));
    EXPECT_EQ(game->pickedCount(), 0) << "press on one, release on another";
    // The second finger's press and release on another piece must neither select that piece nor
    // end the first finger's press, so exactly one piece is selected after both are lifted.
    touchBegin(1, at(rights[0]));
    touchBegin(2, at(rights[1]));
    touchEnd(2, at(rights[1]));
    touchEnd(1, at(rights[0]));
    EXPECT_EQ(game->pickedCount(), 1) << "the second finger is refused";
    // One piece is already selected, so these two taps make three and bring the judgement.
    tap(at(rights[1]));
    tap(at(rights[2]));
    EXPECT_FALSE(game->isTouchOn());
    EXPECT_EQ(effectCount("sound_game_answercorrect.mp3"), 1);
}

TEST_F(CakeMania2Test, TheTeachingPageTakesTheTwoRightPiecesInEitherOrder) {
    start("2", "3", "1");
    ASSERT_NE(testsupport::findByName(game, "skipButton"), nullptr);
    // By now the page has reached step 2 and waits for taps on its right pieces.
    advance(12.65);
    ASSERT_TRUE(game->isTouchOn());
    EXPECT_EQ(game->getStudyStep(), 2);
    EXPECT_EQ(effectCount("g42_tech_2_1.mp3"), 1);
    for (int other : {0, 3}) tap(at(testsupport::findByName(game, "studyPiece" + std::to_string(other))));
    // On this page a second tap does not deselect, unlike in a stage: studyPiece2 stays taken, so
    // the tap on studyPiece1 alone completes the pair.
    tap(at(testsupport::findByName(game, "studyPiece2")));
    tap(at(testsupport::findByName(game, "studyPiece2")));
    EXPECT_EQ(game->getStudyStep(), 2) << "the wrong pieces and a second tap do nothing";
    tap(at(testsupport::findByName(game, "studyPiece1")));
    EXPECT_EQ(game->getStudyStep(), 3);
    EXPECT_FALSE(game->isTouchOn());
    // Covers the pieces' flight, after which step 4 shows the praise.
    advance(1.15);
    EXPECT_EQ(game->getStudyStep(), 4);
    EXPECT_TRUE(shown("studyResult"));
    EXPECT_EQ(effectCount("g42_tech_3.mp3"), 1);
    advance(5.0);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    // Once for the teaching page and once for the first stage.
    EXPECT_EQ(effectCount("g43_voice_story_1.mp3"), 2);
    answer(true);
    EXPECT_EQ(game->pickedCount(), 0);
}

TEST_F(CakeMania2Test, ASkipLeavesTouchOffUntilTheFirstQuestionShows) {
    // At 5 s the page has not yet turned touch on, and at 12.65 s it has. The first skip must stop
    // the sequence that would turn it on later, the second must turn it off again.
    for (double when : {5.0, 12.65}) {
        start("2", "3", "1");
        advance(when);
        ASSERT_TRUE(tapWidget("skipButton")) << when;
        EXPECT_FALSE(game->isTouchOn()) << when;
        recorder->clear();
        // With the 0.15 s below this is the 1.05 s a stage needs before it takes touches, so the
        // skip leads into the ordinary start of the first stage.
        advance(0.9);
        EXPECT_FALSE(game->isTouchOn()) << when << ": the step-2 sequence no longer turns it on";
        advance(0.15);
        EXPECT_TRUE(game->isTouchOn()) << when;
        // After a skip at 5 s this runs to about 16 s from the start, past the 12.65 s at which
        // the teaching page would have been waiting for taps.
        advance(10.0);
        EXPECT_EQ(effectCount("g42_tech_2_2.mp3") + effectCount("g42_tech_3.mp3"), 0) << when;
        // A skip leaves the step at 99, outside the steps 2 to 4 seen when the page is played
        // through.
        EXPECT_EQ(game->getStudyStep(), 99);
        // The pieces are collected once before the first tap, so changes the taps make do not
        // disturb the loop.
        for (engine::Node* piece : named("cakeRight")) tap(at(piece));
        EXPECT_FALSE(game->isTouchOn()) << when << ": judged";
        EXPECT_EQ(game->pickedCount(), 0) << when;
        game->removeFromParent();
    }
}

TEST_F(CakeMania2Test, DataFaultsEndThePlayWithALogLineAndTheScoreSoFar) {
    struct Case {
        const char* what;
        const char* shrunk;  // a picture shrunk to 1 x 1 ("" for none)
        const char* ids;
        const char* teach;
        // Stages to solve before the fault is due. With the single id "2", the first stage plays
        // and the second has no id, as a round has three stages.
        int solvedFirst;
        bool ends;  // else the teaching page is passed over and the first stage plays
    } cases[] = {
        {"no stage file", "", "9", "0", 0, true},
        {"fewer ids than three stages", "", "2", "0", 1, true},
        {"a piece too small to tap", "g42_p1_item_apple.png", "1", "0", 0, true},
        {"a table too narrow for its pieces", "g42_p1_tablemage.png", "1", "0", 0, true},
        {"a piece of the second stage", "g42_p1_item_bean.png", "1_3", "0", 1, true},
        {"a teaching piece to tap", "study/item_2.png", "2", "1", 0, false},
        {"the teaching table", "study/tablemage.png", "2", "1", 0, false},
    };
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (const Case& c : cases) {
        const std::string shrunk = c.shrunk;
        content.apply(shrunk.empty() ? Damage::None : Damage::Shrunk, {"April/CakeMania2/" + shrunk});
        clearLog();
        start(c.ids, "3", c.teach);
        // The pieces are looked for before answer waits, so they must be visible right after
        // start. If a damaged stage comes up without them, the loop stops instead of failing
        // inside answer.
        for (int s = 0; s < c.solvedFirst && !named("cakeRight").empty(); ++s) {
            answer(true);
            advance(5.05);
        }
        // Gives the first stage time to turn touch on in the rows where only the teaching page is
        // damaged.
        advance(1.1);
        EXPECT_EQ(game->isEndingForDataFault(), c.ends) << c.what;
        EXPECT_EQ(logContains("the play ends, the stage's record stays as it was"), c.ends) << c.what;
        EXPECT_TRUE(logContains(shrunk)) << c.what;
        if (!c.ends) {
            EXPECT_TRUE(logContains("the teaching round is passed over")) << c.what;
            EXPECT_FALSE(named("cakeRight").empty()) << c.what << ": the first stage's pieces";
            EXPECT_TRUE(game->isTouchOn()) << c.what;
        }
        // A stage solved before the fault adds nothing to gameScore.
        EXPECT_EQ(Global::getInstance()->gameScore, 0) << c.what;
        game->removeFromParent();
    }
}

}  // namespace
