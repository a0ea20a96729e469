/*
 * Plays rounds of star elimination through its layer and checks rows, taps, scores, sounds and
 * endings against a simulated clock. A test may first write its own round file, then begins the
 * game, moves time on to the first wave and taps blocks at their world positions. The order
 * matters: a round file or a damaged picture must be in place before begin(), which loads the
 * round. The layer is reached through the fixture's game pointer, so tests that play several
 * rounds remove the old layer before beginning again. The waits are tied to the game's own
 * timings, so changing an animation or wave length there means changing them here.
 */
#include <string>
#include <vector>

#include "../../DemoGameTest.h"
#include "../DamagedContent.h"
#include "../BlockRows/BlockLooks.h"
#include "../BlockRows/TeachingBlock.h"
#include "engine/Sprite.h"
#include "games/puzzles/StarsEliminate/StarShape.h"
#include "games/puzzles/StarsEliminate/StarsEliminateLayer.h"
#include "support/TestFiles.h"

namespace {

// May's star elimination: two kinds (star, moon), a wave every 3 s over 30 s, the asked kinds
// star, moon, star, ... and rows 2 2 2 1 1 1 1 1 1 1 (13 rows). Fixture rounds are written
// beside it, in the temporary folder that comes first in the search paths.
class StarsTest : public DemoGameTest<StarsEliminateLayer> {
protected:
    StarsTest() : DemoGameTest("May") {}

    // Puts a new layer in the running scene and loads the round, then steps one frame. The quest
    // index 1 and the round id 1 belong to the round file 1_1.plist, the one writeRound replaces.
    // Although Teach is "0", the first wave still teaches, and the hand tests rely on that.
    StarsEliminateLayer* begin() {
        game = StarsEliminateLayer::create();
        runningScene()->addChild(game, 10);
        data = {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}};
        game->loadInfoStartGame(data);
        step(1);
        return game;
    }

    /// A round file of `kinds` kinds with these rows per wave and these asked kinds.
    void writeRound(int kinds, const std::vector<int>& rows, const std::vector<int>& asked) {
        // Builds one plist array of strings under a key. Numbers are written as strings as well,
        // so callers convert them first.
        auto list = [](const char* key, const std::vector<std::string>& values) {
            std::string out = std::string("<key>") + key + "</key><array>";
            for (const std::string& v : values) out += "<string>" + v + "</string>";
            return out + "</array>";
        };
        std::vector<std::string> appear, left, right, answer;
        for (int n : rows) appear.push_back(std::to_string(n));
        // Kinds alternate between the star and moon pictures, so a third kind reuses the star
        // files. The round then has as many kinds as asked for without needing more pictures.
        for (int k = 0; k < kinds; ++k) {
            left.push_back(k % 2 ? "g12_question_moon.png" : "g12_question_star.png");
            right.push_back(k % 2 ? "g12_label_moon.png" : "g12_label_star.png");
        }
        for (int n : asked) answer.push_back(std::to_string(n));
        // The path mirrors the content folder, so this copy is found before the demo's own file. A
        // failed write ends only this helper, though the test is marked as failed.
        ASSERT_TRUE(testsupport::writeFile(tempDir() + "May/StarsEliminate/list/1_1.plist",
                                           "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" +
                                               list("appearNum", appear) + list("leftName", left) +
                                               list("rightName", right) + list("answer", answer) + "</dict></plist>"));
    }

    /// Up to the first wave's rows resting and open to taps.
    void toFirstWave() {
        // Counts from begin(), 3.9 seconds in all, so call it directly afterwards.
        advance(2.0 + 1.0 + 0.9);
    }

    /// The open block of the lowest row that answers the asked kind, tapped.
    bool tapRight() {
        // Searches from the lowest row upwards and skips rows without an answering block or with
        // touch switched off. It returns false when nothing can be tapped, which is what ends the
        // loops that clear the table row by row.
        for (int row = 0; row < game->getRowsStanding(); ++row) {
            RowBlock* block = game->rightBlockOfRow(row);
            if (block && block->isTouchEnabled()) {
                tap(testsupport::worldPointOf(block));
                return true;
            }
        }
        return false;
    }
    // The first block in list order that does not answer the asked kind, or null when there is
    // none.
    RowBlock* wrongBlock() {
        for (RowBlock* block : game->getBlocks())
            if (!block->answers(game->getAskedKind())) return block;
        return nullptr;
    }
};

