/*
 * Plays whole rounds of the game by simulated touches and advanced time, then reads the results
 * from the score, the played sounds, the log and the named nodes on the screen. A round begins
 * with start, which takes the stage ids, the number of stages and the teaching flag; choose then
 * waits out the story and taps, and afterChoice gives the time to let pass before the next choose.
 * The waits are cut close to the game's own timing, so a changed delay in the game shows up here
 * as a tap that does nothing.
 */
#include <filesystem>
#include <string>

#include "../../../ScreenDamage.h"
#include "../../DemoGameTest.h"
#include "games/placing/CakeMania/CakeManiaLayer.h"

namespace {

// April's cakes: stage 1 has four pieces, 2 five, 3 all seven.
class CakeManiaTest : public DemoGameTest<CakeManiaLayer> {
protected:
    CakeManiaTest() : DemoGameTest("April") {}

    // Both lookups return null while no such piece is on the screen, which the data fault test
    // uses to notice a stage that never came up.
    engine::Node* right() { return testsupport::findByName(game, "cakeRight"); }
    engine::Node* wrong() { return testsupport::findByName(game, "cakeWrong"); }
    engine::Vec2 at(engine::Node* node) { return testsupport::worldPointOf(node); }

    /// Waits out the story and taps a piece.
    void choose(bool rightPiece) {
        // Touch is still off at 6.9 s and on at 7.05 s, so a shorter wait would lose the tap.
        advance(7.05);
        engine::Node* piece = rightPiece ? right() : wrong();
        ASSERT_NE(piece, nullptr);
        tap(at(piece));
    }
    /// Time from a choice to the next stage's story.
    static double afterChoice(bool rightPiece) { return rightPiece ? 5.05 : 2.05; }
};

// The parameter is the number of stages solved, and the solved ones come first: with 2, stages 1
// and 2 are right and stage 3 is wrong.
class CakeManiaScore : public CakeManiaTest, public ::testing::WithParamInterface<int> {};
TEST_P(CakeManiaScore, SolvedStagesScoreAndWrongOnesLeaveTheirScreenshot) {
    const int rights = GetParam();
    start("1_2_3", "3");
    for (int stage = 0; stage < 3; ++stage) {
        const bool r = stage < rights;
        choose(r);
        EXPECT_FALSE(game->isTouchOn()) << "one choice decides the stage";
        advance(afterChoice(r));
    }
    ASSERT_TRUE(game->isFinished());
    // One solved stage gives 60, two give 80 and three give 100; a round with none solved gets 0,
    // not the base of 40.
    const int score = rights == 0 ? 0 : 40 + 20 * rights;
    EXPECT_EQ(Global::getInstance()->gameScore, score);
    // A single solved stage is enough for the winning sound.
    EXPECT_EQ(effectCount("sound_win.mp3"), rights > 0 ? 1 : 0);
    EXPECT_EQ(effectCount("sound_fail.mp3"), rights > 0 ? 0 : 1);
    EXPECT_EQ(effectCount("sound_game_answercorrect.mp3"), rights);
    EXPECT_EQ(effectCount("sound_game_answerwrong.mp3"), 3 - rights);
    EXPECT_EQ(effectCount("g42_voice_story_1_1.mp3"), 3) << "every stage starts with its story";
    advance(1.5);
    // Screenshots are numbered from 1: with one stage solved, files 2 and 3 exist and file 1 does
    // not.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(std::filesystem::exists(Global::screenShotPath(n)), n > rights) << "stage " << n;
}
INSTANTIATE_TEST_SUITE_P(Rights, CakeManiaScore, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "right"; });

TEST_F(CakeManiaTest, AFourStageRoundSolvedThroughoutIsPerfect) {
    start("1_2_3_1", "4");
    for (int stage = 0; stage < 4; ++stage) {
        choose(true);
        advance(afterChoice(true));
    }
    ASSERT_TRUE(game->isFinished());
    // The sum used for three stages would give 40 + 20 * 4 = 120 here, so a longer round is scored
    // differently and a perfect one still ends at 100.
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_EQ(effectCount("sound_win.mp3"), 1);
    EXPECT_EQ(effectCount("sound_fail.mp3"), 0);
}

