#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/picking/G20Video/G20Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G20VideoLayoutTest, G20Layer, "December");

// The video over the screen: wholly in the window.
TEST_P(G20VideoLayoutTest, ThePlayIsInSight) {
    start("1", "1", "0", "1");
    ASSERT_TRUE(waitForShown("videoPlayer", 60.0));
    advance(2.0);
    EXPECT_EQ(offScreen({"videoPlayer"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G20VideoLayoutTest);

}  // namespace
