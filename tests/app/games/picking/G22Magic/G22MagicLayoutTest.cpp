#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/picking/G22Magic/G22Layer2.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G22MagicLayoutTest, G22Layer2, "January");

// A round's three answer boards once they show: in the window and clear of one another, the box and its item in the window.
TEST_P(G22MagicLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("right", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"right", "wrong"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"magicBox", "roundItem", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G22MagicLayoutTest);

}  // namespace