TEST_F(StarsTest, TheFirstWaveDropsItsRowsWithOneAnsweringBlockEach) {
    begin();
    EXPECT_EQ(effectCount("StarsEliminate/music/g12_voice_story_1.mp3"), 1);
    EXPECT_EQ(game->getKindCount(), 2);
    // Three waves of two rows and seven waves of one row: 6 + 7 = 13.
    EXPECT_EQ(game->getRowTotal(), 13);
    toFirstWave();
    EXPECT_EQ(game->getAskedKind(), 1);
    EXPECT_EQ(effectCount("StarsEliminate/music/g33_voice_1_0.mp3"), 1);
    ASSERT_EQ(game->getRowsStanding(), 2);
    ASSERT_EQ(game->getBlocks().size(), 8u);
    for (int row = 0; row < 2; ++row) {
        int answering = 0;
        // Blocks are stored row by row from the lowest, four to a row, so row 1 holds the indices
        // 4 to 7.
        for (int i = 0; i < 4; ++i) answering += game->getBlocks().at(static_cast<size_t>(4 * row + i))->answers(1) ? 1 : 0;
        EXPECT_EQ(answering, 1) << "row " << row;
    }
    for (size_t i = 0; i < 8; ++i) {
        RowBlock* block = game->getBlocks().at(i);
        EXPECT_EQ(block->getTag(), static_cast<int>(i));
        EXPECT_TRUE(block->isTouchEnabled());
        // Index 5 is column 1 of row 1 and rests at x = 180 + 295 = 475 and y = 140 + 190 = 330.
        EXPECT_NEAR(block->getPositionX(), 180 + 295 * (i % 4), 0.01f);
        EXPECT_NEAR(block->getPositionY(), 140 + 190 * (i / 4), 0.01f);
    }
}

TEST_F(StarsTest, TheLabelsFollowTheKindCount) {
    struct Case { int kinds; std::vector<int> unlabelled; };
    // With two kinds the block pictures 2 and 4 carry no label, with three kinds only picture 4,
    // and with four kinds each is labelled. One row per wave leaves exactly the four blocks to
    // examine.
    for (const Case& c : {Case{2, {2, 4}}, Case{3, {4}}, Case{4, {}}}) {
        writeRound(c.kinds, std::vector<int>(10, 1), {1});
        begin();
        toFirstWave();
        ASSERT_EQ(game->getBlocks().size(), 4u) << c.kinds;
        for (RowBlock* block : game->getBlocks()) {
            const int picture = std::stoi(block->getName().substr(5));  // "block<n>"
            bool labelled = false;
            // A block counts as labelled when it answers at least one of the kinds 1 to 4.
            for (int k = 1; k <= 4; ++k) labelled = labelled || block->answers(k);
            const bool expectLabel = std::find(c.unlabelled.begin(), c.unlabelled.end(), picture) == c.unlabelled.end();
            EXPECT_EQ(labelled, expectLabel) << c.kinds << " kinds, block " << picture;
        }
        // Takes the finished round out of the scene, so that the next kind count is played on its
        // own.
        game->removeFromParent();
    }
}

