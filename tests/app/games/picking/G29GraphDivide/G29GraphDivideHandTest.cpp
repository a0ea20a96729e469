#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/picking/G29GraphDivide/G29Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G29GraphDivideHandTest, G29Layer, "January");

// The teaching hand's fingertip, once the hand shows, is on a piece to move.
TEST_F(G29GraphDivideHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"right", "wrong", "placed"});
}

}  // namespace
