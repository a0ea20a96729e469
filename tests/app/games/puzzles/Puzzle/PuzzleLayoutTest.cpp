#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/puzzles/Puzzle/PuzzleLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(PuzzleLayoutTest, PuzzleLayer, "May");

// A stage's pieces and spots and the companion: in the window.
TEST_P(PuzzleLayoutTest, ThePlayIsInSight) {
    start("1_2", "2", "0", "1");
    ASSERT_TRUE(waitForShown("piece1", 60.0));
    advance(2.0);
    EXPECT_EQ(offScreen({"piece*", "spot*", "companion", "storyFigure"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(PuzzleLayoutTest);

}  // namespace
