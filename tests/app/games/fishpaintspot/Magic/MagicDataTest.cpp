/*
 * Checks the game's rules as plain functions, with no scene running: stage keys become settings,
 * questions are drawn, a round's file is chosen and read, and the time bar is counted down. A
 * fault comes back as text that is empty for good input, so the cases test for emptiness or
 * compare the exact message. The tables set limits beside the values just past them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/fishpaintspot/Magic/MagicData.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Builds a round file in memory with its differences at (0, 20), (10, 20), (20, 20) and so on. A
// null name leaves that picture's key out altogether, rather than storing an empty name.
ValueMap roundFile(int differences, const char* left, const char* right) {
    ValueVector location;
    for (int i = 0; i < differences; ++i) location.emplace_back(ValueMap{{"x", Value(10 * i)}, {"y", Value(20)}});
    ValueMap names;
    if (left) names["leftPicture"] = Value(left);
    if (right) names["rightPicture"] = Value(right);
    return {{"location", Value(location)}, {"picture", Value(ValueVector{Value(names)})}};
}

TEST(MagicData, StageKeysWantATypeAndALevelOfOneToThree) {
    struct Case {
        const char* type;
        const char* level;
        bool fault;
    } cases[] = {{"1", "1", false}, {"3", "3", false}, {"2", "2", false}, {"0", "1", true},
                 {"4", "1", true},  {"1", "0", true},  {"2", "4", true},  {"x", "1", true}};
    for (const Case& c : cases) {
        // Only type and level vary. The picture set and the teaching flag are expected from the
        // faulty rows too, so a bad type or level must not keep the other keys from being read.
        magic::StageKeys keys = magic::readStageKeys(
            {{"GTpIdx", c.type}, {"GQuestIdx", c.level}, {"StageNum", "3"}, {"RId", "2"}, {"Teach", "1"}});
        EXPECT_EQ(!keys.fault.empty(), c.fault) << c.type << " " << c.level;
        EXPECT_EQ(keys.picSet, 2);
        EXPECT_TRUE(keys.teach);
    }
}

TEST(MagicData, FourDistinctQuestionsEachOrderReachable) {
    std::set<std::vector<int>> seen;
    // The three loops run 4 x 3 x 2 = 24 times and the fourth draw is fixed at 0. Finding 24
    // different results means that no two draw sequences end in the same order.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 3; ++b)
            for (int c = 0; c < 2; ++c) {
                const int draws[] = {a, b, c, 0};
                int next = 0;
                std::vector<int> ids = magic::drawQuestions(4, [&](int n) { return draws[next++] % n; });
                ASSERT_EQ(ids.size(), 4u);
                std::vector<int> sorted = ids;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3}));
                seen.insert(ids);
            }
    EXPECT_EQ(seen.size(), 24u) << "every order of four";
    // Four questions come out of seven; taking the last one left each time gives 6, 5, 4 and 3.
    std::vector<int> seven = magic::drawQuestions(7, [](int n) { return n - 1; });
    EXPECT_EQ(seven, (std::vector<int>{6, 5, 4, 3}));
}

// A teaching round takes 0_ and its type, whatever the question. Types 1 and 2 follow (level - 1)
// * 4 + question + 1, so level 3 with question 3 gives 12. Type 3 uses question + 1 at levels 1
// and 3, but 4 + round at level 2: round 3 gives 7 although the question is 3.
TEST(MagicData, TheRoundFileByTypeLevelRoundAndQuestion) {
    struct Case {
        int type, level;
        bool teaching;
        int round, question;
        const char* file;
    } cases[] = {
        {1, 1, true, 1, 2, "June/Magic/Plist/0_1.plist"}, {3, 2, true, 1, 0, "June/Magic/Plist/0_3.plist"},
        {1, 1, false, 1, 2, "June/Magic/Plist/1_3.plist"}, {2, 2, false, 2, 0, "June/Magic/Plist/2_5.plist"},
        {1, 3, false, 3, 3, "June/Magic/Plist/1_12.plist"}, {3, 1, false, 1, 3, "June/Magic/Plist/3_4.plist"},
        {3, 2, false, 2, 0, "June/Magic/Plist/3_6.plist"}, {3, 2, false, 3, 3, "June/Magic/Plist/3_7.plist"},
        {3, 3, false, 1, 6, "June/Magic/Plist/3_7.plist"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(magic::roundFilePath("June", c.type, c.level, c.teaching, c.round, c.question), c.file);
}

TEST(MagicData, RoundFilesAndTheirFaults) {
    struct Case {
        ValueMap file;
        int type;
        bool fault;
        const char* why;
    } cases[] = {
        {roundFile(3, "a.png", "b.png"), 1, false, "three differences"},
        {roundFile(100, "a.png", "b.png"), 2, false, "a hundred"},
        {roundFile(101, "a.png", "b.png"), 2, true, "more than the tags allow"},
        {roundFile(0, "a.png", "b.png"), 1, true, "no differences"},
        {roundFile(2, "a.png", nullptr), 1, true, "no right picture for a pair"},
        {roundFile(2, "a.png", nullptr), 3, false, "one picture is enough for type 3"},
        {roundFile(2, nullptr, "b.png"), 3, true, "no left picture"},
        {ValueMap{{"location", Value(ValueVector{Value(ValueMap{{"x", Value(1)}, {"y", Value(2)}})})}}, 1, true,
         "no picture list"},
        {ValueMap{}, 1, true, "an empty file"},
    };
    for (const Case& c : cases) EXPECT_EQ(!magic::readRoundFile(c.file, c.type).fault.empty(), c.fault) << c.why;

    magic::RoundFile file = magic::readRoundFile(roundFile(3, "a.png", "b.png"), 1);
    ASSERT_EQ(file.differences.size(), 3u);
    EXPECT_EQ(file.differences[2].x, 20);
    EXPECT_EQ(file.differences[2].y, 20);
    // Picture names are kept whole however long they are.
    const std::string longName(120, 'p');
    EXPECT_EQ(magic::picturePath("September", longName).size(), std::string("September/Magic/Picture/").size() + 120);
}

// A difference off its picture (or a picture shrunk under it) is a tap area no finger finds.
TEST(MagicData, DifferencesMustLieOnTheirPicture) {
    const engine::Size picture(400.f, 300.f);
    struct Case {
        std::vector<magic::Difference> differences;
        const char* fault;
    } cases[] = {
        {{{0, 0}, {400, 300}, {200, 150}}, ""},
        {{{10, 10}, {401, 10}}, "the difference at (401, 10) lies outside the 400 x 300 picture"},
        {{{-1, 10}}, "the difference at (-1, 10) lies outside the 400 x 300 picture"},
        {{{10, 1000000000}}, "the difference at (10, 1000000000) lies outside the 400 x 300 picture"},
    };
    // The borders count as inside, so (400, 300) passes and (401, 10) does not. An empty text
    // means that no place lies outside.
    for (const Case& c : cases) EXPECT_EQ(magic::differenceOutside(c.differences, picture), c.fault);
    EXPECT_EQ(magic::differenceOutside({{5, 5}}, engine::Size(1.f, 1.f)),
              "the difference at (5, 5) lies outside the 1 x 1 picture");
}

TEST(MagicData, TheTimeBarLastsTwelveHundredFiftyTicks) {
    float time = magic::kFullTime;
    int ticks = 0;
    while (time > 0.f && ticks < 5000) {
        // A full bar of 100 loses about 100 / 1250 = 0.08 a tick. Repeated float subtraction
        // rounds, hence the tolerance of one tick, and the 5000 limit ends the loop should the
        // time stop falling.
        time = magic::tick(time, false);
        ++ticks;
    }
    EXPECT_NEAR(ticks, 1250, 1);
    EXPECT_FLOAT_EQ(magic::tick(50.f, true), 50.f) << "a solved round stands still";
    EXPECT_FLOAT_EQ(magic::tick(-1.f, false), -1.f);
    const engine::Rect panel = magic::panelRect(engine::Vec2(562.f, 290.f), engine::Size(1700.f, 1000.f));
    // The panel is half the given size, 850 x 500, centred on the given point: its left edge is at
    // 137 and its top at 540.
    EXPECT_FLOAT_EQ(panel.getMinX(), 562.f - 425.f);
    EXPECT_FLOAT_EQ(panel.getMaxY(), 290.f + 250.f);
}

}  // namespace
