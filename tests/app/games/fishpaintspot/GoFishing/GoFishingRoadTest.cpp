#include "../../MonthRoadTest.h"

namespace {

class GoFishingRoadTest : public MonthRoadTest {
protected:
    GoFishingRoadTest() : MonthRoadTest("June") {}

    void expectCleanRun(const kidsdesktoptest::ProgramRun& result) {
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(result.has("gameId : 36")) << result.output;
        EXPECT_FALSE(result.has("the play ends with the score so far")) << result.output;
    }
};

// The tutorial watched to its end (the hand, the tap on the right fish, the catch), then three
// rounds of one fish each: right, a distractor, right; two rounds won give 80.
TEST_F(GoFishingRoadTest, TheTutorialIsWatchedThenTwoOfThreeRoundsAreWon) {
    const std::string script = enterStage("1093") +
                               "; wait 21; screenshot question; wait 25.5; screenshot hand; tapnode studyFish;"
                               " wait 3; screenshot tutorialCatch; wait 30; tapnode askedFish; wait 2.2;"
                               " screenshot cast; wait 27.8; tapnode otherFish; wait 2.5; screenshot escape;"
                               " wait 22.5; tapnode askedFish; waitnode giftBox 20; wait 1; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1093"});
    expectCleanRun(result);
    for (const char* shot : {"question", "hand", "tutorialCatch", "cast", "escape", "results"}) expectShot(shot);
    EXPECT_TRUE(result.has("score = 80")) << result.output;
    EXPECT_EQ(stageText("W1", 1, "GScore"), "80");
    EXPECT_EQ(stageText("W1", 1, "Star"), "2");
}

// The tutorial skipped at once, then three rounds of two fish: both caught, then one caught and a
// distractor, then both caught; two rounds won give 80.
TEST_F(GoFishingRoadTest, TheTutorialIsSkippedThenTwoOfThreeRoundsAreWon) {
    const std::string script = enterStage("1094") +
                               "; wait 4; tapnode skipButton; wait 19; tapnode askedFish; wait 9.5;"
                               " screenshot basket; tapnode askedFish; wait 30; tapnode askedFish; wait 9.5;"
                               " tapnode otherFish; wait 30; tapnode askedFish; wait 9.5; tapnode askedFish;"
                               " waitnode giftBox 20; wait 1; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1094"});
    expectCleanRun(result);
    for (const char* shot : {"basket", "results"}) expectShot(shot);
    EXPECT_TRUE(result.has("score = 80")) << result.output;
    EXPECT_EQ(stageText("W3", 1, "GScore"), "80");
    EXPECT_EQ(stageText("W3", 1, "Star"), "2");
}

}  // namespace
