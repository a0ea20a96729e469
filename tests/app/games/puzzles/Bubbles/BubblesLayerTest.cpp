/*
 * Plays whole bubble rounds through the real layer, with simulated time and touches, and reads the
 * outcome from the layer's getters, the count of sound effects, the log and the global score. A
 * test may first write its own round file, then begin() starts the game, throughIntro() passes the
 * story and the pairs, and tapRight() clears rows as the waves come. Time moves only through step
 * and advance, so the waits are chosen to fall just before or just after an event. Tests that
 * start several games in a row remove each one before the next begins.
 */
#include <set>
#include <string>
#include <vector>

#include "../../DemoGameTest.h"
#include "../DamagedContent.h"
#include "../BlockRows/BlockLooks.h"
#include "../BlockRows/TeachingBlock.h"
#include "engine/FileUtils.h"
#include "games/puzzles/Bubbles/BubblesLayer.h"
#include "games/puzzles/Bubbles/ButtonShape.h"
#include "support/TestFiles.h"

namespace {

// May's bubble row: four animal pairs. Round 1_1 (GQuestIdx 1): two kinds, a wave every 5 s over
// 50 s, one row a wave. Round 1_2 (GQuestIdx 2): three kinds, every 3 s over 30 s, two rows a
// wave. Fixture rounds are written beside them in the temporary folder, which comes first.
class BubblesTest : public DemoGameTest<BubblesLayer> {
protected:
    BubblesTest() : DemoGameTest("May") {}

