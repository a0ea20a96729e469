// kids-desktop plays the tilt maze's two November stages from the map by tilt steps.
#include <gtest/gtest.h>

#include "../PhysicsFrame/NovemberRoad.h"

namespace {

TEST_F(NovemberRoadTest, TheTiltMazesAreRolledToTheirGoalsByTilting) {
    struct Row {
        const char* stage;
        const char* tilts;
        const char* map;
    } rows[] = {
        // Right along the top row, down the gap on the right, then left and down along the bottom.
        {"1021", "tilt 0.5 0; wait 4; screenshot rolling; tilt 0 -0.5; wait 3; tilt -0.5 -0.3; wait 6", "GravityMaze_1"},
        // Right along the top row of the map of every tile.
        {"1027", "tilt 0.5 0; wait 1.5; screenshot rolling; wait 4", "GravityMaze_2"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        kidsdesktoptest::ProgramRun result =
            play(row.stage, std::string("wait 3; screenshot start; ") + row.tilts + "; screenshot results");
        ASSERT_EQ(result.status, 0) << result.output;
        EXPECT_TRUE(result.has(std::string("November/G13GravityMaze/AllMapList/") + row.map + ".plist")) << result.output;
        EXPECT_TRUE(result.has("gameTimeCount = ")) << result.output;
        expectContentRead(result);
        EXPECT_FALSE(result.has("the play ends")) << result.output;
        const StageResult stage = stageResult(row.stage);
        EXPECT_EQ(stage.score, "100");
        EXPECT_EQ(stage.star, "3");
        expectShot("start");
        expectShot("rolling", "start");
        expectShot("results", "rolling");
    }
}

}  // namespace
