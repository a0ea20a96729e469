/*
 * Checks the board arithmetic of the route games with fixed numbers, then the starting flags of
 * their two tile classes. Draws reach the functions as callables, so a test decides the values and
 * can count how often they are asked for. Only the test that builds tiles from a real picture runs
 * on the engine fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "support/Harness.h"
#include "games/routes/RouteTiles/DirectionShape.h"
#include "games/routes/RouteTiles/RouteLevel.h"
#include "games/routes/RouteTiles/SpriteShape.h"

namespace {

using routetiles::Cell;
using routetiles::Step;

TEST(RouteLevel, RankedDrawTakesTheFreeValueOfThatRank) {
    std::vector<int> taken = {1, 3};
    routetiles::appendRanked(taken, 5, 1);  // free 0 2 4: rank 1 is 2
    EXPECT_EQ(taken, (std::vector<int>{1, 3, 2}));
    routetiles::appendRanked(taken, 5, 7);  // free 0 4: rank 7 % 2 = 1 is 4
    EXPECT_EQ(taken.back(), 4);
    // The list is now 1, 3, 2, 4, so 0 is the last free value and rank 0 takes it. The call after
    // that finds all five taken and must leave the list as it is.
    routetiles::appendRanked(taken, 5, 0);
    routetiles::appendRanked(taken, 5, 9);  // nothing free
    EXPECT_EQ(taken.size(), 5u);
}

TEST(RouteLevel, RandomOrderHoldsEveryIndexOnceWithOneDrawEach) {
    for (long seed : {0L, 5L, 123456789L}) {
        unsigned long state = static_cast<unsigned long>(seed);
        int draws = 0;
        std::vector<int> order = routetiles::randomOrder(6, [&] {
            ++draws;
            // The mask keeps 31 bits, so the value stays non-negative when it is returned as a
            // long.
            state = (state * 1103515245u + 12345u) & 0x7fffffffu;
            return static_cast<long>(state);
        });
        // The last index costs a draw too, although no choice is left for it.
        EXPECT_EQ(draws, 6);
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2, 3, 4, 5}));
    }
    EXPECT_TRUE(routetiles::randomOrder(0, [] { return 1L; }).empty());
}

TEST(RouteLevel, LevelBankHoldsThreeDistinctNumbersInRange) {
    long draw = 0;
    // The draws are 19, 38 and 57; the last two lie past 20 and have to be brought back into
    // range.
    std::vector<int> bank = routetiles::drawLevelBank(3, 20, [&] { return draw += 19; });
    ASSERT_EQ(bank.size(), 3u);
    EXPECT_EQ(std::set<int>(bank.begin(), bank.end()).size(), 3u);
    for (int n : bank) EXPECT_TRUE(n >= 1 && n <= 20);
    EXPECT_EQ(routetiles::drawLevelBank(3, 6, [] { return 0L; }), (std::vector<int>{1, 2, 3}));
}

TEST(RouteLevel, StepBetweenNeighboursOnly) {
    struct Row {
        Cell to;
        Step step;
    };
    Cell from{2, 3};
    // Rows grow downwards, so 2,3 to 3,3 is Down. A diagonal, the cell itself and a cell two away
    // give None.
    for (const Row& row : {Row{{3, 3}, Step::Down}, Row{{1, 3}, Step::Up}, Row{{2, 4}, Step::Right},
                           Row{{2, 2}, Step::Left}, Row{{3, 4}, Step::None}, Row{{2, 3}, Step::None},
                           Row{{2, 5}, Step::None}, Row{{0, 3}, Step::None}})
        EXPECT_EQ(routetiles::stepBetween(from, row.to), row.step) << row.to.row << "," << row.to.col;
}

TEST(RouteLevel, ScoreBySolvedStages) {
    EXPECT_EQ(routetiles::scoreFor(0), 0);
    EXPECT_EQ(routetiles::scoreFor(1), 60);
    EXPECT_EQ(routetiles::scoreFor(2), 80);
    EXPECT_EQ(routetiles::scoreFor(3), 100);
}

// Tiles from a missing picture are null; the flags' order is the one both boards rely on.
TEST(RouteTiles, MissingPictureMakesNoTile) {
    EXPECT_EQ(SpriteShape::create("no/such/tile.png"), nullptr);
    EXPECT_EQ(DirectionShape::create("no/such/tile.png"), nullptr);
}

class RouteTileTest : public testsupport::EngineTest {};
TEST_F(RouteTileTest, FlagsAtConstruction) {
    SpriteShape* tile = SpriteShape::create(fixture("pics/square_64x64.png"));
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->getContentSize().width, 64.f);
    std::vector<bool> flags = {tile->reservedFlagA, tile->isOnRoute, tile->hasItem,   tile->isHole,
                               tile->isStart,       tile->isCanBack, tile->isPoison, tile->reservedFlagB};
    EXPECT_EQ(flags, (std::vector<bool>{false, false, false, false, false, true, false, true}));
    DirectionShape* cell = DirectionShape::create(fixture("pics/square_64x64.png"));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->hasItem);
    EXPECT_FALSE(cell->isAnswerTile);
    // A new DirectionShape starts with hasItem set, unlike SpriteShape, so an empty cell needs
    // this reset.
    cell->resetForBoard();
    EXPECT_FALSE(cell->hasItem);
    EXPECT_TRUE(cell->isCanBack);
}

}  // namespace