    // GTpIdx and GQuestIdx choose the round; Teach set to "1" asks for the guided first wave. The
    // single step lets the game run its first frame before the test looks at it.
    BubblesLayer* begin(const std::string& questIdx, const std::string& teach, const std::string& playType = "1") {
        game = BubblesLayer::create();
        runningScene()->addChild(game, 10);
        data = {{"GTpIdx", playType}, {"GQuestIdx", questIdx}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", teach}};
        game->loadInfoStartGame(data);
        step(1);
        return game;
    }

    /// A round file 1_<number> with `pairs` pairs and these rows per wave.
    void writeRound(int number, int pairs, const std::vector<int>& rows) {
        auto list = [](const char* key, const std::vector<std::string>& values) {
            std::string out = std::string("<key>") + key + "</key><array>";
            for (const std::string& v : values) out += "<string>" + v + "</string>";
            return out + "</array>";
        };
        const char* animals[] = {"cat", "dog", "duck", "fish"};
        std::vector<std::string> appear, left, right, voice;
        for (int n : rows) appear.push_back(std::to_string(n));
        // With more than four pairs the animals repeat, so a fifth pair shows the cat again. Both
        // voice lists get the same files, which is why one animal's voice can count for the
        // question and for its answer.
        for (int k = 0; k < pairs; ++k) {
            left.push_back(std::string("g33_") + animals[k % 4] + ".png");
            right.push_back(std::string("g33_word_") + animals[k % 4] + ".png");
            voice.push_back(std::string("g33_voice_") + animals[k % 4] + ".mp3");
        }
        ASSERT_TRUE(testsupport::writeFile(
            tempDir() + "May/Bubbles/list/1_" + std::to_string(number) + ".plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + list("appearNum", appear) + list("leftName", left) +
                list("rightName", right) + list("leftMusic", voice) + list("rightMusic", voice) +
                list("answer", {"1"}) + "</dict></plist>"));
    }

    /// The story, the pair introduction paged through with the skip button, and the first
    /// wave's rows resting.
    void throughIntro(int pairs = 4) {
        // The story takes about 5 s and the teaching voice 2 s more, so 7.1 s lands just inside
        // the pair introduction.
        advance(7.1);
        ASSERT_TRUE(game->isIntroShown());
        for (int k = 0; k < pairs; ++k) {
            ASSERT_TRUE(tapWidget("skipButton")) << k;
            step(1);
        }
        advance(1.0 + 1.0);
    }

    // Taps the answering block of the lowest-numbered row that has one ready for touch, and
    // returns false when no row offers any. It moves no time itself: callers advance about 0.35 s
    // afterwards so that the row can clear before the next look.
    bool tapRight() {
        for (int row = 0; row < game->getRowsStanding(); ++row) {
            RowBlock* block = game->rightBlockOfRow(row);
            if (block && block->isTouchEnabled()) {
                tap(testsupport::worldPointOf(block));
                return true;
            }
        }
        return false;
    }
};

TEST_F(BubblesTest, TheStoryThenThePairsThenTheBoard) {
    begin("1", "0");
    ASSERT_NE(testsupport::findByName(game, "storyNpc"), nullptr);
    EXPECT_TRUE(testsupport::findByName(game, "storyNpc")->isVisible());
    EXPECT_EQ(effectCount("Bubbles/music/g33_voice_story_1.mp3"), 1);
    // 5.05 s is just past the end of the story, when the teller hides and the teaching voice
    // starts.
    advance(5.05);
    EXPECT_FALSE(testsupport::findByName(game, "storyNpc")->isVisible());
    EXPECT_EQ(effectCount("Bubbles/music/g33_voice_teach_1.mp3"), 1);
    advance(2.05);
    EXPECT_TRUE(game->isIntroShown());
    const std::vector<int>& drawn = game->getDrawnPairs();
    ASSERT_EQ(drawn.size(), 3u);
    // A set drops repeats, so a size of 3 proves that no pair was drawn twice.
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 3u) << "three different pairs";
    for (int pair : drawn) EXPECT_TRUE(pair >= 0 && pair < 4);
    EXPECT_EQ(effectCount("Bubbles/music/g33_voice_cat.mp3"), 1) << "the first pair's voice";
    advance(2.9);
    EXPECT_EQ(effectCount("Bubbles/music/g33_voice_cat.mp3"), 2) << "again with the answer picture";
    // The board is not built while pairs are still being introduced.
    EXPECT_EQ(game->getTable(), nullptr);
}

TEST_F(BubblesTest, FivePairsTakeFiveSkipTapsAndOnlyTheDrawnPairsAreAsked) {
    // Written as 1_1, this round takes the place of May's own, because the temporary folder is
    // searched first.
    writeRound(1, 5, std::vector<int>(10, 1));
    begin("1", "0");
    advance(7.1);
    for (int k = 0; k < 4; ++k) {
        ASSERT_TRUE(tapWidget("skipButton"));
        step(1);
        EXPECT_EQ(game->getIntroIndex(), k + 1);
        EXPECT_EQ(game->getTable(), nullptr) << "no board before the last pair";
    }
    ASSERT_TRUE(tapWidget("skipButton"));
    step(2);
    EXPECT_NE(game->getTable(), nullptr);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    // Copied rather than held by reference, so the comparison at the end sets the earlier draw
    // against the later one and not a list against itself.
    const std::vector<int> drawn = game->getDrawnPairs();
    ASSERT_EQ(drawn.size(), 3u);
    for (int wave = 0; wave < 4; ++wave) {
        // One wave interval of this round, so every pass meets a new wave and perhaps a new
        // question.
        advance(5.0);
        const int asked = game->getAskedKind();
        ASSERT_TRUE(asked == 1 || asked == 2) << "two kinds with GQuestIdx 1";
        tapRight();
        advance(0.4);
    }
    EXPECT_EQ(game->getDrawnPairs(), drawn) << "the pairs stay for the whole round";
}

TEST_F(BubblesTest, TheLabelsFollowTheQuestion) {
    struct Case { const char* questIdx; std::set<int> unlabelled; };
    for (const Case& c : {Case{"1", {2, 4}}, Case{"2", {4}}, Case{"3", {4}}}) {
        // Only the GQuestIdx 3 case reads this file; the other two play May's own rounds.
        writeRound(3, 4, std::vector<int>(10, 1));
        begin(c.questIdx, "0");
        throughIntro();
        // Without blocks the loop below would pass having checked nothing.
        ASSERT_FALSE(game->getBlocks().empty()) << c.questIdx;
        for (RowBlock* block : game->getBlocks()) {
            // Blocks are named "block" plus their picture number, so dropping five characters
            // leaves the number: "block3" gives 3. A picture counts as labelled when it answers
            // any of the three kinds.
            const int picture = std::stoi(block->getName().substr(5));
            bool labelled = false;
            for (int k = 1; k <= 3; ++k) labelled = labelled || block->answers(k);
            EXPECT_EQ(labelled, c.unlabelled.count(picture) == 0) << "GQuestIdx " << c.questIdx << " block " << picture;
        }
        game->removeFromParent();
    }
}

TEST_F(BubblesTest, TheThirdSixthAndTenthRowsLightTheStars) {
    begin("2", "0");
    throughIntro();
    std::vector<int> scores;
    // The limit of 40 passes ends the test even if rows stop clearing, and the comparison of
    // scores then reports it.
    for (int second = 0; second < 40 && scores.size() < 11; ++second) {
        while (scores.size() < 11 && tapRight()) {
            advance(0.35);
            scores.push_back(game->getScore());
        }
        advance(1.0);
    }
    // The steps follow the ten waves and not the twenty rows they drop: 3 of 10 is 30.6 on the bar
    // of 102, 6 of 10 is 61.2 and 10 of 10 is 102. An eleventh row leaves the score at 100.
    EXPECT_EQ(scores, (std::vector<int>{0, 0, 60, 60, 60, 80, 80, 80, 80, 100, 100}));
    EXPECT_EQ(effectCount("Bubbles/music/g34_broken.mp3"), 11);
}

TEST_F(BubblesTest, NineClearedRowsSettleWithEighty) {
    // Ten waves, the last one without a row: clearing everything that falls gives 9 of 10, or 91.8
    // on the bar, which stays in the 80 step.
    writeRound(2, 4, {1, 1, 1, 1, 1, 1, 1, 1, 1, 0});
    begin("2", "0");
    throughIntro();
    for (int second = 0; second < 60 && !game->isSettled(); ++second) {
        while (tapRight()) advance(0.35);
        advance(1.0);
    }
    EXPECT_TRUE(game->isSettled()) << "the table cleared after the last wave";
    EXPECT_EQ(Global::getInstance()->gameScore, 80);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 1);
}