TEST_F(StarsTest, ARightTapClearsItsRowAndTheRowAboveComesDown) {
    begin();
    toFirstWave();
    RowBlock* lowRight = game->rightBlockOfRow(0);
    ASSERT_NE(lowRight, nullptr);
    std::vector<RowBlock*> upper;
    // The upper row's blocks are remembered before the tap, so the test can show that the same
    // objects came down and were not replaced by new ones.
    for (size_t i = 4; i < 8; ++i) upper.push_back(game->getBlocks().at(i));
    // The point is taken once and used for both taps, so the second tap does not need the block to
    // be still there.
    const engine::Vec2 at = testsupport::worldPointOf(lowRight);
    tap(at);
    tap(at);  // a second tap in the same frame clears nothing more
    EXPECT_FALSE(game->acceptsTaps()) << "taps close at once";
    EXPECT_TRUE(game->isTeachingDone());
    // Long enough for the row to clear and the row above to land, after which taps are open again.
    advance(0.35);
    EXPECT_EQ(game->getRowsStanding(), 1);
    ASSERT_EQ(game->getBlocks().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(game->getBlocks().at(i), upper[i]) << "the upper row is now the lowest";
        // The tags are renumbered from 4 to 7 down to 0 to 3, keeping each tag equal to the
        // block's place in the list.
        EXPECT_EQ(game->getBlocks().at(i)->getTag(), static_cast<int>(i));
        EXPECT_NEAR(game->getBlocks().at(i)->getPositionY(), 140, 0.5f) << "on the lowest slot";
    }
    EXPECT_TRUE(game->acceptsTaps());
    // One sound of each sort shows that the second tap started no second clearing.
    EXPECT_EQ(effectCount("StarsEliminate/music/g34_broken.mp3"), 1);
    EXPECT_EQ(effectCount("StarsEliminate/music/g33_touch.mp3"), 1);
    EXPECT_GT(game->getProgress(), 0.f);
}

TEST_F(StarsTest, AWrongTapOnlyShakesTheBlock) {
    begin();
    toFirstWave();
    RowBlock* wrong = wrongBlock();
    ASSERT_NE(wrong, nullptr);
    tap(testsupport::worldPointOf(wrong));
    EXPECT_EQ(effectCount("StarsEliminate/music/g35_shake.mp3"), 1);
    // Checked in the middle of the shake, when touch is off for all blocks and not just the wrong
    // one. By 0.4 seconds it is on again.
    advance(0.1);
    for (RowBlock* block : game->getBlocks()) EXPECT_FALSE(block->isTouchEnabled()) << "touch off while it shakes";
    advance(0.3);
    EXPECT_EQ(game->getRowsStanding(), 2);
    for (RowBlock* block : game->getBlocks()) EXPECT_TRUE(block->isTouchEnabled());
    // The shake must leave the block exactly in its column, which the tag modulo 4 gives.
    EXPECT_NEAR(wrong->getPositionX(), 180 + 295 * (wrong->getTag() % 4), 0.01f);
    EXPECT_FLOAT_EQ(game->getProgress(), 0.f);
}

TEST_F(StarsTest, TheTeachingHoldsTheCountdownUntilTheFirstRightTap) {
    begin();
    toFirstWave();
    advance(2.0);  // the hand shows at the answering block
    ASSERT_NE(game->getTeachHand(), nullptr);
    EXPECT_EQ(game->getTeachHand()->getOpacity(), 255);
    EXPECT_EQ(game->getCountdown(), 27);
    // Five seconds is longer than the gap between waves, so a countdown that was still running
    // would be seen to drop.
    advance(5.0);
    EXPECT_EQ(game->getCountdown(), 27) << "the countdown waits";
    ASSERT_TRUE(tapRight());
    // The hand is gone as soon as the right tap lands, before any more time passes.
    EXPECT_EQ(game->getTeachHand(), nullptr);
    advance(1.05);
    EXPECT_EQ(game->getCountdown(), 26);
}

// The block to tap carries a label coloured as its question card; no block looks like a card.
TEST_F(StarsTest, TheRightBlockLooksLikeTheCardAndTheOthersDoNot) {
    std::vector<std::string> blocks;
    for (int k = 1; k <= 4; ++k) blocks.push_back("May/StarsEliminate/picture/g12_p1_block_" + std::to_string(k) + ".png");
    // An empty list means that none of the four block pictures was reported for this round.
    EXPECT_EQ(blocklooks::misleadingLooks("May/StarsEliminate/list/1_1.plist", "May/StarsEliminate/picture/", blocks),
              std::vector<std::string>{});
}

