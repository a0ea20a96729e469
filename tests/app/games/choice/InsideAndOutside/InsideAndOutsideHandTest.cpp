#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/choice/InsideAndOutside/InsideAndOutsideLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(InsideAndOutsideHandTest, InsideAndOutsideLayer, "September");

// The teaching hand's fingertip, once the hand shows, is on a thing to tap.
TEST_F(InsideAndOutsideHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"itemButton*"});
}

}  // namespace
