#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "engine/Label.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "games/petgames/G37BalanceWood/G37Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G37BalanceWoodLayoutTest, G37Layer, "July");

// The rider on the boat, the start button and the two readings: in the window, the button and
// the readings clear of one another.
TEST_P(G37BalanceWoodLayoutTest, ThePlayIsInSight) {
    start("0");
    advance(2.0);
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"start", game->getStartButton()}, {"wind", game->getWindLabel()}, {"tilt", game->getTiltLabel()}}),
              std::vector<std::string>{});
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"rider", game->getRider()}}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G37BalanceWoodLayoutTest);

}  // namespace
