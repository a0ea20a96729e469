#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "games/quiz/Alignment/AlignmentLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(AlignmentLayoutTest, AlignmentLayer, "February");

// A question's blocks and its written row and column: in the window and clear of one another
// (the claw hangs from above the window).
TEST_P(AlignmentLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("rightBlock", 60.0));
    ASSERT_TRUE(runUntil([this] { return game->isPickingOpen(); }, 10.0));
    EXPECT_EQ(problems({"rightBlock", "wrongBlock", "questionCard"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"starSlot"}), std::vector<std::string>{});
    EXPECT_EQ(overlaps({"questionCard", "starSlot", "claw"}), std::vector<std::string>{});
}

// The teaching round: its words between the rows, clear of the blocks and of the hand that
// points at the third block.
TEST_P(AlignmentLayoutTest, TheTeachingWordsAreClearOfTheBlocksAndTheHand) {
    start("1", "3", "1", "1");
    ASSERT_TRUE(waitForShown("teachingHand", 60.0));
    advance(0.3);
    EXPECT_EQ(problems({"rightBlock", "wrongBlock", "teachPicture2"}), std::vector<std::string>{});
    EXPECT_EQ(overlaps({"teachPicture2", "teachingHand"}), std::vector<std::string>{});
}

// The title on the background stays in the window and clear of the right block all through the
// claw's fetch: up, over to the claw's home, down and on to the middle.
TEST_P(AlignmentLayoutTest, TheTitleStaysClearOfTheFetchedBlock) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("rightBlock", 60.0));
    ASSERT_TRUE(runUntil([this] { return game->isPickingOpen(); }, 10.0));
    const std::vector<engine::Node*> backgrounds =
        testsupport::findAll(runningScene(), [](engine::Node* n) { return n->getName() == "firstBackground"; });
    ASSERT_EQ(backgrounds.size(), 1u);
    const engine::Rect title = pictureink::inkBox(backgrounds.front());
    engine::Node* block = game->rightBlock();
    ASSERT_NE(block, nullptr);
    tap(testsupport::worldPointOf(block));
    for (int step = 1; step <= 40; ++step) {
        advance(0.2);
        EXPECT_EQ(wordsHidden("the title", title, {"rightBlock", "claw", "questionCard", "starSlot"}), std::vector<std::string>{})
            << step * 0.2 << " s after the pick";
    }
}

KIDS_ON_EVERY_DEVICE(AlignmentLayoutTest);

}  // namespace
