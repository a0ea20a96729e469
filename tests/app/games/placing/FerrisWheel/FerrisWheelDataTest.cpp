/*
 * Checks the wheel's rules that need no running game: which round files are playable, which
 * numbers are drawn, and which file, picture or place a number leads to. The tests are independent
 * tables of inputs and expected answers. Where a function draws at random, the test passes in its
 * own generator with a fixed seed, so a failure comes back on the next run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "games/placing/FerrisWheel/FerrisWheelData.h"
#include "support/Harness.h"

namespace {

class FerrisWheelDataTest : public testsupport::EngineTest {};

// Builds a round file's content in memory. The number of kinds goes in as a list of one, since all
// three keys hold lists. ferriswheel::roundFile, called further down, returns a path instead.
engine::ValueMap roundFile(int kinds, std::vector<int> empty, std::vector<int> law) {
    auto list = [](const std::vector<int>& values) {
        engine::ValueVector out;
        for (int v : values) out.push_back(engine::Value(v));
        return engine::Value(out);
    };
    return {{"CategoryOfShape", list({kinds})}, {"EmptyPosition", list(empty)}, {"law", list(law)}};
}

// The limits depend on the play type and on teaching. A law of five is playable with play type 1,
// where basket 11 takes entry 11 % 5 = 1, but refused with play type 2, which allows four. A
// teaching file may name 9 kinds, while a scored one is refused at five.
TEST_F(FerrisWheelDataTest, RoundFilesOutsideTheirLimitsAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        engine::ValueMap file;
        int playType;
        bool teaching;
        bool playable;
        const char* reason;
    } cases[] = {
        {"two kinds", roundFile(2, {1, 3}, {0, 1}), 1, false, true, ""},
        {"a law of five on the wheel wraps", roundFile(3, {11}, {0, 1, 2, 0, 1}), 1, false, true, ""},
        {"the teaching tray is its three kinds", roundFile(9, {6, 7, 8, 9, 10, 11}, {0, 1, 2}), 1, true, true,
         ""},
        {"a tray of one", roundFile(1, {1}, {0}), 1, false, false, "a tray of 1 items"},
        {"a tray of five", roundFile(5, {1}, {0, 4}), 3, false, false, "a tray of 5 items"},
        {"a law value beyond the kinds", roundFile(2, {1}, {0, 2}), 1, false, false,
         "law value 2 outside 0..1"},
        {"a negative law value", roundFile(2, {1}, {-1}), 1, false, false, "law value -1"},
        {"an empty law", roundFile(2, {1}, {}), 1, false, false, "the law is empty"},
        {"a hinted law of five", roundFile(3, {1}, {0, 1, 2, 0, 1}), 2, false, false,
         "a law of 5 entries for 4"},
        {"a teaching law of four", roundFile(3, {6}, {0, 1, 2, 0}), 1, true, false,
         "a law of 4 entries for 3"},
        {"a teaching file of other empty baskets", roundFile(3, {6, 7, 8}, {0, 1, 2}), 1, true, false,
         "the teaching round fills baskets 6 to 11"},
        {"a teaching law in another order", roundFile(3, {6, 7, 8, 9, 10, 11}, {1, 0, 2}), 3, true, false,
         "the teaching round fills baskets 6 to 11"},
        {"a basket 12", roundFile(2, {12}, {0, 1}), 1, false, false, "\"EmptyPosition\" 12"},
        {"a basket -1", roundFile(2, {-1}, {0, 1}), 1, false, false, "\"EmptyPosition\" -1"},
        {"a basket named twice", roundFile(2, {3, 3}, {0, 1}), 1, false, false, "named twice"},
        {"no empty basket", roundFile(2, {}, {0, 1}), 1, false, false, "no basket is empty"},
        {"no file", engine::ValueMap(), 1, false, false, "lacks"},
    };
    for (const Case& c : cases) {
        ferriswheel::Round round;
        std::string why;
        EXPECT_EQ(ferriswheel::readRound(c.file, c.playType, c.teaching, round, why), c.playable) << c.what;
        // The reason only has to occur somewhere in the text. An empty one is found in any string,
        // so the playable rows don't check the text.
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
    }
}

TEST_F(FerrisWheelDataTest, QuestListsDrawDistinctNumbersOfTheBanksRange) {
    std::mt19937 source(7);
    auto random = [&source](int n) { return static_cast<int>(source() % static_cast<unsigned>(n)); };
    // Play types 2 and 4 get four numbers: for {2, 3, 5, 20} the first lies in 1 to 5, the others
    // in 1 to 20. Play types 1 and 3 get three from a single range.
    struct Case {
        int playType, bank;
        int firstMax, range;  // firstMax 0: no separate first number
    } cases[] = {{1, 1, 0, 3}, {3, 2, 0, 4}, {1, 3, 0, 6}, {2, 1, 5, 10}, {4, 2, 5, 10}, {2, 3, 5, 20}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int draw = 0; draw < 200; ++draw) {
            std::vector<int> list = ferriswheel::drawQuestList(c.playType, c.bank, random);
            ASSERT_EQ(list.size(), c.firstMax ? 4u : 3u) << c.playType << "/" << c.bank;
            EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), list.size()) << "all distinct";
            if (c.firstMax) {
                EXPECT_LE(list[0], c.firstMax);
            }
            for (int v : list) {
                EXPECT_GE(v, 1);
                EXPECT_LE(v, c.range);
            }
            // One number per list is collected, the first after any separate opener. The bounds
            // above hold it to 1 to range, so a count equal to range means that none was left out.
            seen.insert(list[c.firstMax ? 1 : 0]);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.range) << "every number of the range comes up";
    }
}

// Play types 1 and 3 share the files that start with 1_, with the bank in the middle. The teaching
// row gets 0_1 although bank 2 and number 17 are passed in.
TEST_F(FerrisWheelDataTest, RoundFilesPictureNumbersAndPlacesFollowThePlayType) {
    EXPECT_EQ(ferriswheel::roundFile(1, 1, false, 2), "List/1_1_2.plist");
    EXPECT_EQ(ferriswheel::roundFile(3, 3, false, 6), "List/1_3_6.plist");
    EXPECT_EQ(ferriswheel::roundFile(2, 3, false, 17), "List/3_17.plist");
    EXPECT_EQ(ferriswheel::roundFile(4, 2, true, 17), "List/0_1.plist");
    std::mt19937 source(3);
    auto random = [&source](int n) { return static_cast<int>(source() % static_cast<unsigned>(n)); };
    for (int type : {1, 4}) {
        std::vector<int> numbers = ferriswheel::drawItemNumbers(type, false, 4, random);
        EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 4u);
        for (int n : numbers) {
            const int picture = ferriswheel::pictureNumber(type, n);
            EXPECT_TRUE(type == 1 ? picture >= 1 && picture <= 6 : picture >= 7 && picture <= 20) << picture;
        }
    }
    // In the teaching round the numbers are fixed: a generator is passed, yet one exact list is
    // expected.
    EXPECT_EQ(ferriswheel::drawItemNumbers(2, true, 3, random), (std::vector<int>{2, 4, 1}));
    EXPECT_EQ(ferriswheel::drawItemNumbers(3, true, 3, random), (std::vector<int>{6, 7, 8}));

    // The wheel's baskets run clockwise from the top on a radius of 190, a quarter turn for three
    // baskets, so basket 3 is at (190, 0). The carriages stand in a row at height 130.
    struct Place {
        int playType, j;
        float x, y;
    } places[] = {{1, 0, 0, 190}, {1, 3, 190, 0}, {2, 6, 0, -190}, {3, 0, -420, 130}, {4, 11, 438, 130}};
    for (const Place& p : places) {
        engine::Vec2 at = ferriswheel::basketPlace(p.playType, p.j);
        EXPECT_NEAR(at.x, p.x, 0.01f) << p.playType << "/" << p.j;
        EXPECT_NEAR(at.y, p.y, 0.01f) << p.playType << "/" << p.j;
    }
    EXPECT_NEAR(ferriswheel::verdictPlace(0).y, 95.f, 0.01f);

    const engine::Size game(1024, 640);
    struct Tray {
        int playType, count, k;
        bool placed;
        float x, y;
    } trays[] = {{1, 2, 1, true, 904, 90},  {2, 3, 2, true, 964, 120}, {1, 4, 3, true, 964, 120},
                 {3, 2, 1, true, 852, 190}, {4, 3, 0, true, 722, 190}, {3, 4, 3, true, 952, 190},
                 {1, 5, 0, false, 0, 0},    {3, 1, 0, false, 0, 0}};
    // The trays of five and of one are expected to get no place, so their x and y are not
    // compared.
    for (const Tray& t : trays) {
        engine::Vec2 at;
        ASSERT_EQ(ferriswheel::trayPlace(t.playType, t.count, t.k, game, at), t.placed)
            << t.playType << "/" << t.count;
        if (t.placed) {
            EXPECT_EQ(at, engine::Vec2(t.x, t.y)) << t.playType << "/" << t.count << "/" << t.k;
        }
    }
    struct Hint {
        int playType, length;
        float offset;
    } hints[] = {{2, 1, 220}, {2, 2, 220}, {2, 3, 250}, {2, 4, 200}, {4, 2, 150}, {4, 3, 180}, {4, 4, 130}};
    for (const Hint& h : hints) EXPECT_EQ(ferriswheel::hintOffset(h.playType, h.length), h.offset);
    EXPECT_EQ(ferriswheel::teachTarget(1, 3), engine::Vec2(315, 190));
    EXPECT_EQ(ferriswheel::teachTarget(4, 5), engine::Vec2(943, 320));
}

}  // namespace
