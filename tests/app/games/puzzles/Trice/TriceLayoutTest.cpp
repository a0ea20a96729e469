#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/puzzles/Trice/TriceLayer2.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(TriceLayoutTest, TriceLayer2, "May");

// A round's shapes at rest: in the window and clear of one another.
TEST_P(TriceLayoutTest, ThePlayIsInSight) {
    start("1_2_3", "3", "0", "1");
    ASSERT_TRUE(waitForShown("pictureShape", 60.0));
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 60.0));
    advance(0.5);
    EXPECT_EQ(problems({"pictureShape", "distractor"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(TriceLayoutTest);

}  // namespace
