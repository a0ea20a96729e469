#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/physics/AirplaneFly/AirplaneFly.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(AirplaneFlyLayoutTest, AirplaneFly, "November");

// The countdown and then the first wave: the digit, the flyer and the progress bar in the window
// and clear of one another.
TEST_P(AirplaneFlyLayoutTest, TheFlightIsInSight) {
    start("1", "1", "0", "1");
    step();
    std::vector<std::pair<std::string, const engine::Node*>> seen = {
        {"flyer", game->getPlayer()}, {"bar", game->getBarFrame()},
        {"countdown", game->getPlayArea()->getChildByName("countdown")}};
    EXPECT_EQ(testsupport::layoutProblems(seen), std::vector<std::string>{});
    advance(5.5);
    EXPECT_EQ(offScreen({"obstacle", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(AirplaneFlyLayoutTest);

}  // namespace
