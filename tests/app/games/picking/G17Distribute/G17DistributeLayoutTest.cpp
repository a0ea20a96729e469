#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/picking/G17Distribute/G17Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G17DistributeLayoutTest, G17Layer, "December");

// A round's boards and the characters' bubbles once dealt: the boards in the window and clear of one another.
TEST_P(G17DistributeLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("board0", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"board*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"bubble*", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G17DistributeLayoutTest);

}  // namespace
