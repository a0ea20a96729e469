#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/physics/G03Maze/G03Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G03MazeHandTest, G03Layer, "November");

// The teaching hand's fingertip, once the hand shows, is on the radish to drag.
TEST_F(G03MazeHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1_1_1", "3", "1", "1");
    expectTheHandOn({"ANIM"});
}

}  // namespace
