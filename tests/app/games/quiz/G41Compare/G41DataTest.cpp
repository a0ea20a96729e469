/*
 * Checks the stage parsing, question drawing and answer rules behind a picture comparison quiz,
 * without starting the layer. The draws take their random source as a function argument, so the
 * tests pass in fixed functions and get repeatable lists. Stage text is turned into keys plus a
 * fault message, and an empty message means the stage can be played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/quiz/G41Compare/G41Data.h"

namespace {

// A draw that always gives the last index: the shuffle then rotates nothing but swaps in order.
int lastIndex(int n) {
    // The largest index a draw over n entries may return; n must be at least 1.
    return n - 1;
}

TEST(G41Data, StageKeysAndTheirFaults) {
    struct Case {
        g41::StageDataDic stage;
        int group, rounds;
        bool teaching;
        const char* fault;
    } cases[] = {
        {{{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "1"}}, 2, 3, true, ""},
        {{{"GQuestIdx", "3x"}, {"StageNum", "1"}, {"Teach", "0"}}, 3, 1, false, ""},
        {{{"GQuestIdx", "4"}, {"StageNum", "3"}}, 4, 3, false, "\"GQuestIdx\" 4 is no question group"},
        {{{"GQuestIdx", "one"}, {"StageNum", "3"}}, 0, 3, false, "\"GQuestIdx\" 0 is no question group"},
        {{{"GQuestIdx", "1"}, {"StageNum", "4"}}, 1, 4, false, "\"StageNum\" 4 rounds"},
        {{{"GQuestIdx", "1"}}, 1, 0, false, "\"StageNum\" 0 rounds"},
    };
    // The numbers are checked in the faulty rows too: "3x" reads as 3, "one" and a missing key as
    // 0.
    for (const Case& c : cases) {
        g41::StageKeys keys = g41::readStageKeys(c.stage);
        EXPECT_EQ(keys.questionGroup, c.group);
        EXPECT_EQ(keys.roundTotal, c.rounds);
        EXPECT_EQ(keys.teaching, c.teaching);
        if (*c.fault)
            EXPECT_NE(keys.fault.find(c.fault), std::string::npos) << keys.fault;
        else
            EXPECT_EQ(keys.fault, "");
    }
}

TEST(G41Data, QuestionGroupsDrawTheirQuestions) {
    auto sorted = [](std::vector<int> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    EXPECT_EQ(sorted(g41::questionList(1, lastIndex)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sorted(g41::questionList(2, lastIndex)), (std::vector<int>{4, 5, 6}));
    // Group 3: three different questions of all six, whatever the draw.
    for (int seed = 0; seed < 6; ++seed) {
        // The added n drops out of the remainder, so this is seed * 7 modulo n: seed 1 gives 1 for
        // n = 6 and 2 for n = 5.
        std::vector<int> list = g41::questionList(3, [seed](int n) { return (seed * 7 + n) % n; });
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(std::set<int>(list.begin(), list.end()).size(), 3u);
        for (int q : list) EXPECT_TRUE(q >= 1 && q <= 6) << q;
    }
    EXPECT_EQ(sorted(g41::characterOrder(lastIndex)), (std::vector<int>{1, 2, 3}));
}

TEST(G41Data, TheFourthVoiceOfAThreePictureQuestionIsAnsweredByPictureTwo) {
    struct Case {
        int question, tag, right;
        bool expected;
    } cases[] = {
        {2, 2, 4, true},  {2, 1, 4, false}, {2, 3, 4, false}, {2, 2, 2, true}, {1, 1, 1, true},
        {3, 3, 1, false}, {5, 4, 4, true},  {5, 2, 4, false}, {6, 1, 1, true},
    };
    // Question 2 has three pictures, so voice 4 expects tag 2; question 5 has four, so voice 4
    // expects tag 4.
    for (const Case& c : cases)
        EXPECT_EQ(g41::isRightPicture(c.question, c.tag, c.right), c.expected)
            << "question " << c.question << " tag " << c.tag << " right " << c.right;
    EXPECT_EQ(g41::pictureCount(3), 3);
    EXPECT_EQ(g41::pictureCount(4), 4);
    EXPECT_EQ(g41::pictureLayout(4).positions.size(), 4u);
    EXPECT_EQ(g41::characterPlace(2, 1024.f).position, engine::Vec2(874.f, -80.f));
}

}  // namespace
