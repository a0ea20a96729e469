/*
 * Plays AlignmentLayer in a test scene: three rounds in which a question is spoken, one block is
 * picked and a claw fetches it when it is right. writeBank() makes the question predictable,
 * start() begins a play with or without the teaching round, and the waiting helpers let time pass
 * until picking opens. Rounds, score, sounds, screenshots and log lines are then checked, also for
 * wrong picks, bad question files and damaged pictures. The bank has to be written before start().
 */
#include <gtest/gtest.h>

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/quiz/Alignment/AlignmentLayer.h"
#include "games/quiz/QuizFrame/QuizGameFixture.h"
#include "support/LayoutCheck.h"
#include "../../../ScreenDamage.h"

namespace {

using engine::ui::Button;

class AlignmentLayerTest : public QuizGameTest {
protected:
    AlignmentLayer* start(int questionSet, bool teach) {
        // Removing the earlier layer lets a test start several plays in a loop with just one of
        // them in the scene.
        if (game) game->removeFromParent();
        game = AlignmentLayer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game);
        std::map<std::string, std::string> stage = {{"GTpIdx", "1"},
                                                    {"GQuestIdx", std::to_string(questionSet)},
                                                    {"StageNum", "3"},
                                                    {"RId", "1"},
                                                    {"Teach", teach ? "1" : "0"}};
        game->loadInfoStartGame(stage);
        return game;
    }
    /// Every file of set 1 asks for the block at row 2, column 4 of two rows, the row first.
    void writeBank(int category = 1, int nums = 2, int row = 2, int colum = 4) {
        // Set 1 draws from 24 files, so writing them all alike makes the random draw irrelevant.
        for (int n = 1; n <= 24; ++n)
            writeIntPlist("Alignment/plist/1_" + std::to_string(n) + ".plist",
                          {{"category", category}, {"nums", nums}, {"row", row}, {"colum", colum}});
    }
    bool waitForPicking(double seconds = 12.0) {
        return runUntil([this] { return game->isPickingOpen() && !game->getBlocks().empty(); }, seconds);
    }
    void tapBlock(int tag) {
        // The return ends the search at the first match; a tag that is not on the grid falls
        // through to a recorded failure, so a tap never goes missing silently.
        for (Button* block : game->getBlocks())
            if (block->getTag() == tag) return tap(testsupport::worldPointOf(block));
        ADD_FAILURE() << "no block " << tag;
    }
    /// The words of the question above the grid, while they show; "" when hidden.
    std::string questionWords() const {
        auto* card = dynamic_cast<engine::Label*>(game->getPlayArea()->getChildByName("questionCard"));
        // A missing card, a node that is not a label and a hidden card all read as "", so callers
        // need no null check.
        return card && testsupport::isShown(card) ? card->getString() : "";
    }
    bool waitForRound(int n, double seconds) {
        // Both conditions are needed: the round number alone does not say that its question has
        // been spoken and a pick would count.
        return runUntil([this, n] { return game->getRoundNumber() == n && game->isPickingOpen(); }, seconds);
    }

    AlignmentLayer* game = nullptr;
};