TEST_F(BubblesTest, AnOverflowCoversTheTableTakesTheScreenshotAndSettlesSevenSecondsLater) {
    begin("2", "0");
    throughIntro();
    ASSERT_TRUE(runUntil([this] { return game->isLostRound(); }, 12.0));
    EXPECT_FALSE(game->acceptsTaps());
    // Six full rows of four blocks are on the table when the round is lost.
    EXPECT_EQ(game->getBlocks().size(), 24u);
    advance(1.1);
    int covered = 0;
    // A cover is added as a child of its block, so a block with any child counts as covered.
    for (RowBlock* block : game->getBlocks()) covered += block->getChildrenCount() > 0 ? 1 : 0;
    EXPECT_EQ(covered, 24);
    EXPECT_NE(testsupport::findByName(game, "overflowCry"), nullptr);
    // 1.1 + 5.8 = 6.9 s after the loss the round is still open; the next 0.2 s takes it past
    // seven.
    advance(5.8);
    EXPECT_FALSE(game->isSettled());
    advance(0.2);
    EXPECT_TRUE(game->isSettled());
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_fail.mp3"), 1);
}

// The round lasts 50 s. Without teaching, the 2 s at the end of throughIntro and the 5 s here
// leave 43. With teaching, the countdown stops at 47 until the right block is tapped, then runs
// on: 1.05 s later it shows 46.
TEST_F(BubblesTest, TheTeachingWaveHoldsTheCountdownOnlyWhenAsked) {
    struct Case { const char* teach; int countdown; };
    for (Case c : {Case{"1", 47}, Case{"0", 43}}) {
        begin("1", c.teach);
        throughIntro();
        advance(5.0);
        EXPECT_EQ(game->getCountdown(), c.countdown) << "Teach " << c.teach;
        EXPECT_EQ(game->getTeachHand() != nullptr, std::string(c.teach) == "1");
        if (std::string(c.teach) == "1") {
            ASSERT_TRUE(tapRight());
            EXPECT_EQ(game->getTeachHand(), nullptr);
            advance(1.05);
            EXPECT_EQ(game->getCountdown(), 46);
        }
        game->removeFromParent();
    }
}

