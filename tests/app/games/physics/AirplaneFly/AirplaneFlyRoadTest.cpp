// kids-desktop plays the dodging flight's November stages from the map: without teaching it
// flies until an obstacle meets it; with teaching a touch ends the lesson, and a held finger
// keeps the flyer up where an early obstacle meets it.
#include <gtest/gtest.h>

#include "../PhysicsFrame/NovemberRoad.h"

namespace {

TEST_F(NovemberRoadTest, TheFlightEndsAtTheFirstObstacleWithTheStarsOfItsWaves) {
    struct Row {
        const char* stage;
        const char* clock;  // the time of day seeds the game's generator
        const char* steps;
        const char *score, *star;
    } rows[] = {
        {"1026", "10:00", "wait 2; screenshot countdown; wait 8; screenshot flight; wait 60", "60", "1"},
        {"1025", "09:05",
         "waitnode teachingHand 10; wait 1; screenshot countdown; drag 600 300 600 300 6; screenshot flight; "
         "drag 600 300 600 300 19; wait 30",
         "0", "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        kidsdesktoptest::ProgramRun result = play(row.stage, std::string(row.steps) + "; screenshot results", row.clock);
        ASSERT_EQ(result.status, 0) << result.output;
        expectContentRead(result);
        EXPECT_TRUE(result.has("game over")) << result.output;
        EXPECT_TRUE(result.has(std::string("--gameScore ") + row.score)) << result.output;
        const StageResult stage = stageResult(row.stage);
        EXPECT_EQ(stage.score, row.score);
        EXPECT_EQ(stage.star, row.star);
        expectShot("countdown");
        expectShot("flight", "countdown");
        expectShot("results", "flight");
    }
}

}  // namespace
