#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/picking/G29GraphDivide/G29Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G29GraphDivideLayoutTest, G29Layer, "January");

// A round's pieces to choose from: in the window and clear of one another (the figure's board
// stands on the play area's foot, below a wide phone's edge).
TEST_P(G29GraphDivideLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("right", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"right", "wrong"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G29GraphDivideLayoutTest);

}  // namespace
