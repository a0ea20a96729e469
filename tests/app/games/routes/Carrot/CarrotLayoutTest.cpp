#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/routes/Carrot/CarrotLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(CarrotLayoutTest, CarrotLayer, "September");

// A stage's board once the rabbit stands on it: every tile, the rabbit and the items in the
// window, the stars too.
TEST_P(CarrotLayoutTest, TheBoardIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("rabbit", 30.0));
    advance(3.0);
    EXPECT_EQ(offScreen({"tile*", "rabbit", "item", "bomb", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(CarrotLayoutTest);

}  // namespace
