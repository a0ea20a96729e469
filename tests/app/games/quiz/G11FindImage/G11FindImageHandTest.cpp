#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/quiz/G11FindImage/G11Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(G11FindImageHandTest, G11Layer, "February");

// The teaching hand's fingertip, once the hand shows, is on the one clock of the teaching question.
TEST_F(G11FindImageHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "4");
    expectTheHandOn({"rightItem"});
}

}  // namespace