TEST_F(AlignmentLayerTest, TheQuestionIsSpokenBeforePickingOpens) {
    struct Case {
        int category;
        const char* middle;
        int first, second;
        const char* opening;
        const char* words;
    } cases[] = {{1, "g40_voice_2.mp3", 2, 4, "Row", "Row 2, column 4"},
                 {2, "g40_voice_3.mp3", 4, 2, "Column", "Column 4, row 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        writeBank(c.category);
        // The sounds of the case before would otherwise be counted among this one's.
        recorder->clear();
        start(1, false);
        advance(3.05);
        ASSERT_EQ(game->getBlocks().size(), 12u) << "two rows of six";
        EXPECT_FALSE(game->isPickingOpen());
        EXPECT_EQ(questionWords(), c.opening) << "the words come as they are spoken";
        // Block 10 is the right one, (2 - 1) * 6 + 4, so a count of 0 means that the tap was
        // ignored and not that it was wrong.
        tapBlock(10);
        EXPECT_EQ(game->getRightAnswers(), 0) << "a tap during the question is ignored";
        EXPECT_TRUE(waitForPicking(5.0));
        EXPECT_EQ(questionWords(), c.words) << "what to pick stays written while picking is open";
        std::vector<std::string> effects = testsupport::soundsPlayed(*recorder);
        ASSERT_GE(effects.size(), 5u);
        // The question is the last five sounds, whatever was played before it. The size check
        // above also keeps this unsigned subtraction from wrapping round.
        std::size_t k = effects.size() - 5;
        EXPECT_NE(effects[k].find("g40_voice_1.mp3"), std::string::npos);
        EXPECT_NE(effects[k + 1].find("sound_num_" + std::to_string(c.first)), std::string::npos);
        EXPECT_NE(effects[k + 2].find(c.middle), std::string::npos);
        EXPECT_NE(effects[k + 3].find("sound_num_" + std::to_string(c.second)), std::string::npos);
        EXPECT_NE(effects[k + 4].find("g40_voice_4.mp3"), std::string::npos);
    }
}

TEST_F(AlignmentLayerTest, RightWrongRightScoresEightyAndTheClawFetches) {
    writeBank();
    start(1, false);
    ASSERT_TRUE(waitForPicking());
    EXPECT_EQ(game->getRoundNumber(), 1);
    Button* right = game->rightBlock();
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getTag(), 10);
    tapBlock(10);
    // The second tap comes while the first pick is being handled; counted, it would spoil the
    // right answer with a wrong one.
    tapBlock(3);
    EXPECT_FALSE(game->isPickingOpen()) << "one pick a round";
    advance(1.05);
    // After a second the claw stands over the picked block, but the answer is counted later, which
    // is why the next line waits.
    EXPECT_FLOAT_EQ(game->getClaw()->getPositionX(), right->getPositionX());
    ASSERT_TRUE(runUntil([this] { return game->getRightAnswers() == 1; }, 8.0));
    EXPECT_EQ(game->getScore(), 60);

    ASSERT_TRUE(waitForRound(2, 12.0));
    EXPECT_EQ(game->getBlocks().size(), 12u);
    tapBlock(1);
    advance(0.1);
    // A wrong pick saves a screenshot under the number of its round, here 2, and leaves the score
    // at 60.
    EXPECT_TRUE(screenshotSaved(2));
    EXPECT_EQ(game->getScore(), 60);

    ASSERT_TRUE(waitForRound(3, 8.0));
    tapBlock(10);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 14.0));
    // The first right answer brings 60 and the second 20 more; the wrong round between them takes
    // nothing away.
    EXPECT_EQ(Global::getInstance()->gameScore, 80);
    EXPECT_TRUE(played("UtilitiesMusic/sound_win.mp3"));
    EXPECT_TRUE(logContains("80"));
}

TEST_F(AlignmentLayerTest, ThreeWrongPicksEndWithTheFailSound) {
    // Three rows with the target at row 3, column 6 give 18 blocks and the right tag 2 * 6 + 6 =
    // 18, so 17 is its wrong neighbour.
    writeBank(2, 3, 3, 6);
    start(1, false);
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(waitForRound(round, 12.0)) << round;
        EXPECT_EQ(game->getBlocks().size(), 18u);
        tapBlock(17);
    }
    // The checks at 1.9 s and 2.1 s enclose the end from both sides, so an end that comes too
    // early fails as well as one too late.
    advance(1.9);
    EXPECT_FALSE(game->isFinished());
    advance(0.2);
    EXPECT_TRUE(game->isFinished()) << "2.0 s after the last wrong pick";
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
    EXPECT_TRUE(played("UtilitiesMusic/sound_fail.mp3"));
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(screenshotSaved(n)) << n;
}

TEST_F(AlignmentLayerTest, BadQuestionDataEndsThePlayWithTheScoreSoFar) {
    // Set 3 fails by its number, although the files written for set 1 are valid. In the other
    // cases set 1 is used and its files carry the fault, repeated in all 24 so that any draw meets
    // it.
    struct Case {
        const char* name;
        int questionSet, category, nums, row, colum;
        const char* logged;
    } cases[] = {
        {"question set 3", 3, 1, 2, 1, 1, "题库错误"},
        {"category 3", 1, 3, 2, 1, 1, "category 3 is neither 1 nor 2"},
        {"nums past the block pictures", 1, 1, 4, 1, 1, "\"nums\" 4"},
        {"row outside the grid", 1, 1, 2, 3, 1, "outside the grid"},
        {"column outside the grid", 1, 2, 1, 1, 9, "outside the grid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        writeBank(c.category, c.nums, c.row, c.colum);
        start(c.questionSet, false);
        ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 4.0));
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
        // No block may be on the grid, or the child could still pick in a play that is ending.
        EXPECT_TRUE(game->getBlocks().empty());
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
    }
}

