/*
 * Checks the snake's rules as plain functions against tables of inputs and results, with no scene
 * or physics world. The tables concentrate on the limits: the turn across 180 degrees, the screen
 * edges, and the lengths at which stars and scores change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "games/physics/G10Snake/G10Data.h"

namespace {

using engine::Vec2;

float degreesOf(const Vec2& v) { return std::atan2(v.y, v.x) * 180.f / 3.14159265f; }

// Turns take the shorter way round: from 170 towards -100 is +90, limited to +20, and 190 reads as
// -170.
TEST(G10Rules, ATouchTurnsTheHeadByTwentyDegreesAtMost) {
    struct Case {
        float heading, wanted, result;
    } cases[] = {{0, 15, 15}, {0, -20, -20}, {0, 21, 20}, {0, -90, -20}, {170, -170, -170}, {170, -100, -170}, {90, 60, 70}};
    for (const Case& c : cases) {
        const float h = c.heading * 3.14159265f / 180.f, w = c.wanted * 3.14159265f / 180.f;
        // The wanted vector has length 5 to show that only its direction counts; the result must
        // have length 1.
        const Vec2 out = g10::steer(Vec2(std::cos(h), std::sin(h)), Vec2(5.f * std::cos(w), 5.f * std::sin(w)));
        EXPECT_NEAR(degreesOf(out), c.result, 0.01f) << c.heading << " to " << c.wanted;
        EXPECT_NEAR(out.length(), 1.f, 1e-5f);
    }
    // Both ways round are equally long here, and the positive turn is the one expected.
    EXPECT_NEAR(degreesOf(g10::steer(Vec2(1.f, 0.f), Vec2(-5.f, 0.f))), 20.f, 0.01f) << "straight behind";
    EXPECT_EQ(g10::steer(Vec2(0.f, 1.f), Vec2::ZERO), Vec2(0.f, 1.f)) << "a touch at the head keeps the heading";
}

TEST(G10Rules, TargetsWrapAtTheScreenEdges) {
    const engine::Size screen(1136.f, 768.f);
    // The edge itself already wraps: 0 becomes 1136 and 1136 becomes 0. Past it the overshoot is
    // kept, so 1150 lands on 14.
    struct Case {
        Vec2 in, out;
    } cases[] = {{Vec2(-5, 100), Vec2(1131, 100)}, {Vec2(0, 100), Vec2(1136, 100)}, {Vec2(1136, 100), Vec2(0, 100)},
                 {Vec2(1150, 800), Vec2(14, 32)},  {Vec2(500, -1), Vec2(500, 767)},  {Vec2(500, 300), Vec2(500, 300)}};
    for (const Case& c : cases) EXPECT_EQ(g10::wrap(c.in, screen), c.out) << c.in.x << "," << c.in.y;
}

TEST(G10Rules, StarsScoresAndGrowthFollowTheEatenLength) {
    // Stars light on reaching 20, 55 and 80, and -1 means none. A leap over several, 18 to 90,
    // reports the first alone.
    struct Star {
        int before, after, star;
    } stars[] = {{16, 22, 0}, {18, 20, 0}, {19, 19, -1}, {20, 55, 1}, {54, 60, 1}, {79, 80, 2}, {18, 90, 0}, {80, 86, -1}};
    for (const Star& s : stars) EXPECT_EQ(g10::starLit(s.before, s.after), s.star) << s.before << "->" << s.after;
    struct Score {
        int length, score;
    } scores[] = {{80, 100}, {79, 80}, {55, 80}, {54, 60}, {20, 60}, {19, 0}, {0, 0}};
    for (const Score& s : scores) EXPECT_EQ(g10::scoreForLength(s.length), s.score) << s.length;
    EXPECT_EQ(g10::barPercent(-3), 0.f);
    EXPECT_EQ(g10::barPercent(42), 42.f);
    EXPECT_EQ(g10::barPercent(130), 100.f);
    // Ten units make a segment and the rest carries over: 9 + 26 = 35 gives 3 segments and leaves
    // 5.
    struct Grow {
        int remainder, worth, segments, left;
    } grows[] = {{0, 10, 1, 0}, {4, 6, 1, 0}, {8, 6, 1, 4}, {2, 2, 0, 4}, {9, 26, 3, 5}};
    for (const Grow& g : grows) {
        const g10::Growth out = g10::grow(g.remainder, g.worth);
        EXPECT_EQ(out.segments, g.segments) << g.remainder << "+" << g.worth;
        EXPECT_EQ(out.remainder, g.left) << g.remainder << "+" << g.worth;
    }
    EXPECT_EQ(g10::grow(3, 4, 0).segments, 0) << "no division by zero";
    // Levels outside 1 to 3 fall back to the slowest interval.
    struct Speed {
        int level;
        float interval;
    } speeds[] = {{1, 0.2f}, {2, 0.16f}, {3, 0.12f}, {0, 0.2f}, {7, 0.2f}};
    for (const Speed& s : speeds) EXPECT_FLOAT_EQ(g10::stepIntervalFor(s.level), s.interval) << s.level;
}

}  // namespace
