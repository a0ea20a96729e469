#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/arithmetic/G32Subtraction/G32Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G32SubtractionHandTest, G32Layer, "September");

// The teaching hand's fingertip, once the hand shows, is on a figure it counts or the right answer.
TEST_F(G32SubtractionHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"AnimState", "std1", "walk0", "down0", "right"});
}

}  // namespace
