#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/choice/MakeEggs/MakeEggsLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(MakeEggsHandTest, MakeEggsLayer, "September");

// The teaching hand's fingertip, once the hand shows, is on an egg to tap.
TEST_F(MakeEggsHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"egg0", "egg1", "egg2"});
}

}  // namespace