// The block to tap carries a label coloured as its animal's card; no block looks like a card.
TEST_F(BubblesTest, TheRightBlockLooksLikeTheCardAndTheOthersDoNot) {
    std::vector<std::string> blocks;
    for (int k = 1; k <= 4; ++k) blocks.push_back("May/Bubbles/picture/g33_p1_block_" + std::to_string(k) + ".png");
    // Both of May's own rounds are checked. The helper returns the offending looks, so a failure
    // prints them.
    for (const std::string round : {"1_1", "1_2"})
        EXPECT_EQ(blocklooks::misleadingLooks("May/Bubbles/list/" + round + ".plist", "May/Bubbles/picture/", blocks),
                  std::vector<std::string>{});
}

TEST_F(BubblesTest, TheTeachingHandPointsAtABlockThatAnswers) {
    begin("1", "1");
    throughIntro();
    advance(5.0);
    // The helper is a free function and cannot reach the fixture's protected advance, hence the
    // lambda.
    expectHandOnTheAnsweringBlock(game, [this](double seconds) { advance(seconds); });
}

TEST_F(BubblesTest, ATapOnAFallingBlockThatIsWrongSettlesItOnItsSlot) {
    begin("2", "0");
    throughIntro();
    advance(2.05);  // the second wave's rows are falling
    for (RowBlock* block : game->getBlocks()) {
        // A tag divided by 4 is the row. The first wave holds rows 0 and 1, so only rows from 2 up
        // are still falling; an answering block is passed over because tapping it would clear its
        // row.
        if (block->getTag() / 4 < 2 || block->answers(game->getAskedKind())) continue;
        // Turned on by hand so that the tap reaches the block in the middle of its fall.
        block->setTouchEnabled(true);
        tap(testsupport::worldPointOf(block));
        // The block must jump to its resting height at once, with no time advanced: row 2 rests at
        // 115 + 185 * 2 = 485.
        EXPECT_NEAR(block->getPositionY(), 115 + 185 * (block->getTag() / 4), 0.01f);
        break;
    }
    // A count of 1 also proves that the loop found a block to tap.
    EXPECT_EQ(effectCount("Bubbles/music/g35_shake.mp3"), 1);
}

TEST_F(BubblesTest, StageDataOrRoundsThatCannotBePlayedEndThePlayWithALogLine) {
    // Two pairs are too few for a bubble round, so GQuestIdx 3 fails on its file, while the other
    // three cases fail on keys out of range.
    writeRound(3, 2, std::vector<int>(10, 1));
    struct Case { const char* questIdx; const char* playType; };
    for (Case c : {Case{"4", "1"}, Case{"0", "1"}, Case{"1", "3"}, Case{"3", "1"}}) {
        // Emptied for each case, or the line logged by an earlier one would satisfy the check.
        clearLog();
        begin(c.questIdx, "0", c.playType);
        step(2);
        EXPECT_TRUE(game->isEndingForDataFault()) << c.questIdx << " " << c.playType;
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
        game->removeFromParent();
    }
}

// A month package with one file removed or one picture shrunk to 1 x 1: the table, the blocks a
// finger taps, the question pictures and the labels are checked before the round starts.
using BubblesDamaged = WithDamagedContent<BubblesTest>;

// The smallest size accepted depends on the picture's use: 40 x 40 for a block to tap, 16 x 16 for
// a label, 1020 x 1040 for the table.
TEST_F(BubblesDamaged, APictureTheRoundShowsEndsThePlayAtOnce) {
    for (const DamageCase& c : {DamageCase{Damage::Removed, "May/Bubbles/picture/g33_p1_block_1.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/Bubbles/picture/g33_p1_block_3.png", "is 1 x 1, smaller than the 40 x 40"},
                                DamageCase{Damage::Removed, "May/Bubbles/picture/g33_p1_table.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/Bubbles/picture/g33_p1_table.png", "is 1 x 1, smaller than the 1020 x 1040"},
                                DamageCase{Damage::Shrunk, "May/Bubbles/picture/g33_word_dog.png", "is 1 x 1, smaller than the 16 x 16"}}) {
        SCOPED_TRACE(describe(c));
        // Must come before begin: it also empties the texture cache, from which the game could
        // otherwise take the undamaged picture.
        damage(c);
        begin("1", "0");
        // Checked before any further step, since the fault has to be found at the start and not
        // when the picture is first shown.
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(std::string("\"") + c.file + "\" " + c.says));
        step(2);
        game->removeFromParent();
    }
}

}  // namespace
