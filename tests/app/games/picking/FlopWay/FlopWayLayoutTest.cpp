#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/picking/FlopWay/FlopWay1Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(FlopWayLayoutTest, FlopWay1Layer, "January");

// The cards of a round once dealt: in the window and clear of one another.
TEST_P(FlopWayLayoutTest, ThePlayIsInSight) {
    start("3", "3", "0", "1");
    ASSERT_TRUE(waitForShown("card0", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"card*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"timeBarBack", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(FlopWayLayoutTest);

}  // namespace
