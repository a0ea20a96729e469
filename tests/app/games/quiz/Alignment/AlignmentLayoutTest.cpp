#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/quiz/Alignment/AlignmentLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(AlignmentLayoutTest, AlignmentLayer, "February");

// A question's blocks: in the window and clear of one another (the claw hangs from above the
// window).
TEST_P(AlignmentLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("rightBlock", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"rightBlock", "wrongBlock"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(AlignmentLayoutTest);

}  // namespace
