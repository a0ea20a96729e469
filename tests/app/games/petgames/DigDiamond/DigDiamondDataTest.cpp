/*
 * Checks the digging game's rules as plain functions: which tiles can be reached, what a drawn
 * number hides, how the gem bar fills and where a gem flies to, and the text of the usage record.
 * Most are tables that include the values on both sides of a limit.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "games/petgames/DigDiamond/DigDiamondData.h"

namespace {

struct NeighbourCase {
    int tile, pet;
    bool neighbour;
};
class DigNeighbour : public ::testing::TestWithParam<NeighbourCase> {};
// Only the difference of the two numbers counts, 1 or 7 in either direction. So 6 and 7 are
// neighbours even though, in rows of seven counted from 0, one ends a row and the other begins the
// next.
TEST_P(DigNeighbour, DiffersBySevenOrOneWithoutARowCheck) {
    EXPECT_EQ(dig::isNeighbour(GetParam().tile, GetParam().pet), GetParam().neighbour);
}
INSTANTIATE_TEST_SUITE_P(Cases, DigNeighbour,
                         ::testing::Values(NeighbourCase{25, 26, true}, NeighbourCase{27, 26, true},
                                           NeighbourCase{19, 26, true}, NeighbourCase{28, 26, false},
                                           NeighbourCase{26, 26, false}, NeighbourCase{24, 26, false},
                                           NeighbourCase{7, 6, true}, NeighbourCase{6, 7, true},
                                           NeighbourCase{12, 26, false}));

struct ContentCase {
    int value;
    dig::Content content;
};
class DigContent : public ::testing::TestWithParam<ContentCase> {};
// Of the numbers 1 to 100, 30 are gems, 60 are earth and 10 are rock.
TEST_P(DigContent, ClassesGemEarthAndRock) {
    EXPECT_EQ(dig::contentOf(GetParam().value), GetParam().content);
}
INSTANTIATE_TEST_SUITE_P(Cases, DigContent,
                         ::testing::Values(ContentCase{1, dig::Content::Gem}, ContentCase{30, dig::Content::Gem},
                                           ContentCase{31, dig::Content::Earth}, ContentCase{90, dig::Content::Earth},
                                           ContentCase{91, dig::Content::Rock}, ContentCase{100, dig::Content::Rock}));

TEST(DigContentDraw, GivesOneToAHundredAndGemPicturesOneToFour) {
    EXPECT_EQ(dig::drawContent(0), 1);
    EXPECT_EQ(dig::drawContent(99), 100);
    // The draw is the random number modulo 100, plus 1. The largest 32-bit value gives 47 + 1 =
    // 48, so the 1 must be added after the modulo to avoid an overflow.
    EXPECT_EQ(dig::drawContent(2147483647), 48);
    EXPECT_EQ(dig::gemPicture(4), 1);
    // The picture is the value modulo 4, plus 1: 27 leaves 3 and gives 4.
    EXPECT_EQ(dig::gemPicture(27), 4);
}

struct TickCase {
    int before, after;
    bool opens;
};
class DigBar : public ::testing::TestWithParam<TickCase> {};
// Filled from 0 in twos, the bar reaches 100 after fifty ticks; the next one jumps to 103 and
// opens the box. At 103 it stands still, so the box opens once.
TEST_P(DigBar, GrowsByTwoAndOpensTheBoxOnlyFromAHundredToAHundredAndTwo) {
    dig::BarTick tick = dig::barTick(GetParam().before);
    EXPECT_EQ(tick.percent, GetParam().after);
    EXPECT_EQ(tick.opensBox, GetParam().opens);
}
INSTANTIATE_TEST_SUITE_P(Cases, DigBar,
                         ::testing::Values(TickCase{0, 2, false}, TickCase{97, 99, false}, TickCase{98, 100, false},
                                           TickCase{99, 99, false}, TickCase{100, 103, true}, TickCase{102, 103, true},
                                           TickCase{103, 103, false}, TickCase{104, 104, false}));

TEST(DigGemTarget, RunsAlongTheBarAndStopsAtItsRightEnd) {
    EXPECT_FLOAT_EQ(dig::gemTargetX(452.f, 350.f, 0), 452.f - 175.f + 30.f);
    EXPECT_FLOAT_EQ(dig::gemTargetX(452.f, 350.f, 100), 452.f + 175.f + 30.f);
    // At 0 and 100 the target is 30 to the right of the bar's ends, 307 and 657. Past 100 it is
    // the right end itself, 627.
    EXPECT_FLOAT_EQ(dig::gemTargetX(452.f, 350.f, 101), 452.f + 175.f);
}

TEST(DigOreRecord, IsTheOpeningRecordWithItsKeysInOrder) {
    pet::UsageContext c{"Pixel", "14", "2.1", "android", "11-七月", 0, 1630857600000};
    EXPECT_EQ(dig::oreUsageRecord(c),
              "[{\"devm\":\"Pixel\", \"op\":\"petOreIn\",\"devs\":\"14\",\"appVersion\":\"2.1\", "
              "\"systemVersion\":\"android\",\"starName\":\"11-七月\",\"member\":\"1\",\"year\":\"\","
              "\"modularName\":\"2\",\"module\":\"pm-tarvo-child-app\",\"time\":1630857600000}]");
    // A year of 0 is written as an empty text above; any other must be a quoted string, not a
    // number.
    c.year = 2021;
    rapidjson::Document doc;
    doc.Parse(dig::oreUsageRecord(c).c_str());
    ASSERT_TRUE(doc.IsArray());
    EXPECT_STREQ(doc[0]["year"].GetString(), "2021");
}

}  // namespace
