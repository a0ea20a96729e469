#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/puzzles/StarsEliminate/StarsEliminateLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(StarsEliminateLayoutTest, StarsEliminateLayer, "May");

// The asked kind's card and the first wave's blocks on the table: in the window and clear of
// one another.
TEST_P(StarsEliminateLayoutTest, TheAskedKindAndTheBlocksAreInSight) {
    start("1", "1", "0", "1");
    ASSERT_TRUE(waitForShown("block*", 15.0));
    advance(1.5);
    EXPECT_EQ(problems({"board", "table"}), std::vector<std::string>{});
    EXPECT_EQ(problems({"board", "block*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"table", "block*", "questionPic"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(StarsEliminateLayoutTest);

}  // namespace
