/*
 * Plays the sharing and sorting game in a running scene, with swipes for the child's finger and
 * stepped time for the clock. A play opens for about six seconds, then deals a round's items; the
 * drop that puts the last item on a board judges the round, locks touches and leads to the next
 * round or the end. Items are dealt anew for each round, so a test fetches them again after
 * waiting for it. Broken questions and pictures are set up before the start and must end the play,
 * or skip the teaching round, with a logged reason.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "../PickingFrame/DecemberGameTest.h"
#include "StarLayer1.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/picking/G17Distribute/G17Layer.h"

namespace {

using engine::Vec2;
using testsupport::worldPointOf;

// The scene holds the game and the fixture keeps a bare pointer to it. The helpers use that
// pointer unchecked, so start() has to come first in every test.
class G17LayerTest : public DecemberGameTest {
protected:
    G17Layer* start(std::map<std::string, std::string> data) {
        // Loops over cases call start() repeatedly; taking the former game out first keeps one
        // game at a time under the touches. Items and boards fetched from the former game are
        // stale from here on.
        if (game) game->removeFromParent();
        game = G17Layer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game);
        game->loadInfoStartGame(data);
        return game;
    }
    bool untilTouchable() {
        // Asking for items as well as for the open lock lets callers index getItems() right away.
        // After 20 seconds it gives up and returns false, hence the ASSERT around it.
        return runUntil([this] { return !game->isTouchLocked() && !game->getItems().empty(); }, 20.0);
    }
    /// Drags an item from where it lies to a world point.
    void drag(engine::ui::Button* item, const Vec2& to) { swipe(worldPointOf(item), to, 6); }
    // Both points are read at the moment of the drag, so this works for an item in the pool as
    // well as for one already on a board.
    void toBoard(engine::ui::Button* item, int j) { drag(item, worldPointOf(game->getBoard(j))); }
    std::vector<engine::ui::Button*> itemsNamed(const std::string& name) const {
        std::vector<engine::ui::Button*> out;
        for (engine::ui::Button* item : game->getItems())
            if (item->getName() == name) out.push_back(item);
        return out;
    }
    /// Each item on at most one board, and the placed count is the lists' sum.
    void expectConsistent() const {
        // An insert that reports false means the item was met before, on another board or twice on
        // the same one.
        std::set<engine::ui::Button*> seen;
        std::size_t sum = 0;
        // All three lists are read even in a game of two boards, so getBoardItems(2) must answer
        // there although getBoard(2) is null.
        for (int j = 0; j < 3; ++j) {
            sum += game->getBoardItems(j).size();
            for (engine::ui::Button* item : game->getBoardItems(j)) EXPECT_TRUE(seen.insert(item).second);
        }
        EXPECT_EQ(static_cast<std::size_t>(game->getPlacedCount()), sum);
    }
    std::string animationOfNpc(int position) const {
        // A character's tag is 500 plus its entry in the drawn order, so the position is looked up
        // there first. A missing character or an idle track gives "", which fails the comparison
        // instead of crashing.
        auto* npc = dynamic_cast<engine::SkeletonAnimation*>(
            game->getFrameLayer()->getChildByTag(500 + game->getNpcOrder()[position]));
        auto entry = npc ? npc->getCurrent(0) : nullptr;
        return entry ? entry->animationName() : "";
    }

    G17Layer* game = nullptr;
};

TEST_F(G17LayerTest, SharingRoundLaysOutBoardsPoolAndCharacters) {
    // The arguments of stage() are the play type, the question, the number of rounds and whether a
    // teaching round comes first.
    start(stage(1, "1", 3, false));
    EXPECT_EQ(game->getBoardCount(), 2);
    // 5.9 and then 6.1 seconds bracket the end of the opening: too early a round fails the first
    // check, too late a one the second.
    advance(5.9);
    EXPECT_EQ(game->getRoundIndex(), 0);
    advance(0.2);
    ASSERT_EQ(game->getRoundIndex(), 1);
    EXPECT_FALSE(game->isTouchLocked());
    // December's question "1": two boards, round 1 four items of kind 1.
    ASSERT_EQ(game->getItems().size(), 4u);
    // Four items are 250 apart, at x 137, 387, 637 and 887, all on the single pool row.
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(game->getItems()[k]->getPositionX(), 12.f + 1000.f * (k + 0.5f) / 4);
        EXPECT_FLOAT_EQ(game->getItems()[k]->getPositionY(), 80.f);
        EXPECT_EQ(game->getItems()[k]->getName(), "item");
    }
    EXPECT_EQ(game->getBoard(0)->getPosition(), Vec2(211, 277));
    EXPECT_EQ(game->getBoard(1)->getPosition(), Vec2(813, 277));
    EXPECT_EQ(game->getBoard(2), nullptr);
    ASSERT_EQ(game->getNpcOrder().size(), 2u);
    EXPECT_NE(game->getNpcOrder()[0], game->getNpcOrder()[1]);
}

TEST_F(G17LayerTest, EqualSharesAreRightAndUnequalOnesWrongWithAPhoto) {
    start(stage(1, "1", 3, false));
    ASSERT_TRUE(untilTouchable());
    const auto items = game->getItems();
    toBoard(items[0], 0);
    toBoard(items[1], 1);
    toBoard(items[2], 0);
    EXPECT_EQ(game->getPlacedCount(), 3);
    // Board 0 is centred at x 211 and two items lie 60 apart, so the second one sits at 211 + 30.
    EXPECT_EQ(game->getBoardItems(0)[1]->getPosition(), Vec2(241, 277)) << "two items side by side";
    // The fourth drop leaves the pool empty and judges at once: lock, score and animation are
    // checked with no time passed in between.
    toBoard(items[3], 1);
    EXPECT_TRUE(game->isTouchLocked());
    // A right round of three adds 20 to the 40 that stand after a wrong first round; three right
    // ones make 100.
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_EQ(animationOfNpc(0), "happy");
    EXPECT_EQ(plays("g17_sound_chosen.mp3"), 4) << "the judging drop still sounds";

    ASSERT_TRUE(runUntil([&] { return game->getRoundIndex() == 2 && !game->isTouchLocked(); }, 10.0));
    const auto six = game->getItems();
    ASSERT_EQ(six.size(), 6u);
    // Five against one is unfair, but nothing is judged until the sixth item is down.
    for (int k = 0; k < 5; ++k) toBoard(six[k], 0);
    // The drawing renderer must be in place before the judging drop, since that drop starts the
    // way to the photo.
    engine::Director::getInstance()->setFrameRenderer(std::make_shared<engine::SoftwareRenderer>());
    toBoard(six[5], 1);
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_EQ(animationOfNpc(1), "cry");
    // The star bar moves on with each scored round, right or wrong, while the score stays at 60.
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 2);
    // The photo comes between 0.2 and 0.4 seconds after the wrong drop, and it is filed under the
    // round's number.
    advance(0.2);
    EXPECT_FALSE(screenshotSaved(2));
    advance(0.2);
    EXPECT_TRUE(screenshotSaved(2));
}

TEST_F(G17LayerTest, DragsKeepEveryItemOnOneBoardAtMost) {
    start(stage(1, "1", 3, false));
    ASSERT_TRUE(untilTouchable());
    const auto items = game->getItems();
    toBoard(items[0], 0);
    toBoard(items[1], 0);
    expectConsistent();
    // Taken off and dropped on the same board: it goes to the end of that board's list.
    toBoard(items[0], 0);
    EXPECT_EQ(game->getBoardItems(0), (std::vector<engine::ui::Button*>{items[1], items[0]}));
    // A tap on a board item puts it back where it was.
    tap(worldPointOf(items[1]));
    expectConsistent();
    EXPECT_EQ(game->getPlacedCount(), 2);
    // Dropped between the boards: back to the pool row at the x of the release.
    const Vec2 a = worldPointOf(game->getBoard(0)), b = worldPointOf(game->getBoard(1));
    // The midpoint of two boards at 211 and 813 is x 512 in the frame, clear of both plates; the
    // release keeps that x and gives up its y for the pool row's.
    const Vec2 between((a.x + b.x) / 2, (a.y + b.y) / 2);
    drag(items[0], between);
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 80.f);
    EXPECT_NEAR(items[0]->getPositionX(), 512.f, 0.5f);
    expectConsistent();
    EXPECT_EQ(game->getPlacedCount(), 1);
    // The highlight follows the finger.
    touchBegin(2, worldPointOf(items[2]));
    touchMove(2, worldPointOf(game->getBoard(1)));
    // The child is looked up under exactly this spelling; another one finds no node to ask.
    EXPECT_TRUE(game->getBoard(1)->getChildByName("hightlight")->isVisible());
    EXPECT_FALSE(game->getBoard(0)->getChildByName("hightlight")->isVisible());
    touchEnd(2, worldPointOf(game->getBoard(1)));
    EXPECT_FALSE(game->getBoard(1)->getChildByName("hightlight")->isVisible());
    expectConsistent();
}

TEST_F(G17LayerTest, TwoGroupsLieInTwoRowsAndAreJudgedByBoth) {
    start(stage(1, "2", 3, false));
    ASSERT_TRUE(untilTouchable());
    // Round 1 of question "2": two of kind 1 and four of kind 2.
    const auto items = game->getItems();
    // Items are dealt group after group: 0 and 1 are of kind 1 on the lower row, 2 to 5 of kind 2
    // on the upper one.
    ASSERT_EQ(items.size(), 6u);
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), 40.f);
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), 120.f);
    EXPECT_EQ(game->getGroupKinds(), (std::array<int, 2>{1, 2}));
    // Dropped away from the boards, an item of the upper row lands on the one pool row.
    drag(items[2], game->getFrameLayer()->convertToWorldSpace(Vec2(512.f, 180.f)));
    EXPECT_FLOAT_EQ(items[2]->getPositionY(), 80.f);
    EXPECT_EQ(game->getPlacedCount(), 0);
    // Both boards hold both groups, but 3 + 1 and 1 + 1 is no fair share.
    toBoard(items[0], 0);
    toBoard(items[1], 1);
    // Kind 1 is split one and one, kind 2 three and one: the first group alone would pass, so the
    // verdict has to come from the second.
    for (int k : {2, 3, 4}) toBoard(items[k], 0);
    toBoard(items[5], 1);
    EXPECT_EQ(game->getScore(), 40);
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 1);
}

TEST_F(G17LayerTest, TeachingRoundShowsOtherPicturesAndCountsForNothing) {
    // The teaching pictures are drawn at random, so one start could pass by luck; eight make a
    // wrong draw likely to show. Clearing the recorder each time leaves the sound count below to
    // the last game alone.
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE(attempt);
        recorder->clear();
        start(stage(1, "2", 3, true));
        ASSERT_TRUE(untilTouchable());
        const std::array<int, 2> kinds = game->getGroupKinds();
        EXPECT_NE(kinds[0], 1);
        EXPECT_NE(kinds[1], 2);
        EXPECT_NE(kinds[0], kinds[1]) << "two groups show two different pictures";
        // Just the pictures change: the group sizes stay those of the file's round 1.
        EXPECT_EQ(game->getGroupCounts(), (std::array<int, 2>{2, 4}));
    }
    // A wrong teaching round: no star, no photo, and round 1 follows with the file's pictures.
    engine::Director::getInstance()->setFrameRenderer(std::make_shared<engine::SoftwareRenderer>());
    // Everything on board 0 gives 2 + 4 against nothing, a sure wrong answer.
    for (engine::ui::Button* item : game->getItems()) toBoard(item, 0);
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 0);
    EXPECT_EQ(plays("voice_gai_teach.mp3"), 1);
    // A scored wrong round has its photo within 0.4 seconds, so a full second without one shows
    // that none is coming.
    advance(1.0);
    EXPECT_FALSE(screenshotSaved(1));
    ASSERT_TRUE(runUntil([&] { return game->getRoundIndex() == 1 && !game->isTouchLocked(); }, 10.0));
    EXPECT_FALSE(game->isTeach());
    EXPECT_EQ(game->getGroupKinds(), (std::array<int, 2>{1, 2}));
}

TEST_F(G17LayerTest, SortingRoundsSpeakBeforeItemsMayMove) {
    start(stage(2, "1", 3, false));
    advance(6.1);
    ASSERT_EQ(game->getRoundIndex(), 1);
    const auto items = game->getItems();
    ASSERT_EQ(items.size(), 4u);
    // The variant is drawn anew for each play, so the expected names are worked out from it: codes
    // 11, 12, 21, 22 read A, A, B, B by tens and A, B, A, B by units.
    const int v = game->getLabelVariant();
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 4);
    // Four items keep the order 11, 12, 21, 22; odd variants sort by the tens digit.
    const std::vector<std::string> names = v % 2 ? std::vector<std::string>{"itemA", "itemA", "itemB", "itemB"}
                                                 : std::vector<std::string>{"itemA", "itemB", "itemA", "itemB"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(items[k]->getName(), names[k]);
    EXPECT_TRUE(game->isTouchLocked());
    drag(items[0], worldPointOf(game->getBoard(1)));
    EXPECT_EQ(game->getPlacedCount(), 0) << "touches wait for the question";
    // Still locked after these 5 seconds and open 1.1 seconds later: the two checks bracket the
    // end of the spoken question.
    advance(5.0);
    EXPECT_TRUE(game->isTouchLocked());
    advance(1.1);
    EXPECT_FALSE(game->isTouchLocked());
    EXPECT_EQ(plays("g17_voice_question_1.mp3"), 1);
    EXPECT_EQ(plays("g17_voice_2_" + std::to_string(v) + "_2.mp3"), 1);
    // itemsNamed() returns a list of its own, so the drops cannot disturb the loop. A belongs on
    // board 0 and B on board 1.
    for (auto* item : itemsNamed("itemA")) toBoard(item, 0);
    for (auto* item : itemsNamed("itemB")) toBoard(item, 1);
    EXPECT_EQ(game->getScore(), 60);
}

TEST_F(G17LayerTest, ThreeKindsRoundsUseTheSetOrderAndEndAfterTheLast) {
    start(stage(3, "1", 3, false));
    std::vector<int> order = game->getSetOrder();
    // The order is shuffled per play; sorting a copy checks that each set comes once. Each round
    // takes one entry, which is why four rounds are refused as a data fault.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));
    advance(6.1);
    advance(10.8);
    EXPECT_TRUE(game->isTouchLocked()) << "round 1 waits 6 s before its question";
    ASSERT_TRUE(untilTouchable());
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(runUntil([&] { return game->getRoundIndex() == round && !game->isTouchLocked(); }, 20.0));
        ASSERT_EQ(game->getItems().size(), 6u);
        EXPECT_EQ(itemsNamed("itemA").size(), 3u);
        // Round 2 wrong: one item of each kind swapped.
        auto a = itemsNamed("itemA"), b = itemsNamed("itemB");
        // After the swap board 0 holds two A and one B, and board 1 the reverse, so names decide
        // here: both boards still hold three items.
        if (round == 2) std::swap(a[0], b[0]);
        for (auto* item : a) toBoard(item, 0);
        for (auto* item : b) toBoard(item, 1);
        EXPECT_EQ(game->getBoardItems(0)[3 - 1]->getPositionY(), 277.f) << "three on a board make one row";
    }
    // The results come about 3 seconds after the last judging drop, checked just before and just
    // after.
    advance(2.9);
    EXPECT_FALSE(game->isFinished());
    advance(0.2);
    EXPECT_TRUE(game->isFinished());
    // Rounds 1 and 3 are right and round 2 is wrong: 40 + 20 + 20, still a win.
    EXPECT_EQ(Global::getInstance()->gameScore, 80);
    EXPECT_EQ(plays("sound_win.mp3"), 1);
}

TEST_F(G17LayerTest, ARoundOfNoItemsIsJudgedAtOnce) {
    // The file must be written before the start that reads it. "2_1:0_2:2" means two boards, a
    // first round of no items and a second of two.
    writeOwn("December/G17Distribute/type_1.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             "<key>1</key><string>2_1:0_2:2</string></dict></plist>\n");
    start(stage(1, "1", 2, false));
    // With nothing to drag no drop can start the judging, so the round has to judge itself as it
    // begins or the play would stay there for good.
    advance(6.1);
    EXPECT_EQ(game->getRoundIndex(), 1);
    EXPECT_EQ(game->getScore(), 60) << "no items: every board holds none, a fair share";
    EXPECT_TRUE(game->isTouchLocked());
    ASSERT_TRUE(runUntil([&] { return game->getRoundIndex() == 2; }, 5.0));
    EXPECT_EQ(game->getItems().size(), 2u);
}

TEST_F(G17LayerTest, DataFaultsEndThePlayWithTheScoreSoFar) {
    const struct {
        const char* name;
        std::map<std::string, std::string> stage;
        const char* logged;
    } cases[] = {
        {"play type 4", stage(4, "1", 3, false), "play type \"GTpIdx\" 4 is not 1, 2 or 3"},
        {"play type 0 from a missing key", {{"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}},
         "play type \"GTpIdx\" 0"},
        {"level 3 of sharing", stage(1, "3", 3, false), "no judge for \"GQuestIdx\" \"3\""},
        {"no question", stage(1, "", 3, false), "no judge for \"GQuestIdx\" \"\""},
        {"too few rounds", stage(1, "1", 4, false), "holds 3 rounds for 4"},
        {"past the set order", stage(3, "1", 4, false), "three item sets for \"StageNum\" 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Log and sounds are cleared per case, so the counts of exactly one below belong to this
        // start alone.
        clearLog();
        recorder->clear();
        start(c.stage);
        // These faults are found while the stage is loaded: the game is finished when start()
        // returns, with no time stepped.
        EXPECT_TRUE(game->isFinished());
        EXPECT_EQ(logCount(c.logged), 1u);
        EXPECT_EQ(logCount("data fault"), 1u);
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
        EXPECT_EQ(plays("sound_fail.mp3"), 0);
        // Seven seconds reach past the opening, where round 1 would have begun.
        advance(7.0);
        EXPECT_EQ(game->getRoundIndex(), 0) << "no round starts after a fault";
    }
}

// The plates take the drops and the items are dragged: one of them damaged (1 x 1 shows nothing
// a finger can find) ends the play at the round that needs it.
TEST_F(G17LayerTest, ADamagedPlateOrItemEndsThePlay) {
    const DamagedFile cases[] = {
        {"plate of 1 x 1", "December/G17Distribute/g17_p1_board_1.png", true,
         "\"December/G17Distribute/g17_p1_board_1.png\" is 1 x 1, smaller than the 44 x 44 it is used at"},
        {"plate that is no picture", "December/G17Distribute/g17_p1_board_1.png", false,
         "\"December/G17Distribute/g17_p1_board_1.png\" does not read as a picture"},
        {"round 1's item of 1 x 1", "December/G17Distribute/g17_p1_item_1_1.png", true,
         "\"December/G17Distribute/g17_p1_item_1_1.png\" is 1 x 1, smaller than the 67 x 67 it is used at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        recorder->clear();
        damageFile(c.file, c.onePixel);
        start(stage(1, "1", 3, false));
        // Unlike a bad question, a bad picture is met when round 1 needs it, so the opening has to
        // pass first.
        advance(6.1);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        advance(7.0);
        EXPECT_EQ(game->getRoundIndex(), 1) << "no round after the fault";
        EXPECT_EQ(plays("sound_win.mp3") + plays("sound_fail.mp3"), 0) << "no results";
        // The file is mended before the next case; a plate left damaged would end the play before
        // the item's own fault could show.
        mendFile(c.file);
    }
}

// Every picture the teaching round may draw in place of the file's (kinds 2 to 6) damaged: the
// teaching round gives way to the scored rounds, which show kind 1 only.
TEST_F(G17LayerTest, ADamagedTeachingPictureGivesWayToTheScoredRounds) {
    writeOwn("December/G17Distribute/type_1.plist",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
             "<key>1</key><string>2_1:2_1:2_1:2</string></dict></plist>\n");
    // Kind 1, which all three rounds of the file use, is left whole, so the scored rounds can be
    // dealt while each possible teaching picture fails.
    for (int kind = 2; kind <= 6; ++kind)
        damageFile("December/G17Distribute/g17_p1_item_1_" + std::to_string(kind) + ".png", true);
    start(stage(1, "1", 3, true));
    ASSERT_TRUE(untilTouchable());
    EXPECT_FALSE(game->isTeach());
    EXPECT_EQ(game->getRoundIndex(), 1);
    EXPECT_FALSE(game->isEndingForDataFault());
    EXPECT_TRUE(logContains("the teaching round is passed over"));
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(runUntil([&] { return game->getRoundIndex() == round && !game->isTouchLocked(); }, 10.0));
        const auto items = game->getItems();
        ASSERT_EQ(items.size(), 2u);
        toBoard(items[0], 0);
        toBoard(items[1], 1);
    }
    ASSERT_TRUE(runUntil([&] { return game->isFinished(); }, 5.0));
    // Three right rounds give 40 + 3 * 20; the skipped teaching round costs nothing.
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
}

}  // namespace
