#include "../../MonthRoadTest.h"

namespace {

class G36RoadTest : public MonthRoadTest {
protected:
    G36RoadTest() : MonthRoadTest("June") {}

    /// The stage's `fish` asked fish caught, one tap each, each after the star of the one before
    /// has flown (its flight holds a shield over the screen that takes the taps).
    static std::string solveStage(int fish) {
        std::string steps;
        for (int i = 0; i < fish; ++i) steps += "; tapshown askedFish; wait 2";
        return steps + "; wait 0.5";
    }
    void expectCleanRun(const kidsdesktoptest::ProgramRun& result) {
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(result.has("gameId : 44")) << result.output;
        EXPECT_FALSE(result.has("the play ends with the score so far")) << result.output;
    }
};

// The tutorial watched to the tap on its right fish, then three stages (of two, two and one asked
// fish) solved: 100.
TEST_F(G36RoadTest, TheTutorialIsWatchedThenEveryStageIsSolved) {
    const std::string script = enterStage("1095") + "; wait 8; screenshot tutorial; wait 11.5; screenshot hand;" +
                               " tapnode studyFish; wait 4.5; screenshot stage" + solveStage(2) +
                               "; tapshown askedFish; wait 0.5; screenshot caught; wait 1.5; tapshown askedFish;"
                               " wait 2.5" + solveStage(1) +
                               "; waitnode giftBox 15; wait 1; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1095"});
    expectCleanRun(result);
    for (const char* shot : {"tutorial", "hand", "stage", "caught", "results"}) expectShot(shot);
    EXPECT_EQ(stageText("W2", 0, "GScore"), "100");
    EXPECT_EQ(stageText("W2", 0, "Star"), "3");
}

// Without a tutorial: a stage of two fish solved, a wrong fish, a stage of three solved: 80.
TEST_F(G36RoadTest, AWrongFishFailsOneStageOfThree) {
    const std::string script = enterStage("1096") + "; wait 1" + solveStage(2) +
                               "; tapnode otherFish; wait 0.5; screenshot wrong; wait 5" + solveStage(3) +
                               "; waitnode giftBox 15; wait 1; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1096"});
    expectCleanRun(result);
    for (const char* shot : {"wrong", "results"}) expectShot(shot);
    EXPECT_EQ(stageText("W4", 0, "GScore"), "80");
    EXPECT_EQ(stageText("W4", 0, "Star"), "2");
}

}  // namespace
