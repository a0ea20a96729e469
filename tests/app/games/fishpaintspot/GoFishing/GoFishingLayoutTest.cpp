#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/fishpaintspot/GoFishing/GoFishingLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(GoFishingLayoutTest, GoFishingLayer, "June");

// A round's fish once they swim in: in the window and clear of one another, the boat and the question in the window.
TEST_P(GoFishingLayoutTest, ThePlayIsInSight) {
    start("1_3_5", "3", "0", "1");
    ASSERT_TRUE(waitForShown("askedFish", 60.0));
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 60.0));
    advance(0.5);
    EXPECT_EQ(problems({"askedFish", "otherFish"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"boat", "quesBox", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(GoFishingLayoutTest);

}  // namespace
