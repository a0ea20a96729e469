/*
 * Tests the figure-splitting game's stage reading, question table and question order without
 * starting its layer. Question 0 is the teaching question, and groups 1 to 3 own four questions
 * apiece from 1 to 12. The order picks three of a group's four, with draws and shuffle passed in
 * by the caller, so the tests can script the draws and count the shuffles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/picking/G29GraphDivide/G29Data.h"
#include "support/Harness.h"

namespace {

class G29DataTest : public testsupport::EngineTest {};

TEST_F(G29DataTest, StageKeysPastTheQuestionOrderAreFaults) {
    struct Case {
        const char* name;
        picking::StageData data;
        bool ok;
        const char* why;
    } cases[] = {
        {"plain", {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "1"}}, true, ""},
        {"group 5", {{"GTpIdx", "1"}, {"GQuestIdx", "5"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}}, false, "GQuestIdx 5"},
        {"four rounds", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "4"}, {"RId", "1"}, {"Teach", "0"}}, false, "StageNum 4"},
        {"no rounds key", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"RId", "1"}, {"Teach", "0"}}, false, "StageNum 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g29::Stage stage;
        std::string why;
        EXPECT_EQ(g29::readStage(c.data, stage, why), c.ok);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // A missing key is read as 0 and then refused like a written 0, and the log line tells the two
    // apart.
    EXPECT_TRUE(logContains("figure splitting: the stage has no \"StageNum\"; read as 0"));
}

TEST_F(G29DataTest, EveryQuestionHasASpotForEachFigurePieceAndAPlaceForEachPiece) {
    for (int q = 0; q < g29::kQuestions; ++q) {
        SCOPED_TRACE(q);
        const std::vector<int> numbers = g29::pieces(q);
        const g29::Layout layout = g29::layout(q);
        ASSERT_FALSE(numbers.empty());
        EXPECT_EQ(layout.places.size(), numbers.size());
        // The teaching question has no distractor.
        EXPECT_EQ(layout.spots.size(), q == 0 ? numbers.size() : numbers.size() - 1);
        for (int n : numbers) EXPECT_TRUE(n >= 0 && n <= 11) << n;
    }
    EXPECT_EQ(g29::pieces(5), (std::vector<int>{0, 10, 10, 8, 5})) << "a repeated number is two pieces";
    // Numbers on either side of the table give empty results.
    EXPECT_TRUE(g29::pieces(13).empty());
    EXPECT_TRUE(g29::layout(-1).spots.empty());
}

TEST_F(G29DataTest, TheOrderHoldsThreeQuestionsOfTheGroup) {
    struct Case {
        const char* name;
        // Scripted draws, repeated from the start when they run out. Whether a draw is odd decides
        // if a shuffle follows it.
        std::vector<int> draws;
    } cases[] = {{"never odd", {0, 2, 4, 6}}, {"always odd", {1, 3, 5, 7}}, {"mixed", {1, 0, 0, 1}}};
    for (int group = 1; group <= 3; ++group) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " group " << group);
            std::size_t next = 0;
            int shuffles = 0;
            const std::vector<int> order = g29::questionOrder(
                group, [&] { return c.draws[next++ % c.draws.size()]; },
                [&shuffles](std::vector<int>& list) {
                    ++shuffles;
                    // A rotation stands in for the shuffle: it reorders the list predictably and
                    // keeps its members, so a duplicate could come only from the picking itself.
                    std::rotate(list.begin(), list.begin() + 1, list.end());
                });
            ASSERT_EQ(order.size(), 3u);
            EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 3u);
            // Group 2, for example, owns questions 5 to 8.
            for (int q : order) EXPECT_TRUE(q >= 4 * group - 3 && q <= 4 * group) << q;
            const int odd = static_cast<int>(std::count_if(c.draws.begin(), c.draws.end(), [](int d) { return d % 2; }));
            // The mixed draws 1, 0, 0, 1 give 2 + 1 = 3 shuffles. Four odd draws give 5, which
            // also fixes the number of draws at four.
            EXPECT_EQ(shuffles, odd + 1) << "one shuffle after each odd draw and one at the end";
        }
    }
}

}  // namespace
