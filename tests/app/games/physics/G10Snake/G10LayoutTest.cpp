#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/physics/G10Snake/G10Layer3.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G10LayoutTest, G10Layer3, "November");

// A stage under way: the dots to eat, the head and the length bar in the window.
TEST_P(G10LayoutTest, TheSnakeAndItsDotsAreInSight) {
    start("1", "1", "0", "1");
    advance(8.0);
    EXPECT_EQ(offScreen({"HEAD", "FOOD"}), std::vector<std::string>{});
    EXPECT_EQ(testsupport::layoutProblems({{"lengthBar", game->getBarFrame()}}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G10LayoutTest);

}  // namespace