TEST_F(CakeManiaTest, AWrongPieceTurnsGreyUnderTheCrossAndTheRightOneAloneShowsItsStar) {
    start("1", "1");
    choose(false);
    // Looking up the wrong piece again must return the node that choose tapped, as both lookups
    // search by the same name.
    engine::Node* chosen = wrong();
    EXPECT_EQ(chosen->getColor(), engine::Color3B(127, 127, 127));
    advance(0.5);
    engine::Node* cross = testsupport::findByName(game, "cakeCross");
    ASSERT_NE(cross, nullptr);
    EXPECT_FLOAT_EQ(cross->getScale(), 0.5f);
    auto shownStars = [this] {
        return testsupport::findAll(
            game, [](engine::Node* n) { return n->getName() == "cakeStar" && n->isVisible(); });
    };
    // Stage 1 has four pieces and a star node for each, present from the start but hidden, so the
    // count of nodes and the count of visible ones are checked apart.
    EXPECT_EQ(testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "cakeStar"; }).size(),
              4u);
    EXPECT_TRUE(shownStars().empty()) << "no star after a wrong choice";
    // Together with the 0.5 s above this passes the 2.05 s a wrong choice takes, so the first
    // round is over before the second start.
    advance(1.6);
    start("1", "1");
    choose(true);
    ASSERT_EQ(shownStars().size(), 1u);
    EXPECT_EQ(shownStars().front()->getPosition(), right()->getPosition());
}

TEST_F(CakeManiaTest, APressAndAReleaseMustBothLieOnThePiece) {
    start("1", "1");
    advance(6.9);
    EXPECT_FALSE(game->isTouchOn()) << "touch is off during the story";
    // Brings the time to 7.05 s, just after touch comes on.
    advance(0.15);
    ASSERT_TRUE(game->isTouchOn());
    struct Case {
        const char* what;
        engine::Vec2 press, release;
    } cases[] = {
        {"release outside", at(right()), engine::Vec2(5, 700)},
        {"press outside", engine::Vec2(5, 700), at(right())},
    };
    for (const Case& c : cases) {
        touchBegin(1, c.press);
        touchEnd(1, c.release);
        // A choice turns touch off, so touch still being on proves that nothing was chosen.
        EXPECT_TRUE(game->isTouchOn()) << c.what;
    }
    touchBegin(1, at(right()));
    touchCancel(1, at(right()));
    EXPECT_TRUE(game->isTouchOn()) << "a cancel chooses nothing";
    EXPECT_EQ(effectCount("sound_game_answercorrect.mp3") + effectCount("sound_game_answerwrong.mp3"), 0);
    // A second finger is refused while the first is held.
    touchBegin(1, at(wrong()));
    // The two fingers lie on pieces with different verdicts, so the sound at the end tells whose
    // press counted: the wrong answer's sound means the first finger kept its hold.
    touchBegin(2, at(right()));
    touchEnd(2, at(right()));
    EXPECT_TRUE(game->isTouchOn());
    touchEnd(1, at(wrong()));
    EXPECT_EQ(effectCount("sound_game_answerwrong.mp3"), 1);
}

TEST_F(CakeManiaTest, TheTeachingPageWaitsForTheTapOnTheFourthItem) {
    start("1", "1", "1");
    ASSERT_NE(testsupport::findByName(game, "skipButton"), nullptr);
    // The story takes about 7 s and four steps of 4 s follow, which leads to step 5, where the
    // page stays until the tap.
    advance(7.05 + 4 * 4.0);
    EXPECT_EQ(game->getStudyStep(), 5);
    ASSERT_TRUE(game->isTouchOn());
    // Items are numbered from 0, so the fourth one is studyItem3.
    tap(at(testsupport::findByName(game, "studyItem0")));
    EXPECT_EQ(game->getStudyStep(), 5) << "a tap elsewhere does nothing";
    EXPECT_TRUE(game->isTouchOn());
    tap(at(testsupport::findByName(game, "studyItem3")));
    EXPECT_EQ(game->getStudyStep(), 6);
    EXPECT_FALSE(game->isTouchOn());
    EXPECT_EQ(effectCount("study_music_4.mp3"), 1);
    advance(4.05);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    // The teaching page played the same story once before, hence two.
    EXPECT_EQ(effectCount("g42_voice_story_1_1.mp3"), 2) << "the first stage begins with its story";
    choose(true);
    advance(afterChoice(true));
    EXPECT_TRUE(game->isFinished());
    // This is 40 + 20 for the one solved stage; the tap on the teaching page adds nothing.
    EXPECT_EQ(Global::getInstance()->gameScore, 60);
}

