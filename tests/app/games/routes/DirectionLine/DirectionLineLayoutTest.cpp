#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/routes/DirectionLine/DirectionLineLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(DirectionLineLayoutTest, DirectionLineLayer, "September");

// A stage once its cards are dealt: the cards in the window and clear of each other, the board's
// tiles and the character in the window, the stars too.
TEST_P(DirectionLineLayoutTest, TheCardsAndTheBoardAreInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("firstCard", 30.0));
    advance(3.0);
    EXPECT_EQ(problems({"firstCard", "secondCard"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"tile*", "character", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(DirectionLineLayoutTest);

}  // namespace
