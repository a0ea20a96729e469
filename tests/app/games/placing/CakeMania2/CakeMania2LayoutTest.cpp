#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/placing/CakeMania2/CakeManiaLayer2.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(CakeMania2LayoutTest, CakeManiaLayer2, "April");

// A stage's pieces on the table: in the window and clear of one another.
TEST_P(CakeMania2LayoutTest, ThePlayIsInSight) {
    start("3_1_2", "3", "0", "0");
    ASSERT_TRUE(waitForShown("cakeRight0", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"cakeRight*", "cakeWrong*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"cakeQuestion", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(CakeMania2LayoutTest);

}  // namespace
