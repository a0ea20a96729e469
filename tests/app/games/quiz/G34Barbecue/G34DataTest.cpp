/*
 * Checks the g34 functions that tell the time, cook food and score the bar, from tables of inputs
 * and expected results with no layer or scene. Rows sit on both sides of the values where a result
 * changes, so a shifted threshold fails.
 */
#include <gtest/gtest.h>

#include "games/quiz/G34Barbecue/G34Data.h"

namespace {

TEST(G34Data, GameTimeWrapsIn32BitsAndDurationsSurviveTheWrap) {
    // 2^31 ms after the epoch is where a signed 32-bit reading turns negative.
    struct Case {
        int64_t seconds, micros;
        // Microseconds are cut, not rounded, to milliseconds: 1 s and 999999 us give 1000 + 999 =
        // 1999.
        int32_t expected;
    } cases[] = {{0, 0, 0},
                 {1, 999999, 1999},
                 {2147483, 647000, 2147483647},
                 {2147483, 648000, -2147483647 - 1},
                 {1700000000, 123456, static_cast<int32_t>(static_cast<uint32_t>(1700000000123ULL))}};
    for (const Case& c : cases) EXPECT_EQ(g34::gameTime(c.seconds, c.micros), c.expected) << c.seconds;

    // The two readings straddle 2^31: 2147483640, then 2147488650, which reads as -2147478646, yet
    // their difference must stay 5010.
    int32_t before = g34::gameTime(2147483, 640000);
    int32_t after = g34::gameTime(2147483, 650000 + 5000000);
    EXPECT_EQ(g34::since(after, before), 5010);
    EXPECT_EQ(g34::shifted(before, 5010), after);
    EXPECT_EQ(g34::since(before, after), -5010);
}

TEST(G34Data, FoodCooksOneStepATick) {
    struct Case {
        // One call moves food a single step: raw at 9500 becomes done, although done food burns
        // from 9000.
        int state, age, next;
    } cases[] = {{g34::kRaw, 4999, g34::kRaw},    {g34::kRaw, 5000, g34::kDone},
                 {g34::kRaw, 9500, g34::kDone},   {g34::kDone, 8999, g34::kDone},
                 {g34::kDone, 9000, g34::kBurnt}, {g34::kBurnt, 60000, g34::kBurnt},
                 {g34::kRaw, -100, g34::kRaw}};
    for (const Case& c : cases)
        EXPECT_EQ(g34::cookedState(c.state, c.age), c.next) << c.state << " at " << c.age;
}

TEST(G34Data, CountdownScoreAndStars) {
    struct Countdown {
        int elapsed;
        const char* text;
    } countdowns[] = {{0, ""},      {29999, ""},  {30000, "10"}, {30999, "10"},
                      {31000, "9"}, {39000, "1"}, {39999, "1"}};
    for (const Countdown& c : countdowns) EXPECT_EQ(g34::countdownText(c.elapsed), c.text) << c.elapsed;

    struct Score {
        float progress;
        int score;
    } scores[] = {{100.f, 100}, {70.f, 100}, {65.f, 80}, {45.f, 80},
                  {40.f, 60},   {20.f, 60},  {15.f, 0},  {0.f, 0}};
    for (const Score& s : scores) EXPECT_EQ(g34::scoreAtTimeLimit(s.progress), s.score) << s.progress;

    // A star lights on the step that reaches 20, 45 or 70: 15 + 5 = 20 lights star 0, while 20 + 5
    // = 25 lights none and gives -1.
    struct Star {
        float before;
        int star;
    } stars[] = {{10.f, -1}, {15.f, 0},  {20.f, -1}, {40.f, 1},
                 {65.f, 2},  {70.f, -1}, {95.f, -1}, {100.f, -1}};
    for (const Star& s : stars)
        EXPECT_EQ(g34::starLit(s.before, g34::stepProgress(s.before)), s.star) << s.before;
    EXPECT_FLOAT_EQ(g34::stepProgress(100.f), 100.f);
    EXPECT_FLOAT_EQ(g34::stepProgress(97.f), 100.f);
}

}  // namespace
