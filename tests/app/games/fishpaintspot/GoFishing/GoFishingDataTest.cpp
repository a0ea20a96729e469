/*
 * Checks the game's data functions without starting a layer: reading a stage's keys, reading one
 * round file, and working out tracks, tap areas and picture names. Both readers report trouble
 * through a fault string that is empty when the data can be played. Tables pair each input with
 * whether a fault is expected, and two small builders make the round files as value maps in
 * memory, so nothing is read from disk.
 */
#include <gtest/gtest.h>

#include "games/fishpaintspot/GoFishing/GoFishingData.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// A right fish gets no "isErrorFish" key at all, because writing it with "0" would turn the fish
// into a distractor.
ValueMap fish(const char* file, bool error) {
    ValueMap m{{"fileName", Value(file)}};
    if (error) m["isErrorFish"] = Value("0");  // any value, zero too, marks a distractor
    return m;
}

// Distractors go in first: with three right fish and two errors, entries 0 and 1 are distractors
// and 2 to 4 are right. The checks on fish[0] and fish[4] below rely on that order. The asked
// count is free of the list, so a case can ask for more fish than it holds.
ValueMap roundFile(const char* count, const char* combo, int right, int errors) {
    ValueVector list;
    for (int i = 0; i < errors; ++i) list.emplace_back(fish("bad.png", true));
    for (int i = 0; i < right; ++i) list.emplace_back(fish("good.png", false));
    return {{"quesCount", Value(count)}, {"comboType", Value(combo)}, {"fishArr", Value(list)}};
}

TEST(GoFishingData, StageKeysAndTheirFaults) {
    struct Case {
        const char* rounds;
        const char* ids;
        std::size_t idCount;
        bool fault;
    } cases[] = {
        {"3", "1_2_3", 3, false}, {"2", "4_1", 2, false},  {"3", "1_2", 2, true},  // fewer ids than rounds
        {"0", "1", 1, false},     {"x", "1", 1, false},    // no number: one round
        {"4", "1_2_3_4", 4, true},                         // past the score table
        {"1", "", 0, true},
    };
    for (const Case& c : cases) {
        gofishing::StageKeys keys =
            gofishing::readStageKeys({{"StageNum", c.rounds}, {"GQuestIdx", c.ids}, {"RId", "2"}, {"Teach", "1"}});
        // The ids are counted for faulty cases too: "1_2" for three rounds yields two ids along
        // with the fault.
        EXPECT_EQ(keys.questIds.size(), c.idCount) << c.rounds << " " << c.ids;
        EXPECT_EQ(!keys.fault.empty(), c.fault) << c.rounds << " " << c.ids;
        EXPECT_EQ(keys.picSet, 2);
        EXPECT_TRUE(keys.teach);
    }
    // Zero is raised to one round, which is why "0" with the single id "1" passes in the table
    // above.
    EXPECT_EQ(gofishing::roundsToPlay(0), 1);
    EXPECT_EQ(gofishing::roundsToPlay(3), 3);
}

TEST(GoFishingData, RoundFilesAndTheirFaults) {
    struct Case {
        ValueMap file;
        bool fault;
        const char* why;
    } cases[] = {
        {roundFile("2", "1,2", 3, 2), false, "a round within the limits"},
        {roundFile("1", "3,4,5", 1, 5), false, "six fish on six tracks"},
        {roundFile("1", "3,4", 1, 6), true, "seven fish for six tracks"},
        {roundFile("3", "1,2", 2, 0), true, "fewer right fish than asked"},
        {roundFile("1", "2", 2, 1), true, "one shape number"},
        {roundFile("1", "", 2, 1), true, "no shape number"},
        {roundFile("1", "1,6", 2, 1), true, "a shape past 5"},
        {roundFile("0", "1,2", 2, 1), true, "nothing to catch"},
        {ValueMap{{"quesCount", Value("1")}, {"comboType", Value("1,2")}}, true, "no fish list"},
        {ValueMap{}, true, "an empty file"},
        {ValueMap{{"quesCount", Value("1")},
                  {"comboType", Value("1,2")},
                  {"fishArr", Value(ValueVector{Value(ValueMap{{"isErrorFish", Value("1")}})})}},
         true, "a fish without a picture"},
    };
    for (const Case& c : cases) EXPECT_EQ(!gofishing::readRound(c.file).fault.empty(), c.fault) << c.why;

    gofishing::Round round = gofishing::readRound(roundFile("2", "4,1,3", 3, 2));
    EXPECT_EQ(round.quesCount, 2);
    // The shape numbers keep the order of the file and are not sorted.
    EXPECT_EQ(round.combo, (std::vector<int>{4, 1, 3}));
    ASSERT_EQ(round.fish.size(), 5u);
    EXPECT_TRUE(round.fish[0].isError) << "\"isErrorFish\" of \"0\" is a distractor";
    EXPECT_FALSE(round.fish[4].isError);
}

TEST(GoFishingData, TracksTapAreasShapesAndScores) {
    const engine::Size logic(1024.f, 640.f);
    // Ends scale with the size: track 0 starts at -0.3 * 1024 = -307.2, left of the screen, and
    // stops at 358.4, while track 5 starts at 1331.2, beyond the right edge, and has direction 1.
    gofishing::Track first = gofishing::track(0, logic), last = gofishing::track(5, logic);
    EXPECT_FLOAT_EQ(first.start.x, -0.3f * 1024.f);
    EXPECT_FLOAT_EQ(first.end.x, 0.35f * 1024.f);
    EXPECT_EQ(first.direction, 0);
    EXPECT_FLOAT_EQ(last.start.x, 1.3f * 1024.f);
    EXPECT_FLOAT_EQ(last.end.y, 0.1f * 640.f);
    EXPECT_EQ(last.direction, 1);
    EXPECT_FLOAT_EQ(gofishing::track(4, logic).end.x, 0.75f * 1024.f);

    // The area is lopsided: 0.1 of the width to the left, 0.05 to the right and 0.05 of the height
    // up and down. Around (500, 300) it spans x 397.6 to 551.2 and y 268 to 332.
    const engine::Rect area = gofishing::fishTapArea(engine::Vec2(500.f, 300.f), logic);
    EXPECT_FLOAT_EQ(area.getMinX(), 500.f - 102.4f);
    EXPECT_FLOAT_EQ(area.getMaxX(), 500.f + 51.2f);
    EXPECT_FLOAT_EQ(area.getMinY(), 300.f - 32.f);
    EXPECT_FLOAT_EQ(area.getMaxY(), 300.f + 32.f);

    EXPECT_EQ(gofishing::puzName(1), "g36_p1_image_shape_1.png");
    EXPECT_EQ(gofishing::puzName(5), "g36_p1_image_shape_5.png");
    // Numbers outside 1 to 5 give an empty name and are not clamped to the nearest picture.
    EXPECT_EQ(gofishing::puzName(0), "");
    EXPECT_EQ(gofishing::puzName(6), "");
}

}  // namespace
