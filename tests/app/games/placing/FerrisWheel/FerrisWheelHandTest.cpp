#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/placing/FerrisWheel/FerrisWheelLayer2.h"

namespace {

KIDS_TEACHING_HAND_SUITE(FerrisWheelHandTest, FerrisWheelLayer2, "April");

// The teaching hand's fingertip, once the hand shows, is on the item to drag.
TEST_F(FerrisWheelHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"trayItem*"});
}

}  // namespace
