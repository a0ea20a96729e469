#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../PauseButton.h"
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

// A round as the child meets it: the shapes, the television, the answer board and the companion
// in the window and clear of one another, the board clear of the month scene's pause button; the
// question picture on the television's screen.
TEST_P(TriceLayoutTest, TheRoundsPiecesStandApart) {
    start("1_2_3", "3", "0", "1");
    ASSERT_TRUE(waitForShown("pictureShape", 60.0));
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 60.0));
    advance(0.5);
    EXPECT_EQ(problems({"pictureShape", "distractor", "tv", "answerBoard", "companion"}), std::vector<std::string>{});
    const auto boxOf = [this](const std::string& name) {
        const std::vector<engine::Node*> found = testsupport::findAll(
            runningScene(), [&name](engine::Node* n) { return n->getName() == name && testsupport::isShown(n); });
        return found.empty() ? engine::Rect() : testsupport::drawnBox(found.front());
    };
    const engine::Rect tv = boxOf("tv"), question = boxOf("questionPicture"), board = boxOf("answerBoard");
    EXPECT_TRUE(tv.containsPoint(question.origin) && tv.containsPoint({question.getMaxX(), question.getMaxY()}))
        << "the question (" << question.getMinX() << ", " << question.getMinY() << ")-(" << question.getMaxX() << ", "
        << question.getMaxY() << ") is not on the television (" << tv.getMinX() << ", " << tv.getMinY() << ")-("
        << tv.getMaxX() << ", " << tv.getMaxY() << ")";
    EXPECT_FALSE(board.intersectsRect(pauseButtonBox())) << "the answer board reaches (" << board.getMaxX() << ", "
                                              << board.getMaxY() << ")";
}

KIDS_ON_EVERY_DEVICE(TriceLayoutTest);

}  // namespace
