#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/quiz/G34Barbecue/G34Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G34BarbecueLayoutTest, G34Layer, "February");

// The grill's places: in the window and clear of one another, the cook and the time bar in the window.
TEST_P(G34BarbecueLayoutTest, ThePlayIsInSight) {
    start("1", "1", "0", "1");
    ASSERT_TRUE(waitForShown("board0", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"board*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"npc", "barFill", "countdown"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G34BarbecueLayoutTest);

}  // namespace
