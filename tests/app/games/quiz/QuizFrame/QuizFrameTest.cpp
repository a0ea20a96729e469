#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "BaseLayer.h"
#include "engine/Random.h"
#include "games/quiz/QuizFrame/QuizFrame.h"
#include "support/Harness.h"

namespace {

class QuizFrameTest : public testsupport::EngineTest {};

TEST_F(QuizFrameTest, StageKeysReadLeadingNumbersAndLogAMissingKey) {
    std::map<std::string, std::string> stage = {
        {"GTpIdx", "4"}, {"RId", "12abc"}, {"Teach", "abc"}, {"StageNum", " 3"}};
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"GTpIdx", 4}, {"RId", 12}, {"Teach", 0}, {"StageNum", 3}};
    for (const Case& c : cases) EXPECT_EQ(BaseLayer::stageInt(stage, c.key, "quiz"), c.value) << c.key;
    EXPECT_FALSE(logContains("\"GTpIdx\""));
    EXPECT_EQ(BaseLayer::stageInt(stage, "GQuestIdx", "quiz"), 0);
    EXPECT_TRUE(logContains("quiz: the stage has no \"GQuestIdx\""));
}

TEST_F(QuizFrameTest, TheDistinctDrawTakesThreeValuesOrAllThereAre) {
    struct Case {
        int n;
        std::vector<int> before;
        std::size_t size;
    } cases[] = {{24, {}, 3}, {36, {}, 3}, {2, {}, 2}, {1, {}, 1}, {3, {}, 3}, {5, {4}, 4}, {0, {}, 0}};
    for (const Case& c : cases) {
        for (int seed = 0; seed < 20; ++seed) {
            engine::random::seedC(static_cast<unsigned>(seed));
            std::vector<int> list = c.before;
            quizframe::distinctDraw(list, c.n);
            ASSERT_EQ(list.size(), c.size) << "n " << c.n;
            std::set<int> distinct(list.begin(), list.end());
            EXPECT_EQ(distinct.size(), list.size()) << "n " << c.n;
            for (int v : list) {
                EXPECT_GE(v, 1);
                EXPECT_LE(v, c.n);
            }
        }
    }
}

}  // namespace
