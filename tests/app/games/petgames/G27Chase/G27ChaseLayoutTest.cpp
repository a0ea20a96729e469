#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "games/petgames/G27Chase/G27Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G27ChaseLayoutTest, G27Layer, "July");

// The running pet, the chaser and the clock: in the window.
TEST_P(G27ChaseLayoutTest, ThePlayIsInSight) {
    start("0");
    advance(3.0);
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"runner", game->getRunner()}}), std::vector<std::string>{});
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"chaser", game->getChaser()}}), std::vector<std::string>{});
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"clock", game->getTimeLabel()}}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G27ChaseLayoutTest);

}  // namespace
