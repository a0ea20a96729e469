#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/fishpaintspot/G36GoFishing/G36Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G36GoFishingHandTest, G36Layer, "June");

// The teaching hand's fingertip, once the hand shows, is on the fish to catch.
TEST_F(G36GoFishingHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1_2_3", "3", "1", "1");
    expectTheHandOn({"studyFish"});
}

}  // namespace
