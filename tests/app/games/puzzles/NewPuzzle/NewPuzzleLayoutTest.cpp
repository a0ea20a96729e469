#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/puzzles/NewPuzzle/NewPuzzleLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(NewPuzzleLayoutTest, NewPuzzleLayer, "May");

// A stage's answer box and its picture's spots: the shapes in the window and clear of one another, the spots in the window.
TEST_P(NewPuzzleLayoutTest, ThePlayIsInSight) {
    start("1", "1", "0", "1");
    ASSERT_TRUE(waitForShown("tray1", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"tray*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"spot*"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(NewPuzzleLayoutTest);

}  // namespace
