#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/placing/FerrisWheel/FerrisWheelLayer2.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(FerrisWheelLayoutTest, FerrisWheelLayer2, "April");

// A round's baskets and the items in the tray (the others wait beside the window): each in the
// window and clear of the others.
TEST_P(FerrisWheelLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("trayItem0", 60.0));
    ASSERT_TRUE(runUntil([this] { return game->isTouchEnabled(); }, 60.0));
    advance(1.0);
    EXPECT_EQ(testsupport::layoutProblems(inWindow({"trayItem0", "trayItem1", "trayItem2", "trayItem3", "trayItem4",
                                                    "trayItem5"})),
              std::vector<std::string>{});
    EXPECT_EQ(problems({"basket0", "basket1", "basket2", "basket3", "basket4", "basket5", "basket6", "basket7", "basket8", "basket9", "basket10", "basket11"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"ferrisNpc", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(FerrisWheelLayoutTest);

}  // namespace