TEST_F(StarsTest, TheTeachingHandPointsAtABlockOfTheAskedKind) {
    begin();
    toFirstWave();
    advance(2.0);
    // The shared check is handed the fixture's clock, so it can move time on by itself while it
    // watches the hand.
    expectHandOnTheAnsweringBlock(game, [this](double seconds) { advance(seconds); });
}

TEST_F(StarsTest, AFirstWaveWithoutRowsNeverWaitsForATap) {
    // The first wave brings no row, so there is no block to teach with. Waiting for the first
    // right tap would then hold the countdown for good.
    writeRound(2, {0, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1});
    begin();
    toFirstWave();
    EXPECT_EQ(game->getRowsStanding(), 0);
    advance(3.0);
    EXPECT_LT(game->getCountdown(), 27) << "the countdown goes on";
    EXPECT_TRUE(game->isTeachingDone());
    EXPECT_TRUE(logContains("no block answers the first wave"));
}

TEST_F(StarsTest, TheAskedKindsFollowTheListAndItsLastEntryRepeats) {
    writeRound(3, std::vector<int>(10, 1), {2, 3, 1});
    begin();
    toFirstWave();
    ASSERT_TRUE(tapRight());  // ends the teaching before the stop
    std::vector<int> asked{game->getAskedKind()};
    // Three entries are read four times: 2, 3, 1 and then 1 again. The tap inside the loop is not
    // asserted, as only the asked kinds decide the result.
    for (int wave = 1; wave < 4; ++wave) {
        advance(5.0);
        asked.push_back(game->getAskedKind());
        tapRight();
        advance(0.4);
    }
    EXPECT_EQ(asked, (std::vector<int>{2, 3, 1, 1}));
    EXPECT_EQ(effectCount("StarsEliminate/music/g33_voice_4_0.mp3"), 1) << "kind 2 of three";
}

TEST_F(StarsTest, AnOverflowSettlesWithTheScoreSoFar) {
    writeRound(2, {3, 3, 3, 1, 1, 1, 1, 1, 1, 1}, {1});
    begin();
    toFirstWave();
    ASSERT_TRUE(tapRight());  // one row: 102 / 22 percent, no star yet
    advance(0.4);
    // The second wave: 2 + 3 rows; the third: the sixth row, then an overflow.
    ASSERT_TRUE(runUntil([this] { return game->isLostRound(); }, 7.0));
    EXPECT_FALSE(game->acceptsTaps());
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_error.mp3"), 1);
    const int blocks = static_cast<int>(game->getBlocks().size());
    // Six rows of four blocks fill the table, and the row that no longer fits adds none to the
    // list.
    EXPECT_EQ(blocks, 24);
    RowBlock* right = game->rightBlockOfRow(0);
    // A tap after the loss must neither score nor stop the settling. The row may have no answering
    // block, hence the null check.
    if (right) tap(testsupport::worldPointOf(right));
    // The round stays unsettled 5.4 seconds after the loss and is settled by 5.7, which leaves
    // time for the overflow to be shown.
    advance(5.4);
    EXPECT_FALSE(game->isSettled());
    advance(0.3);
    EXPECT_TRUE(game->isSettled());
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_fail.mp3"), 1);
    EXPECT_NE(testsupport::findByName(game, "overflowCry"), nullptr);
}

TEST_F(StarsTest, EveryRowClearedAfterTheLastWaveWinsWithOneHundred) {
    begin();
    toFirstWave();
    // Each turn clears whatever can be cleared and then waits a second for more rows. The limit of
    // 40 turns keeps a round that never settles from hanging the test.
    for (int second = 0; second < 40 && !game->isSettled(); ++second) {
        while (tapRight()) advance(0.35);
        advance(1.0);
    }
    EXPECT_TRUE(game->isSettled());
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 2) << "the table cleared, then the settling";
    for (engine::Node* lit : testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "litStar"; }))
        EXPECT_TRUE(lit->isVisible());
}

