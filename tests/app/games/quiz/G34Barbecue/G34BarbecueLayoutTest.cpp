#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "games/quiz/G34Barbecue/G34Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G34BarbecueLayoutTest, G34Layer, "February");

// The grill's places: in the window and clear of one another, the cook and the time bar in the window.
TEST_P(G34BarbecueLayoutTest, ThePlayIsInSight) {
    start("1", "1", "0", "1");
    ASSERT_TRUE(waitForShown("board0", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"board*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"npc", "barFill", "countdown"}), std::vector<std::string>{});
}

// What to do is written where a child sees it: the background's words in the window and clear
// of the grill's things all through the teaching round, and each food's words (its kind over
// raw, done or burnt) large enough to read at a glance.
TEST_P(G34BarbecueLayoutTest, TheWordsSayWhatToDo) {
    start("1", "1", "1", "1");
    ASSERT_TRUE(waitForShown("hand", 60.0));
    const std::vector<engine::Node*> backgrounds =
        testsupport::findAll(runningScene(), [](engine::Node* n) { return n->getName() == "background"; });
    ASSERT_EQ(backgrounds.size(), 1u);
    const engine::Rect words = pictureink::inkBox(backgrounds.front());
    for (int step = 0; step < 16; ++step) {
        EXPECT_EQ(wordsHidden("the background's words", words,
                              {"board0", "board1", "board2", "board3", "board4", "board5", "Item", "npc", "grill", "barFrame",
                               "hand", "skipButton", "countdown", "delete"}),
                  std::vector<std::string>{})
            << step * 0.25 << " s after the hand first shows";
        for (const auto& [name, food] : inWindow({"Item"}))
            EXPECT_GE(pictureink::inkBox(food).size.height, 60.f) << "a food's words stand too small to read";
        advance(0.25);
    }
}

KIDS_ON_EVERY_DEVICE(G34BarbecueLayoutTest);

}  // namespace
