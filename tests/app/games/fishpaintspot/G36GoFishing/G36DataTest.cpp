/*
 * Checks the fishing game's data rules without a scene: the list of stage files, the contents of
 * one stage file, the places of the fish, their touch areas and the shuffle. Bad input is not
 * thrown but reported in a fault text, and the tests compare only whether that text is empty. The
 * stageFile() helper builds the key map that the reader takes, with counts and lists given
 * separately so that they can disagree.
 */
#include <gtest/gtest.h>

#include "BaseLayer.h"
#include "games/fishpaintspot/G36GoFishing/G36Data.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Counts are passed as text, the way the reader receives them, and nothing is checked here.
ValueMap stageFile(const char* combo, const char* answerCount, const char* answers, const char* errorCount,
                   const char* errors, const char* quesCount) {
    return {{"comboType", Value(combo)},   {"answerCount", Value(answerCount)}, {"answerArr", Value(answers)},
            {"errorCount", Value(errorCount)}, {"errorArr", Value(errors)},     {"quesCount", Value(quesCount)}};
}

TEST(G36Data, StageKeysWantThreeStageFiles) {
    struct Case {
        // Three is the least: four names are accepted, and so is one name repeated. With too few,
        // the names read are still returned beside the fault.
        const char* ids;
        std::vector<int> questIds;
        bool fault;
    } cases[] = {
        {"1_2_3", {1, 2, 3}, false}, {"4_1_2_3", {4, 1, 2, 3}, false}, {"2_2_2", {2, 2, 2}, false},
        {"1_2", {1, 2}, true},       {"", {}, true},
    };
    for (const Case& c : cases) {
        g36::StageKeys keys = g36::readStageKeys({{"GQuestIdx", c.ids}, {"RId", "1"}, {"Teach", "0"}});
        EXPECT_EQ(keys.questIds, c.questIds) << c.ids;
        EXPECT_EQ(!keys.fault.empty(), c.fault) << c.ids;
    }
}

TEST(G36Data, StageFilesAndTheirFaults) {
    // The limits together: right and wrong fish share seven slots, so 3 + 4 fits and 3 + 5 does
    // not. Each list must hold at least its count, at least two shapes are needed, and the number
    // to tap lies between 1 and the right fish.
    struct Case {
        ValueMap file;
        bool fault;
        const char* why;
    } cases[] = {
        {stageFile("a,b", "3", "x,y,z", "2", "p,q", "2"), false, "within the limits"},
        {stageFile("a,b", "3", "x,y,z", "4", "p,q,r,s", "3"), false, "seven fish in seven slots"},
        {stageFile("a,b", "3", "x,y,z", "5", "p,q,r,s,t", "2"), true, "eight fish for seven slots"},
        {stageFile("a,b", "3", "x,y", "1", "p", "2"), true, "answer list shorter than its count"},
        {stageFile("a,b", "2", "x,y", "3", "p,q", "2"), true, "error list shorter than its count"},
        {stageFile("a", "2", "x,y", "1", "p", "1"), true, "one shape"},
        {stageFile("a,b", "2", "x,y", "1", "p", "3"), true, "more to tap than right fish"},
        {stageFile("a,b", "2", "x,y", "1", "p", "0"), true, "nothing to tap"},
        {ValueMap{{"comboType", Value("a,b")}}, true, "missing keys"},
        {ValueMap{}, true, "no file"},
    };
    for (const Case& c : cases) EXPECT_EQ(!g36::readStageFile(c.file).fault.empty(), c.fault) << c.why;
    // A list may be longer than its count. All three answers are kept although only two are
    // counted, so code that uses the list must go by the count.
    g36::StageFile stage = g36::readStageFile(stageFile("star,heart,circle", "2", "x,y,z", "1", "p,q", "1"));
    EXPECT_EQ(stage.combo, (std::vector<std::string>{"star", "heart", "circle"}));
    EXPECT_EQ(stage.answers.size(), 3u);
    EXPECT_EQ(stage.answerCount, 2);
}

TEST(G36Data, SlotsHitRectanglesScoresAndTheShuffle) {
    const engine::Size logic(1024.f, 640.f);
    // Slots are fractions of the logic size, so they move with the screen: slot 0 is at 0.12 *
    // 1024 = 122.88.
    EXPECT_FLOAT_EQ(g36::slot(0, logic).x, 0.12f * 1024.f);
    EXPECT_FLOAT_EQ(g36::slot(3, logic).y, 0.26f * 640.f);
    EXPECT_FLOAT_EQ(g36::slot(6, logic).x, 0.88f * 1024.f);
    EXPECT_FLOAT_EQ(g36::slot(6, logic).y, 0.52f * 640.f);
    // The position is the centre: 100 gives 60 to 140 for a width of 80, and 200 gives 180 to 220
    // for a height of 40.
    const engine::Rect r = g36::fishHitRect(engine::Vec2(100.f, 200.f), engine::Size(80.f, 40.f));
    EXPECT_FLOAT_EQ(r.getMinX(), 60.f);
    EXPECT_FLOAT_EQ(r.getMaxX(), 140.f);
    EXPECT_FLOAT_EQ(r.getMinY(), 180.f);
    EXPECT_FLOAT_EQ(r.getMaxY(), 220.f);
    // The same draws give the same permutation of lists of one length.
    std::vector<int> a{1, 2, 3, 4, 5}, b{1, 2, 3, 4, 5};
    // The draw depends on n alone and keeps no state, so both calls get the same picks. For five,
    // four, three and two it gives 2, 3, 1 and 1.
    auto draw = [](int n) { return 7 % n; };
    BaseLayer::shuffle(a, draw);
    BaseLayer::shuffle(b, draw);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, (std::vector<int>{1, 2, 3, 4, 5}));
}

}  // namespace
