#include <string>
#include <vector>

#include "../BlockRows/BlockRowsLayout.h"
#include "games/puzzles/Bubbles/BubblesLayer.h"

namespace {

using BubblesLayoutTest = BlockRowsLayoutTest<BubblesLayer>;

// The story's teller, each pair as it is introduced with the skip button, then the first wave
// on the board: in the window and clear of one another.
TEST_P(BubblesLayoutTest, TheStoryThePairsAndTheBoardAreInSight) {
    start("1", "1", "0", "1");
    ASSERT_TRUE(waitForShown("storyNpc", 5.0));
    EXPECT_EQ(offScreen({"storyNpc"}), std::vector<std::string>{});
    ASSERT_TRUE(waitForShown("introLeft", 15.0));
    for (int pair = 0; pair < 4; ++pair) {
        advance(0.6);
        EXPECT_EQ(problems({"introLeft", "introRight", "skipButton"}), std::vector<std::string>{}) << "pair " << pair;
        ASSERT_TRUE(tapWidget("skipButton")) << pair;
        step(1);
    }
    expectBoardInSight();
}

KIDS_ON_EVERY_DEVICE(BubblesLayoutTest);

}  // namespace
