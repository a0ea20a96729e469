#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/picking/G15MemoryAnim/G15Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G15MemoryAnimLayoutTest, G15Layer, "December");

// The heads of a round once they are up: each in the window and clear of the others.
TEST_P(G15MemoryAnimLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("hiderHead1", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"hiderHead*", "decoyHead*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G15MemoryAnimLayoutTest);

}  // namespace
