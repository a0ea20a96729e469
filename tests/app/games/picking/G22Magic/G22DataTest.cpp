/*
 * Tests the magic box's planning functions directly, without starting the game layer. A stage's
 * text keys are read into a stage or refused with a reason. The group number then becomes a list
 * of rule kinds, and those kinds decide which items may be drawn. Kinds 1 to 3 form one family
 * with items 1 to 7, and kinds 4 to 6 the other with items 8 to 14. The randomness is handed in by
 * the caller, so the tests can seed it or count the draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/Random.h"
#include "games/picking/G22Magic/G22Data.h"
#include "support/Harness.h"

namespace {

class G22DataTest : public testsupport::EngineTest {
protected:
    static int uniform(int a, int b) { return engine::random::uniformInt(a, b); }
    static void noShuffle(std::vector<int>&) {}
};

TEST_F(G22DataTest, StageKeysOutsideThePlanAreFaults) {
    struct Case {
        const char* name;
        picking::StageData data;
        bool ok;
        // A piece of text that must occur in the reason. A key that is missing or not a number is
        // reported with the value 0, so "x" for StageNum gives "StageNum 0".
        const char* why;
    } cases[] = {
        {"plain", {{"GTpIdx", "1"}, {"GQuestIdx", "3"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "1"}}, true, ""},
        {"one round", {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}}, true, ""},
        {"group 0", {{"GTpIdx", "1"}, {"GQuestIdx", "0"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}}, false, "GQuestIdx 0"},
        {"group 4", {{"GTpIdx", "1"}, {"GQuestIdx", "4"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}}, false, "GQuestIdx 4"},
        {"past the rules", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "4"}, {"RId", "1"}, {"Teach", "0"}}, false, "StageNum 4"},
        {"no rounds", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "x"}, {"RId", "1"}, {"Teach", "0"}}, false, "StageNum 0"},
        {"no group key", {{"GTpIdx", "1"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}}, false, "GQuestIdx 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g22::Stage stage;
        std::string why;
        EXPECT_EQ(g22::readStage(c.data, stage, why), c.ok);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // One case leaves the key out, so the line is logged once. The case with an explicit "0" fails
    // with the same reason but must not add a second line.
    EXPECT_EQ(logCount("magic box: the stage has no \"GQuestIdx\"; read as 0"), 1u);
}

TEST_F(G22DataTest, EachGroupPlaysItsFamiliesWithItemsOfTheirOwn) {
    for (int group = 1; group <= 3; ++group) {
        for (int run = 0; run < 20; ++run) {
            SCOPED_TRACE(group);
            // Both generators are seeded from the run number, as the item draw uses uniformInt and
            // the shuffle below uses nextC; a failing run can then be repeated.
            randomSource().seedInt(static_cast<uint32_t>(run));
            randomSource().seedC(static_cast<unsigned>(run));
            std::vector<int> rules = g22::planRules(group, [](std::vector<int>& list) {
                for (std::size_t k = 1; k < list.size(); ++k)
                    std::swap(list[k], list[static_cast<std::size_t>(engine::random::nextC()) % (k + 1)]);
            });
            ASSERT_EQ(rules.size(), 3u);
            EXPECT_EQ(std::set<int>(rules.begin(), rules.end()).size(), 3u);
            // Group 1 draws from kinds 1 to 3, group 2 from kinds 4 to 6, and group 3 from all
            // six, so a set of group 3 may mix the families.
            const int lowest = group == 2 ? 4 : 1, highest = group == 1 ? 3 : 6;
            for (int kind : rules) EXPECT_TRUE(kind >= lowest && kind <= highest) << kind;
            std::vector<int> items;
            std::string why;
            ASSERT_TRUE(g22::planItems(rules, 3, uniform, items, why)) << why;
            EXPECT_EQ(std::set<int>(items.begin(), items.end()).size(), 3u) << "no item twice";
            for (std::size_t r = 0; r < 3; ++r) {
                // The item range follows the round's own kind and not the group: kind 2 allows
                // items 1 to 7, kind 5 items 8 to 14.
                const int first = rules[r] < 4 ? 1 : 8;
                EXPECT_TRUE(items[r] >= first && items[r] <= first + 6) << "item " << items[r] << " kind " << rules[r];
            }
        }
    }
}

TEST_F(G22DataTest, AnItemPlanThatCannotBeFilledIsRefusedWithoutDrawing) {
    struct Case {
        const char* name;
        std::vector<int> rules;
        int count;
        const char* why;
    } cases[] = {
        {"more rounds than rules", {1, 2, 3}, 4, "more rules"},
        {"eight rounds of one family", {1, 2, 3, 1, 2, 3, 1, 2}, 8, "fewer than the 8 items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int draws = 0;
        std::vector<int> items;
        std::string why;
        // The comma expression counts the draw and returns the low bound. A refusal must come
        // before the first draw, so the count stays 0 and the item list stays empty.
        EXPECT_FALSE(g22::planItems(c.rules, c.count, [&draws](int a, int) { return ++draws, a; }, items, why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(draws, 0);
        EXPECT_TRUE(items.empty());
    }
    // Seven rounds of one family take every item of it.
    std::vector<int> items;
    std::string why;
    ASSERT_TRUE(g22::planItems({4, 5, 6, 4, 5, 6, 4}, 7, uniform, items, why));
    // The draw order is random, so the list is sorted before it is compared with the whole family.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<int>{8, 9, 10, 11, 12, 13, 14}));
}

TEST_F(G22DataTest, TheWrongBoardsShowTheOtherKindsOfTheFamily) {
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        std::vector<int> others = g22::otherKinds(kind, uniform);
        ASSERT_EQ(others.size(), 2u);
        std::set<int> all(others.begin(), others.end());
        all.insert(kind);
        const int first = kind < 4 ? 1 : 4;
        // Three members prove that the two others differ from one another and from the kind
        // itself. For kind 5 they must be 4 and 6.
        EXPECT_EQ(all, (std::set<int>{first, first + 1, first + 2}));
    }
}

TEST_F(G22DataTest, TheBoxDisplayFollowsTheKind) {
    struct Case {
        int kind;
        // In these rows b is the distance from a to the target: -80 - (-260) = 180 for kind 1.
        float a, to, b;
        int sample;
    } cases[] = {{1, -260, -80, 180, 0}, {2, -280, -130, 150, 0}, {3, -220, 0, 220, 0},
                 {5, -220, 0, 220, 0},   {6, -220, 0, 220, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const g22::DisplayX x = g22::displayX(c.kind);
        EXPECT_FLOAT_EQ(x.a, c.a);
        EXPECT_FLOAT_EQ(x.to, c.to);
        EXPECT_FLOAT_EQ(x.b, c.b);
        EXPECT_EQ(g22::sampleBefore(c.kind), c.sample);
    }
}

TEST_F(G22DataTest, TheItemWaitsForASeamOfTheBelt) {
    const float width = 1024.f, w = 334.f, step = 1.3f;
    const float left = width / 2 - 2 * w;  // -156
    struct Case {
        const char* name;
        std::vector<float> xs;
        float expected;
    } cases[] = {
        {"nothing in range", {100.f, 200.f, 900.f}, 0.f},
        // A segment one whole width from the left end: t = s, so it waits s - s/2.
        {"on a whole width", {left + 2 * w}, step / 2},
        // 0.4 of a width short of a whole one: t = 0.4 s waits t + s/2.
        {"short of a seam", {left + 2.6f * w}, step * 0.9f},
        // 0.6 of a width short: t = 0.6 s waits t - s/2.
        {"further from a seam", {left + 2.4f * w}, step * 0.1f},
        // The first segment in range decides, whatever the later ones say.
        {"first in range", {10.f, left + 2.75f * w, left + 2 * w}, step * 0.25f - step / 2 + step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The wait is the time t to the next whole width, less half a step, with a whole step
        // added if that is not above 0. At 2.6 widths t is 0.4 * 1.3 = 0.52, and 0.52 - 0.65 + 1.3
        // = 1.17.
        const float t = g22::synTimeDelta(c.xs, width, w, step);
        EXPECT_NEAR(t, c.expected, 1e-4f);
        // An expected 0 stands for no segment in range; a real wait lies above 0 and is at most
        // one step.
        if (c.expected > 0.f) {
            EXPECT_GT(t, 0.f);
            EXPECT_LE(t, step + 1e-4f);
        }
    }
}

}  // namespace
