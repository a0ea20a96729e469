/*
 * Checks the rules of the game without a scene: the table of hiding and decoy counts, the rows of
 * head slots, the draw of distinct animals and the judgement of a selection. The slot test takes
 * its counts from the table, so a change there also moves the number of slots it asks for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "games/picking/G15MemoryAnim/G15Data.h"

namespace {

using engine::Vec2;

TEST(G15Data, HidingTableGivesTheCountsOfLevelsOneAndTwoOnly) {
    const struct {
        int level, round;
        bool known;
        int hide, decoy;
    } cases[] = {
        {1, 1, true, 2, 1}, {1, 2, true, 2, 1}, {1, 3, true, 2, 2}, {2, 1, true, 3, 1}, {2, 2, true, 3, 2},
        {2, 3, true, 3, 3}, {0, 1, false, 0, 0}, {3, 1, false, 0, 0}, {1, 0, false, 0, 0}, {2, 4, false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " round " << c.round);
        // The 9s are values the table never gives, so a known case must write both fields to pass.
        // For an unknown level or round only the false return is checked.
        g15::HideDecoy counts{9, 9};
        EXPECT_EQ(g15::hideDecoyCounts(c.level, c.round, counts), c.known);
        if (c.known) {
            EXPECT_EQ(counts.hide, c.hide);
            EXPECT_EQ(counts.decoy, c.decoy);
        }
    }
}

TEST(G15Data, SlotRowsHoldAHeadForEveryAnimalOfTheRound) {
    for (int level : {1, 2})
        for (int round : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "level " << level << " round " << round);
            g15::HideDecoy counts;
            ASSERT_TRUE(g15::hideDecoyCounts(level, round, counts));
            EXPECT_GE(g15::headSlots(level, round).size(), static_cast<std::size_t>(counts.hide + counts.decoy));
        }
    EXPECT_EQ(g15::headSlots(2, 3).back(), Vec2(910, 310));
    // Both rounds need four heads: 2 + 2 on level 1, 3 + 1 on level 2.
    EXPECT_EQ(g15::headSlots(1, 3), g15::headSlots(2, 1)) << "one row serves both";
    EXPECT_TRUE(g15::headSlots(3, 1).empty());
    EXPECT_TRUE(g15::headSlots(1, 4).empty());
}

TEST(G15Data, AnimalsAreDrawnDistinctAndNeverFromTheExcluded) {
    // A generator that keeps offering values already taken or excluded before new ones.
    std::vector<int> offers = {3, 3, 1, 3, 5, 1, 6, 0, 2, 4};
    std::size_t at = 0;
    // The index wraps, so the offers never run out, and setting it to 0 replays them. With 3 and 1
    // excluded, the offers 3, 3, 1, 3 are passed over, 5 is taken, 1 is passed over and 6 is
    // taken.
    auto next = [&] { return offers[at++ % offers.size()]; };
    EXPECT_EQ(g15::drawAnimals(3, {}, next), (std::vector<int>{3, 1, 5}));
    at = 0;
    EXPECT_EQ(g15::drawAnimals(2, {3, 1}, next), (std::vector<int>{5, 6}));
    // Two animals are left after five hid: the draw stops there instead of spinning.
    at = 0;
    const std::vector<int> rest = g15::drawAnimals(3, {0, 1, 2, 3, 4}, next);
    EXPECT_EQ(rest.size(), 2u);
    EXPECT_TRUE(std::is_permutation(rest.begin(), rest.end(), std::vector<int>{5, 6}.begin()));
    EXPECT_TRUE(g15::drawAnimals(0, {}, next).empty());
}

TEST(G15Data, JudgementComesOnceEnoughHeadsAreSelected) {
    const struct {
        const char* name;
        std::vector<bool> hides, decoys;
        bool judged, right;
    } cases[] = {
        {"one of two hiders", {true, false}, {false}, false, false},
        {"both hiders", {true, true}, {false}, true, true},
        {"a hider and the decoy", {true, false}, {true}, true, false},
        {"teaching: the decoy first", {false}, {true}, true, false},
        // The decoy stays selected after a wrong teaching judgement: two selected for one hider.
        {"teaching: then the hider", {true}, {true}, true, true},
        {"nothing hid", {}, {true}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A flag is true for a selected head. Judgement needs as many selected heads as there are
        // hiders, and at least one hider; it is right when every hider is selected, whatever
        // decoys are selected too.
        const g15::Verdict v = g15::judge(c.hides, c.decoys);
        EXPECT_EQ(v.judged, c.judged);
        EXPECT_EQ(v.right, c.right);
    }
}

}  // namespace