TEST_F(StarsTest, TheSecondStarComesAtItsRowCountWhereTheSumWouldJumpIt) {
    writeRound(2, {2, 2, 2, 1, 1, 1, 1, 1, 1, 0}, {1});  // 12 rows: 8.5 percent a row
    begin();
    toFirstWave();
    std::vector<int> scores;
    for (int second = 0; second < 40 && scores.size() < 8; ++second) {
        // The size is tested before the tap, so no ninth row is cleared once eight scores are
        // noted, and the star checks below see the state after the eighth.
        while (scores.size() < 8 && tapRight()) {
            advance(0.35);
            scores.push_back(game->getScore());
        }
        advance(1.0);
    }
    // The score moves in steps and not with the sum. Four rows make 4 x 8.5 = 34 percent and bring
    // 60, and eight rows make 68 percent and bring 80, so two stars are lit and the third is not.
    EXPECT_EQ(scores, (std::vector<int>{0, 0, 0, 60, 60, 60, 60, 80}));
    auto lit = testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "litStar"; });
    ASSERT_EQ(lit.size(), 3u);
    EXPECT_TRUE(lit[0]->isVisible());
    EXPECT_TRUE(lit[1]->isVisible());
    EXPECT_FALSE(lit[2]->isVisible());
}

TEST_F(StarsTest, FifteenIdleSecondsAfterTheCountdownSettle) {
    writeRound(2, std::vector<int>(12, 1), {1});
    begin();
    toFirstWave();
    for (int second = 0; second < 40 && game->getCountdown() > 0; ++second) {
        while (tapRight()) advance(0.35);
        advance(1.0);
    }
    ASSERT_EQ(game->getCountdown(), 0);
    while (tapRight()) advance(0.35);
    // The loop above moves in steps of a second or more, so the countdown may have reached 0
    // slightly earlier than the test notices. Waiting 13.9 seconds leaves room for that, and the
    // further 1.2 take the total to 15.1, past the limit.
    advance(13.9);
    EXPECT_FALSE(game->isSettled()) << "twelve entries: the table is never cleared after the last";
    advance(1.2);
    EXPECT_TRUE(game->isSettled());
}

TEST_F(StarsTest, ARoundFileThatCannotBePlayedEndsThePlayWithALogLine) {
    // Five kinds are refused, while four are still played in the label test.
    writeRound(5, std::vector<int>(10, 1), {1});
    begin();
    step(2);
    EXPECT_TRUE(game->isEndingForDataFault());
    EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
}

// A month package with one file removed or one picture shrunk to 1 x 1: the table, the blocks a
// finger taps, the question pictures and the labels are checked before the round starts.
using StarsDamaged = WithDamagedContent<StarsTest>;

TEST_F(StarsDamaged, APictureTheRoundShowsEndsThePlayAtOnce) {
    // Each case pairs one damage with the words the log must give. A shrunk picture is reported
    // with its size and the least size for its use: 1065 x 1090 for the table, 40 x 40 for a block
    // and 16 x 16 for a label.
    for (const DamageCase& c : {DamageCase{Damage::Removed, "May/StarsEliminate/picture/g12_p1_table.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/StarsEliminate/picture/g12_p1_table.png", "is 1 x 1, smaller than the 1065 x 1090"},
                                DamageCase{Damage::Removed, "May/StarsEliminate/picture/g12_p1_block_3.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/StarsEliminate/picture/g12_p1_block_1.png", "is 1 x 1, smaller than the 40 x 40"},
                                DamageCase{Damage::Removed, "May/StarsEliminate/picture/g12_question_moon.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/StarsEliminate/picture/g12_label_star.png", "is 1 x 1, smaller than the 16 x 16"}}) {
        SCOPED_TRACE(describe(c));
        // The damage has to be done before begin(), because the pictures are checked while the
        // round loads.
        damage(c);
        begin();
        EXPECT_TRUE(game->isEndingForDataFault());
        // The log line must name the file in quotes directly before the reason, so a fault about
        // another picture does not pass.
        EXPECT_TRUE(logContains(std::string("\"") + c.file + "\" " + c.says));
        step(2);
        game->removeFromParent();
    }
}

}  // namespace
