/*
 * Runs the whole program on a script of timed steps, from entering a stage to the results, then
 * checks its output, its screenshots and the score and stars stored for the stage. The waits must
 * outlast the introductions, or the taps come too early to count.
 */
#include "../../MonthRoadTest.h"

namespace {

class MagicRoadTest : public MonthRoadTest {
protected:
    MagicRoadTest() : MonthRoadTest("June") {}

    // Returns script text that starts with a separator, so it can be appended to any step. Each
    // tap must reach a difference not found yet for the round to be solved.
    static std::string findAll(int differences) {
        std::string steps;
        for (int i = 0; i < differences; ++i) steps += "; tapnode difference; wait 0.3";
        return steps;
    }
    void expectCleanRun(const kidsdesktoptest::ProgramRun& result) {
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(result.has("gameId : 5")) << result.output;
        EXPECT_FALSE(result.has("the play ends with the score so far")) << result.output;
    }
};

// The teaching round solved, scored round 1 solved, round 2 run out of time, round 3 solved: 80.
TEST_F(MagicRoadTest, TheTeachingRoundThenTwoRoundsSolvedAndOneOutOfTime) {
    const std::string script = enterStage("1097") + "; wait 9; screenshot teaching" + findAll(3) +
                               "; screenshot found; wait 6; wait 9" + findAll(3) +
                               "; wait 2; wait 252; screenshot timeUp; tapnode grayOverlay; wait 9" + findAll(3) +
                               "; waitnode giftBox 15; wait 1; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1097"});
    expectCleanRun(result);
    for (const char* shot : {"teaching", "found", "timeUp", "results"}) expectShot(shot);
    EXPECT_TRUE(result.has("时间到了！！！")) << result.output;
    EXPECT_EQ(stageText("W2", 1, "GScore"), "80");
    EXPECT_EQ(stageText("W2", 1, "Star"), "2");
}

// Single pictures of type 3, level 2: the three files in order, every difference found: 100.
TEST_F(MagicRoadTest, ThreeSinglePicturesAreSolved) {
    // At level 2 the file follows the round number and not the drawn question, so the pictures and
    // their order are the same in every run.
    std::string script = enterStage("1098");
    for (int round = 0; round < 3; ++round) script += "; wait 11" + findAll(3) + "; wait 2";
    script += "; waitnode giftBox 15; wait 1; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1098"});
    expectCleanRun(result);
    expectShot("results");
    EXPECT_EQ(stageText("W4", 1, "GScore"), "100");
    EXPECT_EQ(stageText("W4", 1, "Star"), "3");
}

}  // namespace
