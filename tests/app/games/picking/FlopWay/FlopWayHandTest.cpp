#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/picking/FlopWay/FlopWay1Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(FlopWayHandTest, FlopWay1Layer, "January");

// The teaching hand's fingertip, once the hand shows, is on a card to turn.
TEST_F(FlopWayHandTest, TheTeachingHandPointsAtItsTarget) {
    start("3", "3", "1", "1");
    expectTheHandOn({"card*"});
}

}  // namespace
