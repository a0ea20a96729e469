#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/fishpaintspot/Magic/MagicLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(MagicLayoutTest, MagicLayer, "June");

// A round's two pictures on their panel and the count to find: in the window.
TEST_P(MagicLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("difference", 60.0));
    advance(2.0);
    EXPECT_EQ(offScreen({"panel", "remainingLabel", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(MagicLayoutTest);

}  // namespace
