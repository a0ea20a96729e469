#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/fishpaintspot/G36GoFishing/G36Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G36GoFishingLayoutTest, G36Layer, "June");

// A stage's fish: in the window and clear of one another.
TEST_P(G36GoFishingLayoutTest, ThePlayIsInSight) {
    start("1_2_3", "3", "0", "1");
    ASSERT_TRUE(waitForShown("askedFish", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"askedFish", "otherFish"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G36GoFishingLayoutTest);

}  // namespace
