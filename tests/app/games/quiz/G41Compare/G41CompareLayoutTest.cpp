#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/quiz/G41Compare/G41Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G41CompareLayoutTest, G41Layer, "March");

// A round's pictures to compare and its written question: in the window and clear of one
// another and of the character.
TEST_P(G41CompareLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("ITEM", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"ITEM", "questionCard"}), std::vector<std::string>{});
    EXPECT_EQ(overlaps({"questionCard", "character", "starSlot"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"character", "starSlot"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G41CompareLayoutTest);

}  // namespace
