#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/picking/G22Magic/G22Layer2.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G22MagicHandTest, G22Layer2, "January");

// The teaching hand's fingertip, once the hand shows, is on the right board.
TEST_F(G22MagicHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"right"});
}

}  // namespace
