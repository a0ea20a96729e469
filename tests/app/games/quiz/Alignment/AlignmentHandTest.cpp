#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/quiz/Alignment/AlignmentLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(AlignmentHandTest, AlignmentLayer, "February");

// The teaching hand's fingertip, once the hand shows, is on the block to catch.
TEST_F(AlignmentHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"rightBlock", "tapTarget"});
}

}  // namespace
