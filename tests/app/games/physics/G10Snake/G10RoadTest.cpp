// kids-desktop plays the snake's November stage from the map: it chases the dots, then the
// obstacles, until one ends the round.
#include <gtest/gtest.h>

#include "../PhysicsFrame/NovemberRoad.h"

namespace {

TEST_F(NovemberRoadTest, TheSnakeEatsDotsUntilItMeetsAnObstacle) {
    // Drags from the first dot to the head steer it at the dots, about 20 s; then, once there
    // is one (grown in from nothing), drags from the first obstacle steer it at the obstacles. A drag that begins on the
    // pause button is let go elsewhere; one that the button takes whole (the head under it too)
    // pauses the round, and the continue button after each run of drags resumes it.
    const std::string steer = "tapshown continueButton; ";
    std::string food, obstacles;
    for (int i = 0; i < 2; ++i) food += "dragnodes FOOD HEAD 0.3; " + steer;
    // An obstacle that drifts off the screen is none to steer at: the runs of drags go on, half
    // a second apart, until a new one is there.
    for (int i = 0; i < 20; ++i) obstacles += "dragnodes OBSTACLE HEAD 0.3; " + steer + "wait 0.5; ";
    kidsdesktoptest::ProgramRun result = play("1024", "wait 7; screenshot dots; " + food + "screenshot grown; " +
                                                          "waitnode OBSTACLE 60; wait 1; " + obstacles +
                                                          "wait 4; screenshot results");
    ASSERT_EQ(result.status, 0) << result.output;
    expectContentRead(result);
    EXPECT_TRUE(result.has("totalEatLength = 2")) << "20 and more: the obstacles came" << result.output;
    EXPECT_TRUE(result.has("gameTimeCount = ")) << result.output;
    const StageResult stage = stageResult("1024");
    struct Row {
        const char *score, *star;
    } rows[] = {{"60", "1"}, {"80", "2"}, {"100", "3"}};
    bool known = false;
    for (const Row& row : rows) known = known || (stage.score == row.score && stage.star == row.star);
    EXPECT_TRUE(known) << stage.score << " " << stage.star;
    expectShot("dots");
    expectShot("grown", "dots");
    expectShot("results", "grown");
}

}  // namespace