TEST_F(AlignmentLayerTest, TheTeachingRoundTakesTwoTapsOnTheThirdBlock) {
    writeBank();
    start(1, true);
    advance(3.05);
    ASSERT_EQ(game->getBlocks().size(), 12u);
    EXPECT_FALSE(game->areQuestionsOn());
    // Round 0 stands for the teaching; the scored rounds count from 1.
    EXPECT_EQ(game->getRoundNumber(), 0);
    Button* target = game->getTapTarget();
    ASSERT_NE(target, nullptr);
    // The target lies at the third block's x, so the tap on block 3 below shows that the block
    // itself does not answer.
    EXPECT_FLOAT_EQ(target->getPositionX(), game->getBlocks()[2]->getPositionX());
    tapBlock(3);
    EXPECT_EQ(game->getRightAnswers(), 0) << "blocks do nothing in the teaching round";
    advance(2.0);
    tap(testsupport::worldPointOf(target));
    // The target's tag counts the accepted taps: 100 at first, 101 after one, 102 after both.
    EXPECT_EQ(target->getTag(), 100) << "the hand is not shown yet";
    ASSERT_TRUE(runUntil([this] { return game->isTeachTapOpen(); }, 8.0));
    tap(testsupport::worldPointOf(target));
    EXPECT_EQ(target->getTag(), 101);
    EXPECT_TRUE(logContains("答对啦1"));
    advance(2.0);
    tap(testsupport::worldPointOf(target));
    EXPECT_EQ(target->getTag(), 101) << "taps wait 4 s after the first";
    // Two of the four seconds have passed, so 2.5 more are enough for the second tap to open.
    ASSERT_TRUE(runUntil([this] { return game->isTeachTapOpen(); }, 2.5));
    tap(testsupport::worldPointOf(target));
    EXPECT_EQ(target->getTag(), 102);
    EXPECT_TRUE(logContains("答对啦2"));
    // The first round begins four seconds after the second tap; 3.9 s and then 0.2 s more enclose
    // that moment.
    advance(3.9);
    EXPECT_EQ(game->getRoundNumber(), 0);
    advance(0.2);
    EXPECT_EQ(game->getRoundNumber(), 1);
    EXPECT_TRUE(game->areQuestionsOn());
    // Teaching taps earn nothing, so the first right pick of the real rounds still brings 60 and
    // not 80.
    EXPECT_EQ(game->getScore(), 0);
    ASSERT_TRUE(waitForPicking(5.0));
    tapBlock(10);
    ASSERT_TRUE(runUntil([this] { return game->getRightAnswers() == 1; }, 8.0));
    EXPECT_EQ(game->getScore(), 60);
}

TEST_F(AlignmentLayerTest, TheStageDrawsThreeDistinctFilesOfItsSet) {
    struct Case {
        int questionSet, bank;
    } cases[] = {{1, 24}, {2, 36}};
    for (const Case& c : cases) {
        start(c.questionSet, false);
        const std::vector<int>& drawn = game->getDrawList();
        ASSERT_EQ(drawn.size(), 3u);
        // The three comparisons cover every pair, so no file can come twice in a play. The numbers
        // start at 1, as the file names do.
        EXPECT_NE(drawn[0], drawn[1]);
        EXPECT_NE(drawn[1], drawn[2]);
        EXPECT_NE(drawn[0], drawn[2]);
        for (int n : drawn) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, c.bank);
        }
    }
}

// A block or the teaching target whose picture is missing or too small was a button of no size:
// the round waited for a tap that could not come. A damaged teaching round is passed over to the
// first question; damaged blocks end the play.
TEST_F(AlignmentLayerTest, APictureAFingerMustTouchMissingOrTooSmall) {
    struct Case {
        Damage damage;
        const char* file;
        bool teach;
        bool ends;
        const char* logged;
    } cases[] = {
        {Damage::Removed, "February/Alignment/picture/g40_p1_item_1.png", false, true, "g40_p1_item_1.png\" is missing"},
        {Damage::Shrunk, "February/Alignment/picture/g40_p1_item_1.png", true, true,
         "g40_p1_item_1.png\" is 1 x 1, smaller than the 48 x 48 it is used at"},
        {Damage::Removed, "February/Alignment/picture/blank.png", true, false,
         "data fault in the teaching round: \"February/Alignment/picture/blank.png\" is missing"},
        {Damage::Shrunk, "February/Alignment/picture/blank.png", true, false, "the teaching round is passed over"},
    };
    // The damage is applied inside the temporary folder, from the listed content trees, and not to
    // those trees themselves.
    ContentDamage content(tempDir(), {kDemoPackages, QuizGameTest::kDemoTree, kFixtureTree});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + damageName(c.damage));
        content.apply(c.damage, {c.file});
        clearLog();
        start(1, c.teach);
        // Just past the 3.05 s at which the other tests find the blocks, so a fault in their
        // pictures has shown by now.
        advance(3.2);
        EXPECT_EQ(game->isEndingForDataFault(), c.ends);
        EXPECT_TRUE(logContains(c.logged));
        // An ended play has no round to look at. The cases that go on must have reached round 1
        // with questions on, although they started with the teaching.
        if (c.ends) continue;
        EXPECT_TRUE(game->areQuestionsOn());
        EXPECT_EQ(game->getRoundNumber(), 1);
        EXPECT_TRUE(waitForPicking(10.0));
    }
}

}  // namespace
