#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/puzzles/NewPuzzle/NewPuzzleLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(NewPuzzleHandTest, NewPuzzleLayer, "May");

// The teaching hand's fingertip, once the hand shows, is on the shape to drag.
TEST_F(NewPuzzleHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "1", "1", "1");
    expectTheHandOn({"tray*", "spot*"});
}

}  // namespace
