#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/placing/CakeMania2/CakeManiaLayer2.h"

namespace {

KIDS_TEACHING_HAND_SUITE(CakeMania2HandTest, CakeManiaLayer2, "April");

// The teaching hand's fingertip, once the hand shows, is on a piece to pick.
TEST_F(CakeMania2HandTest, TheTeachingHandPointsAtItsTarget) {
    start("1_2_3", "3", "1", "0");
    expectTheHandOn({"studyPiece*", "cakeRight*"});
}

}  // namespace
