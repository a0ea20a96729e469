#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/physics/G03Maze/G03Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G03LayoutTest, G03Layer, "November");

// A food maze once the radish is out: the radish, the foods, the rock and the end in the window
// and clear of one another; the order panel with its row of foods and the stars in the window.
TEST_P(G03LayoutTest, TheMazeIsInSight) {
    start("41_42_43", "3", "0", "2");
    ASSERT_TRUE(waitForShown("ANIM", 30.0));
    EXPECT_EQ(problems({"ANIM", "FOOD", "BARRIER", "mazeEnd"}), std::vector<std::string>{});
    EXPECT_EQ(testsupport::layoutProblems({{"orderPanel", game->getQuestionPanel()}}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"ORDER", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G03LayoutTest);

}  // namespace
