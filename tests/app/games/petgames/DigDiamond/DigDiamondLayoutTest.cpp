#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/petgames/DigDiamond/DigDiamondLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(DigDiamondLayoutTest, DigDiamondLayer, "July");

// The board of earth, the pet and the box: in the window.
TEST_P(DigDiamondLayoutTest, ThePlayIsInSight) {
    start("0");
    ASSERT_TRUE(waitForShown("tile*", 60.0));
    advance(2.0);
    EXPECT_EQ(offScreen({"tile*", "treasureBox", "petButton"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(DigDiamondLayoutTest);

}  // namespace
