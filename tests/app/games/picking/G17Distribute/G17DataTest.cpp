/*
 * Checks the rules of the sharing and sorting game as plain function calls, with no scene, clock
 * or touch. A question string goes in and comes out as boards and rounds, or as a refusal with its
 * reason; other calls turn screen sizes and item counts into places, and counts or names on the
 * boards into a verdict. Random draws are handed in as callables, so the tests fix every draw
 * themselves. Most cases sit in tables whose trace names the failing row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/picking/G17Distribute/G17Data.h"

namespace {

using engine::Vec2;

TEST(G17Data, QuestionValuesGiveBoardsAndRounds) {
    g17::Question q;
    std::string why;
    // The leading 3 is the board count; each further "_" part is one round of kind:count groups,
    // so rounds[2][0] comes from "3:9". The 1 and the 3 passed in are the level, which fixes the
    // groups per round, and the number of rounds expected.
    ASSERT_TRUE(g17::parseQuestion("3_1:6_2:3_3:9", 1, 3, q, why)) << why;
    EXPECT_EQ(q.boardCount, 3);
    ASSERT_EQ(q.rounds.size(), 3u);
    EXPECT_EQ(q.rounds[2][0].kind, 3);
    EXPECT_EQ(q.rounds[2][0].count, 9);
    // Parsing into the q used before must replace its rounds: were they kept, rounds[0] would
    // still hold the single group of "1:6".
    ASSERT_TRUE(g17::parseQuestion("2_1:2|2:4_3:0", 2, 2, q, why)) << why;
    ASSERT_EQ(q.rounds[0].size(), 2u);
    EXPECT_EQ(q.rounds[0][1].count, 4);
    EXPECT_EQ(q.rounds[1][0].count, 0) << "a round of no items is data, judged as it stands";
}

TEST(G17Data, DamagedQuestionsAreRefusedWithTheirReason) {
    const struct {
        const char* value;
        int level, stageCount;
        const char* why;
    } cases[] = {
        {"4_1:2_1:2_1:2", 1, 3, "asks for 4 boards"},
        {"1_1:2_1:2_1:2", 1, 3, "asks for 1 boards"},
        {"two_1:2", 1, 1, "asks for 0 boards"},
        {"2_1:4_2:6", 1, 3, "holds 2 rounds for 3"},
        {"2_1:2|2:2|3:2", 2, 1, "has 3 groups where level 2 judges 2"},
        {"2_1:2|2:2", 1, 1, "has 2 groups where level 1 judges 1"},
        {"2_7:2", 1, 1, "outside 1..6"},
        {"2_1:-2", 1, 1, "is not kind:count"},
        {"2_1:999", 1, 1, "has 999 items, more than the 12 the table holds"},
        {"2_1-2", 1, 1, "is not kind:count"},
        {"2_", 1, 1, "is not kind:count"},
    };
    // Text that is no number, as in "two", counts as 0 boards and falls to the same range check as
    // 1 and 4. A trailing "_" leaves an empty round, which is refused and not dropped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        g17::Question q;
        std::string why;
        EXPECT_FALSE(g17::parseQuestion(c.value, c.level, c.stageCount, q, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // Key "1" exists but holds an integer, key "2" does not exist: the two faults must give
    // different reasons.
    engine::ValueMap file;
    file["1"] = engine::Value(5);
    g17::Question q;
    std::string why;
    EXPECT_FALSE(g17::readQuestion(file, "2", 1, 1, q, why));
    EXPECT_NE(why.find("no \"2\""), std::string::npos) << why;
    EXPECT_FALSE(g17::readQuestion(file, "1", 1, 1, q, why));
    EXPECT_NE(why.find("not a string"), std::string::npos) << why;
}

TEST(G17Data, ColumnsAndPoolRowsOfTheFrame) {
    // Boards mirror each other about the middle, 512: three stand 340 to either side of it, two
    // stand 301 to either side.
    EXPECT_FLOAT_EQ(g17::boardX(1024, 3, 0), 172);
    EXPECT_FLOAT_EQ(g17::boardX(1024, 3, 2), 852);
    EXPECT_FLOAT_EQ(g17::boardX(1024, 2, 0), 211);
    EXPECT_FLOAT_EQ(g17::boardX(1024, 2, 1), 813);
    // A pool row leaves 12 at each end of 1024 and cuts the other 1000 into n places, an item at
    // the centre of each: of six, the first lies at 95.33 and the last at 928.67.
    EXPECT_FLOAT_EQ(g17::poolX(1024, 0, 6), 12.f + 1000.f / 12);
    EXPECT_FLOAT_EQ(g17::poolX(1024, 5, 6), 12.f + 1000.f * 5.5f / 6);
    EXPECT_FLOAT_EQ(g17::poolY(640, 1, 0), 80);
    EXPECT_FLOAT_EQ(g17::poolY(640, 2, 0), 40);
    EXPECT_FLOAT_EQ(g17::poolY(640, 2, 1), 120);
}

TEST(G17Data, BoardItemsFillRowsAroundTheBoardsCentre) {
    const Vec2 b(100, 200);
    const struct {
        int playType, n;
        std::vector<Vec2> expected;
    } cases[] = {
        {1, 1, {Vec2(100, 200)}},
        {2, 2, {Vec2(70, 200), Vec2(130, 200)}},
        {1, 6, {Vec2(-20, 168), Vec2(40, 168), Vec2(100, 168), Vec2(160, 168), Vec2(220, 168), Vec2(100, 232)}},
        {3, 3, {Vec2(20, 200), Vec2(100, 200), Vec2(180, 200)}},
        {3, 4, {Vec2(20, 160), Vec2(100, 160), Vec2(180, 160), Vec2(100, 240)}},
    };
    // Play type 1 puts five items in a row, 60 apart, with rows 64 apart, so six items give a full
    // row at 200 - 32 and one centred item at 200 + 32. Play type 3 puts three in a row and uses
    // 80 both ways.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.playType << ", " << c.n << " items");
        EXPECT_EQ(g17::boardLayout(c.playType, c.n, b), c.expected);
    }
    // From the eleventh item on, the third row takes them all.
    const std::vector<Vec2> twelve = g17::boardLayout(1, 12, b);
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_EQ(twelve[0].y, 136);
    EXPECT_EQ(twelve[5].y, 200);
    EXPECT_EQ(twelve[10], Vec2(70, 264));
    EXPECT_EQ(twelve[11], Vec2(130, 264));
}

TEST(G17Data, SortingRoundsDrawTheirSizeAndCodes) {
    const struct {
        const char* quest;
        int round, low, high, total;
    } cases[] = {
        {"1", 1, 1, 4, 4}, {"1", 3, 1, 4, 8}, {"2", 2, 5, 8, 6}, {"7", 1, 1, 8, 6}, {"", 3, 1, 8, 10}, {"1", 5, 1, 4, 8},
    };
    // Quest "1" draws variants 1 to 4 and "2" draws 5 to 8; the two other values here draw from
    // all eight and get two items more, 10 instead of 8 in round 3. Round 5 stays at round 3's
    // size.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.quest << "\" round " << c.round);
        const g17::Type2Round r = g17::type2Round(c.quest, c.round);
        EXPECT_EQ(r.variantLow, c.low);
        EXPECT_EQ(r.variantHigh, c.high);
        EXPECT_EQ(r.itemTotal, c.total);
    }
    int calls = 0;
    auto draw = [&](int n) { return (calls++ * 7 + 3) % n; };
    EXPECT_EQ(g17::type2Codes(4, draw), (std::vector<int>{11, 12, 21, 22})) << "four codes keep their order";
    const std::vector<int> ten = g17::type2Codes(10, draw);
    ASSERT_EQ(ten.size(), 10u);
    // The four base codes are each in the result and just the remaining six are drawn, so both
    // sides of the sort have items whatever the draws are.
    for (int code : {11, 12, 21, 22}) EXPECT_GE(std::count(ten.begin(), ten.end(), code), 1);
    // Odd variants read the tens digit, and a 1 there means A: 12 is A, 21 is not. With variant 2
    // the same two codes change sides.
    EXPECT_TRUE(g17::type2IsA(12, 3));
    EXPECT_FALSE(g17::type2IsA(21, 3));
    EXPECT_TRUE(g17::type2IsA(21, 2)) << "even variants sort by the units digit";
    EXPECT_FALSE(g17::type2IsA(12, 2));
}

TEST(G17Data, Type2CodesShuffleSwapsEachEntryWithOneDrawnBelowIt) {
    std::vector<int> asked;
    // Always the first entry: the fifth code is 11 and each step swaps entry k with entry 0.
    auto first = [&](int n) {
        asked.push_back(n);
        return 0;
    };
    // The start is 11, 12, 21, 22 plus the drawn 11. Swapping entries 1, 2, 3 and 4 in turn with
    // entry 0 brings 12, 21, 22 and at last the drawn 11 to the front.
    EXPECT_EQ(g17::type2Codes(5, first), (std::vector<int>{11, 11, 12, 21, 22}));
    // The 4 picks the extra code among the four; then entry k asks for one of k + 1 places, its
    // own included.
    EXPECT_EQ(asked, (std::vector<int>{4, 2, 3, 4, 5}));
    // Draws past the range are held inside it: the last code, then every entry stays in place.
    EXPECT_EQ(g17::type2Codes(5, [](int n) { return n + 5; }), (std::vector<int>{11, 12, 21, 22, 22}));
}

TEST(G17Data, JudgementsOfSharingAndSorting) {
    using Counts = std::vector<std::vector<int>>;
    const struct {
        const char* name;
        int level, boards;
        Counts counts;
        bool right;
    } cases[] = {
        {"three boards 2, 2, 2", 1, 3, {{2, 0}, {2, 0}, {2, 0}}, true},
        {"three boards 3, 3, 0", 1, 3, {{3, 0}, {3, 0}, {0, 0}}, false},
        {"level 2: 2 + 1 each", 2, 2, {{2, 1}, {2, 1}, {0, 0}}, true},
        {"level 2: 3 + 1 and 1 + 1", 2, 2, {{3, 1}, {1, 1}, {0, 0}}, false},
        {"level 1 looks at group 0 only", 1, 2, {{2, 0}, {2, 5}, {0, 0}}, true},
        {"two boards ignore the third row", 1, 2, {{1, 0}, {1, 0}, {4, 0}}, true},
    };
    // Rows are boards and columns are groups. {3, 1} against {1, 1} fails on the first column
    // although the second is even. Three rows are passed even for two boards, so the board count
    // decides what is compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(g17::judgeCounts(c.level, c.boards, c.counts), c.right);
    }
    // The first list must be all itemA and the second all itemB; the two refusals put one stray
    // item on either side.
    EXPECT_TRUE(g17::judgeNames({"itemA", "itemA"}, {"itemB"}));
    EXPECT_FALSE(g17::judgeNames({"itemA", "itemB"}, {"itemB"}));
    EXPECT_FALSE(g17::judgeNames({"itemA"}, {"itemA", "itemB"}));
}

}  // namespace
