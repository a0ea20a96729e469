#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/physics/G13GravityMaze/G13Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G13LayoutTest, G13Layer, "November");

// A maze ready to tilt: its framed field with every tile and the ball, and the tilt hint, in the
// window.
TEST_P(G13LayoutTest, TheMazeIsInSight) {
    start("1", "1", "0", "1");
    advance(2.0);
    EXPECT_EQ(testsupport::layoutProblems({{"field", game->getTileLayer()}}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"BALL", "tiltHint"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G13LayoutTest);

}  // namespace
