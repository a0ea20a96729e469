#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/quiz/English/EnglishLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(EnglishLayoutTest, EnglishLayer, "March");

// The cards of a round once dealt: in the window and clear of one another.
TEST_P(EnglishLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("pictureCard", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"pictureCard", "wordCard"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(EnglishLayoutTest);

}  // namespace
