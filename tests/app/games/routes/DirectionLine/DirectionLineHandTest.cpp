#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/routes/DirectionLine/DirectionLineLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(DirectionLineHandTest, DirectionLineLayer, "September");

// The teaching hand's fingertip, once the hand shows, is on the way to draw.
TEST_F(DirectionLineHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"tile*", "character"});
}

}  // namespace
