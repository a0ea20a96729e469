/*
 * Pins down the results of the text splitting, point-in-polygon, angle, phone number and clock
 * helpers. Most tests walk a table of inputs and expected outputs and stream the input into the
 * failure message, so that a failing row can be told from the others. The last group runs on a
 * fixture through which the clock and the time zone are set before a helper reads the time, so the
 * expected values do not depend on when the tests run.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "AppTestFixture.h"
#include "Utilities/Utilities.h"
#include "engine/Clock.h"

namespace {

using engine::Vec2;
using Pieces = std::vector<std::string>;

// The separator is matched as one string, and the text between two matches is a piece even when it
// is empty: "x::::y" by "::" gives "x", "" and "y", and "a,b," ends in an empty piece. A text
// without the separator comes back as its only piece.
TEST(Split, WholeSeparatorClosesEveryPiece) {
    struct Case {
        const char* text;
        const char* separator;
        Pieces pieces;
    };
    const Case cases[] = {
        {"a,b,,c", ",", {"a", "b", "", "c"}},
        {"a,b,", ",", {"a", "b", ""}},
        {"", ",", {""}},
        {"1_2", "_", {"1", "2"}},
        {",a", ",", {"", "a"}},
        {"abc", ",", {"abc"}},
        {"a::b:c", "::", {"a", "b:c"}},
        {"a:b", "::", {"a:b"}},
        {"x::::y", "::", {"x", "", "y"}},
        {"1.2.3", ".", {"1", "2", "3"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text, c.separator), c.pieces) << c.text << " by " << c.separator;
}

// std::string::find() finds an empty string at every position, so a split loop needs a rule of its
// own for this separator.
TEST(Split, EmptySeparatorGivesTheWholeText) {
    EXPECT_EQ(split("a,b", ""), Pieces{"a,b"});
}

// Here each character of the second argument separates by itself. A leading separator still gives
// an empty first piece, but trailing ones give nothing: ",a" becomes "" and "a", while "a,,," is
// just "a".
TEST(Split, CharacterSetFormTreatsRunsAsOneAndAppends) {
    struct Case {
        const char* text;
        const char* separators;
        Pieces pieces;
    };
    const Case cases[] = {
        {"a,,b;", ",;", {"a", "b"}},      {",a", ",", {"", "a"}}, {"", ",", {""}},      {"a b", "", {"a b"}},
        {"a;b,c", ",;", {"a", "b", "c"}}, {",,,", ",", {""}},     {"a,,,", ",", {"a"}}, {"one", ",", {"one"}},
    };
    for (const Case& c : cases) {
        // Needs to be new for each row, as pieces of earlier rows would otherwise pile up in it.
        Pieces out;
        split(c.text, c.separators, out);
        EXPECT_EQ(out, c.pieces) << "\"" << c.text << "\" by \"" << c.separators << "\"";
    }
    Pieces out{"kept"};
    split("x,y", ",", out);
    EXPECT_EQ(out, (Pieces{"kept", "x", "y"})) << "the list is appended to, not cleared";
}

// With these boundary rules, two squares side by side share no point of their common edge: (10, 5)
// belongs to the square on its left, as its right boundary, and not to the one on its right.
TEST(InsidePolygon, CrossingNumberAgainstASquare) {
    const std::vector<Vec2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        Vec2 point;
        int inside;
    };
    const Case cases[] = {
        {{5, 5}, 1},  {{15, 5}, 0}, {{5, -1}, 0},
        {{-1, 5}, 0}, {{5, 11}, 0}, {{0, 5}, 0},  // left boundary counts as outside
        {{10, 5}, 1},                             // right boundary counts as inside
        {{5, 0}, 0},                              // lower boundary counts as outside
        {{5, 10}, 1},                             // upper boundary counts as inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(insidepolygon(square, 4, c.point), c.inside)
            << "(" << c.point.x << ", " << c.point.y << ")";
}

TEST(InsidePolygon, UsesOnlyTheFirstNCornersAndClosesTheLastEdge) {
    // A triangle followed by a far point that must be ignored with n = 3.
    const std::vector<Vec2> points{{0, 0}, {10, 0}, {0, 10}, {100, 100}};
    EXPECT_EQ(insidepolygon(points, 3, Vec2(2, 2)), 1);
    EXPECT_EQ(insidepolygon(points, 3, Vec2(8, 8)), 0);
    // The closing edge now runs from (100, 100) back to (0, 0), through (8, 8). At height 8 the
    // shape spans x from 2 to 8, so the point lies on a right boundary and counts as inside.
    EXPECT_EQ(insidepolygon(points, 4, Vec2(8, 8)), 1);
}

TEST(InsidePolygon, ConcaveShapeAndBadCornerCounts) {
    // A "U": the notch between x 4..6 above y 4 is outside.
    const std::vector<Vec2> u{{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}};
    EXPECT_EQ(insidepolygon(u, 8, Vec2(2, 8)), 1);
    // To the right of this point lie the edges at x 6 and x 10, an even number, so it is outside;
    // from (2, 8) there are three, at 4, 6 and 10.
    EXPECT_EQ(insidepolygon(u, 8, Vec2(5, 8)), 0);
    EXPECT_EQ(insidepolygon(u, 8, Vec2(5, 2)), 1);
    EXPECT_EQ(insidepolygon(u, 0, Vec2(5, 2)), 0);
    EXPECT_EQ(insidepolygon(u, 9, Vec2(5, 2)), 0) << "more corners than points";
    EXPECT_EQ(insidepolygon({}, 1, Vec2(0, 0)), 0);
}

TEST(AngleForTwoDot, DirectionInDegreesCounterClockwise) {
    struct Case {
        Vec2 a, b;
        float degrees;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, 45.f},          {{0, 0}, {0, -1}, -90.f}, {{0, 0}, {-5, 0.5f}, 180.f},
        {{0, 0}, {-5, 0}, 180.f},        {{0, 0}, {1, 0}, 0.f},    {{0, 0}, {0, 1}, 90.f},
        {{0, 0}, {-1, -1}, -135.f},      {{2, 3}, {3, 4}, 45.f},   {{10, 10}, {10, 5}, -90.f},
        {{0, 0}, {-2, -1}, -153.43495f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(getAngleForTwoDot(c.a, c.b), c.degrees, 1e-3)
            << "(" << c.a.x << ", " << c.a.y << ") to (" << c.b.x << ", " << c.b.y << ")";
    // Without the snap the angle would be about 174.3 degrees. The table allows a small tolerance,
    // so the exact value is checked here.
    EXPECT_EQ(getAngleForTwoDot(Vec2(0, 0), Vec2(-5, 0.5f)), 180.f) << "exactly 180";
    EXPECT_GT(getAngleForTwoDot(Vec2(0, 0), Vec2(-5, 1.5f)), 160.f);
    EXPECT_LT(getAngleForTwoDot(Vec2(0, 0), Vec2(-5, 1.5f)), 180.f) << "dy of 1 or more no longer snaps";
}

// Equal points have no direction between them, so the result is fixed by convention.
TEST(AngleForTwoDot, EqualPointsGiveZero) {
    EXPECT_EQ(getAngleForTwoDot(Vec2(0, 0), Vec2(0, 0)), 0.f);
    EXPECT_EQ(getAngleForTwoDot(Vec2(3.5f, -2), Vec2(3.5f, -2)), 0.f);
}

// Prefixes next to accepted ones, such as 146 beside 147, show that the third digit counts too. A
// country code or spaces are not stripped before the check.
TEST(MobileNumber, ElevenDigitsWithAKnownPrefix) {
    const std::pair<const char*, bool> cases[] = {
        {"13812345678", true},  {"14712345678", true},     {"15012345678", true},    {"15312345678", true},
        {"15512345678", true},  {"15912345678", true},     {"18012345678", true},    {"18212345678", true},
        {"18512345678", true},  {"18912345678", true},     {"14612345678", false},   {"15412345678", false},
        {"18112345678", false}, {"18412345678", false},    {"1381234567", false},    {"138123456789", false},
        {"23812345678", false}, {"+8613812345678", false}, {"138 1234 5678", false}, {"", false},
        {"1381234567a", false}, {"8613812345678", false},
    };
    for (auto [text, accepted] : cases)
        EXPECT_EQ(isMobileNumberFormatRight(text), accepted) << "\"" << text << "\"";
}

class TimeUtilitiesTest : public AppTest {};

TEST_F(TimeUtilitiesTest, UserIdIsTheTimeInMicroseconds) {
    // The LL suffix makes the product 64 bits wide. The sum is 1630900800250000, whose 16 digits
    // are the expected id.
    clock().setWallMicros(1630900800LL * 1000000 + 250000);
    EXPECT_EQ(createUserIdForTime(), "1630900800250000");
    EXPECT_EQ(createUserIdForTime().size(), 16u);
}

TEST_F(TimeUtilitiesTest, CurSystemTimeIsTheLocalCalendarOfNow) {
    setTimeZone("America/New_York");
    // Clocks in New York go back on this day, so 1:30 occurs twice; both have the same calendar
    // fields.
    setLocalTime(2021, 11, 7, 1, 30, 15);
    struct tm* now = getCurSystemTime();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->tm_year + 1900, 2021);
    // tm_mon counts from 0, so November is 10.
    EXPECT_EQ(now->tm_mon, 10);
    EXPECT_EQ(now->tm_mday, 7);
    EXPECT_EQ(now->tm_hour, 1);
    EXPECT_EQ(now->tm_min, 30);
    EXPECT_EQ(now->tm_sec, 15);
    EXPECT_EQ(now->tm_wday, 0) << "a Sunday";
}

// The returned pointer has to lead to storage of the calling thread: workers must get another
// address than the main thread, and the main thread the same one on each call.
TEST_F(TimeUtilitiesTest, CurSystemTimeFromWorkerThreadsDoesNotDisturbTheMainThread) {
    setLocalTime(2021, 9, 6, 10, 0, 0);
    struct tm* mine = getCurSystemTime();
    std::atomic<int> wrong{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&wrong, mine] {
            for (int i = 0; i < 500; ++i) {
                struct tm* theirs = getCurSystemTime();
                if (theirs == mine || theirs->tm_mday != 6 || theirs->tm_hour != 10) ++wrong;
            }
        });
    }
    for (int i = 0; i < 500; ++i) {
        struct tm* again = getCurSystemTime();
        if (again != mine || again->tm_year + 1900 != 2021 || again->tm_mon != 8) ++wrong;
    }
    // The workers hold a reference to the counter, so they must end before it is read and before
    // it goes out of scope.
    for (auto& w : workers) w.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(mine->tm_hour, 10);
}

}  // namespace
