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

// The title plates over the wheel and over the carriages (with the pattern hint there): in the
// window and clear of one another and of the baskets.
TEST_P(FerrisWheelLayoutTest, TheTitlePlatesAreClearOfOneAnother) {
    for (const char* playType : {"1", "4"}) {
        SCOPED_TRACE(std::string("play type ") + playType);
        start("1", "3", "0", playType);
        ASSERT_TRUE(waitForShown("ferrisTitle", 60.0));
        ASSERT_TRUE(waitForShown("ferrisPattern", 1.0));
        ASSERT_TRUE(runUntil([this] { return game->isTouchEnabled(); }, 60.0));
        EXPECT_EQ(problems({"ferrisTitle", "ferrisPattern", "ferrisHint"}), std::vector<std::string>{});
        std::vector<std::string> names{"ferrisTitle", "ferrisPattern", "ferrisHint"};
        for (int j = 0; j < 12; ++j) names.push_back("basket" + std::to_string(j));
        EXPECT_EQ(overlaps(names), std::vector<std::string>{});
        game->removeFromParent();
        advance(0.1);
    }
}

KIDS_ON_EVERY_DEVICE(FerrisWheelLayoutTest);

}  // namespace
