#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/arithmetic/G31Addition/G31Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G31AdditionHandTest, G31Layer, "September");

// The teaching hand's fingertip, once the hand shows, is on a figure it counts or the right answer.
TEST_F(G31AdditionHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"AnimState", "std1", "walk0", "walk1", "walk2", "right"});
}

}  // namespace
