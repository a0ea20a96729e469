#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/arithmetic/G28Resolve/G28Layer1.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G28ResolveHandTest, G28Layer1, "September");

// The teaching hand's fingertip, once the hand shows, is on the right answer.
TEST_F(G28ResolveHandTest, TheTeachingHandPointsAtItsTarget) {
    start("2", "3", "1", "1");
    expectTheHandOn({"right"});
}

}  // namespace
