#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/picking/G15MemoryAnim/G15Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G15MemoryAnimHandTest, G15Layer, "December");

// The teaching hand's fingertip, once the hand shows, is on the head of the animal that hid.
TEST_F(G15MemoryAnimHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"hiderHead1"});
}

}  // namespace