TEST_F(CakeManiaTest, SkippingStopsTheTeachingWaitsAndVoicesAtOnce) {
    // The first skip falls in the story and the second among the teaching steps. Inside this loop
    // the variable hides the fixture's at(), so a node's point cannot be taken by that name here.
    for (double at : {1.0, 12.0}) {
        start("1", "1", "1");
        advance(at);
        // Voices played before the skip must not count below.
        recorder->clear();
        ASSERT_TRUE(tapWidget("skipButton"));
        EXPECT_EQ(testsupport::findByName(game, "studyItem3"), nullptr) << at;
        // Step 4 would begin about 7 + 3 * 4 = 19 s after the start, so 20 s more passes it even
        // after the skip at 1 s.
        advance(20.0);
        EXPECT_EQ(effectCount("study_music_2.mp3") + effectCount("study_music_4.mp3"), 0) << at;
        EXPECT_EQ(effectCount("g42_voice_story_1_2.mp3"), 1) << at << ": only the new story's second voice";
        EXPECT_NE(right(), nullptr) << at;
        game->removeFromParent();
    }
}

TEST_F(CakeManiaTest, DataFaultsEndThePlayWithALogLineAndTheScoreSoFar) {
    struct Case {
        const char* what;
        const char* shrunk;  // a picture shrunk to 1 x 1 ("" for none)
        const char* ids;
        const char* stages;
        const char* teach;
        // Stages to solve before the fault is met: with the one id "1" for three stages, stage 1
        // is solved and the second finds no id.
        int solvedFirst;
        bool ends;  // else the teaching page is passed over and the first stage plays
    } cases[] = {
        {"no stage file", "", "9", "1", "0", 0, true},
        {"fewer ids than stages", "", "1", "3", "0", 1, true},
        {"a piece too small to tap", "g42_piece_lemon.png", "1", "1", "0", 0, true},
        {"a piece of the second stage", "g42_piece_lemon.png", "3_2", "2", "0", 1, true},
        {"the teaching item to tap", "study_item_3.png", "1", "1", "1", 0, false},
    };
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (const Case& c : cases) {
        const std::string shrunk = c.shrunk;
        content.apply(shrunk.empty() ? Damage::None : Damage::Shrunk, {"April/CakeMania/" + shrunk});
        // Lines logged by the row before would otherwise satisfy the checks of this one.
        clearLog();
        start(c.ids, c.stages, c.teach);
        for (int s = 0; s < c.solvedFirst; ++s) {
            advance(7.05);
            if (!right()) break;  // the damaged stage came first
            tap(at(right()));
            advance(afterChoice(true));
        }
        // Long enough for the story to end, so that in the row that does not end the play the
        // first stage already takes touches.
        advance(7.1);
        EXPECT_EQ(game->isEndingForDataFault(), c.ends) << c.what;
        EXPECT_EQ(logContains("the play ends, the stage's record stays as it was"), c.ends) << c.what;
        EXPECT_TRUE(logContains(shrunk)) << c.what;
        if (!c.ends) {
            EXPECT_TRUE(logContains("the teaching round is passed over")) << c.what;
            EXPECT_NE(right(), nullptr) << c.what << ": the first stage's pieces";
            EXPECT_TRUE(game->isTouchOn()) << c.what;
        }
        // The rows that solve a stage before the fault also expect 0: a stage solved in a play
        // that breaks off does not reach gameScore.
        EXPECT_EQ(Global::getInstance()->gameScore, 0) << c.what;
        game->removeFromParent();
    }
}

}  // namespace
