#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/placing/CakeMania/CakeManiaLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(CakeManiaHandTest, CakeManiaLayer, "April");

// The teaching hand's fingertip, once the hand shows, is on the piece to choose.
TEST_F(CakeManiaHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1_2_3", "3", "1", "0");
    expectTheHandOn({"studyItem*", "cakeRight"});
}

}  // namespace
