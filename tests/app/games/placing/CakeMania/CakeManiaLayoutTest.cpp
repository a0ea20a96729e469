#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/placing/CakeMania/CakeManiaLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(CakeManiaLayoutTest, CakeManiaLayer, "April");

// A stage's pieces: in the window and clear of one another.
TEST_P(CakeManiaLayoutTest, ThePlayIsInSight) {
    start("1_2_3", "3", "0", "0");
    ASSERT_TRUE(waitForShown("cakeRight", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"cakeRight", "cakeWrong"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(CakeManiaLayoutTest);

}  // namespace
