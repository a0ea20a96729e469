#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/quiz/G34Barbecue/G34Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G34BarbecueHandTest, G34Layer, "February");

// The teaching hand's fingertip, once the hand shows, is on the grill's food.
TEST_F(G34BarbecueHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "1", "1", "1");
    expectTheHandOn({"board*", "food*"});
}

}  // namespace
