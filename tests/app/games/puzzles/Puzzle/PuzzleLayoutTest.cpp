/*
 * These tests start the story puzzle on a device's window and check where its nodes are drawn:
 * inside the window, clear of one another and clear of the pause button. Each waits for the first
 * piece to show and lets the stage settle before measuring. The panel is judged twice, by its
 * whole drawn box and by the box of its visible ink, and the ending is reached by real drags.
 */
#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "../PauseButton.h"
#include "games/puzzles/Puzzle/PuzzleLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(PuzzleLayoutTest, PuzzleLayer, "May");

// A stage's pieces and spots and the companion: in the window.
TEST_P(PuzzleLayoutTest, ThePlayIsInSight) {
    start("1_2", "2", "0", "1");
    ASSERT_TRUE(waitForShown("piece1", 60.0));
    advance(2.0);
    EXPECT_EQ(offScreen({"piece*", "spot*", "companion", "storyFigure"}), std::vector<std::string>{});
}

// The pieces in view wait on their panel, the panel keeps clear of the stage picture and of the
// month scene's pause button.
TEST_P(PuzzleLayoutTest, ThePiecesWaitOnTheirPanel) {
    start("1_2", "2", "0", "1");
    ASSERT_TRUE(waitForShown("piece1", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"piecePanel", "stagePic"}), std::vector<std::string>{});
    // Only a shown panel counts, and exactly one is expected, so front() below is the panel the
    // player sees.
    const std::vector<engine::Node*> panels = testsupport::findAll(
        runningScene(), [](engine::Node* n) { return n->getName() == "piecePanel" && testsupport::isShown(n); });
    ASSERT_EQ(panels.size(), 1u);
    const engine::Rect panel = testsupport::drawnBox(panels.front());
    // The panel's picture meets the screen's right edge; the tray it draws shows whole inside it.
    const engine::Rect tray = pictureink::inkBox(panels.front());
    // The tray must keep 4 points from each edge of the visible area, whose origin need not be
    // zero.
    const engine::Rect visible(engine::Director::getInstance()->getVisibleOrigin(),
                               engine::Director::getInstance()->getVisibleSize());
    EXPECT_TRUE(tray.getMinX() >= visible.getMinX() + 4.f && tray.getMaxX() <= visible.getMaxX() - 4.f &&
                tray.getMinY() >= visible.getMinY() + 4.f && tray.getMaxY() <= visible.getMaxY() - 4.f)
        << "the tray (" << tray.getMinX() << ", " << tray.getMinY() << ")-(" << tray.getMaxX() << ", "
        << tray.getMaxY() << ") meets the window's edge";
    // The prefix test also matches the panel's own name, so that is left out. Hidden pieces
    // further down the list are skipped, as they wait off the tray.
    for (engine::Node* piece : testsupport::findAll(runningScene(), [](engine::Node* n) {
             return n->getName().rfind("piece", 0) == 0 && n->getName() != "piecePanel" && testsupport::isShown(n);
         })) {
        const engine::Rect box = testsupport::drawnBox(piece);
        // Two opposite corners inside an upright rectangle mean the whole box is inside.
        EXPECT_TRUE(tray.containsPoint(box.origin) && tray.containsPoint({box.getMaxX(), box.getMaxY()}))
            << piece->getName() << " (" << box.getMinX() << ", " << box.getMinY() << ")-(" << box.getMaxX() << ", "
            << box.getMaxY() << ") is not on the panel's tray (" << tray.getMinX() << ", " << tray.getMinY() << ")-("
            << tray.getMaxX() << ", " << tray.getMaxY() << ")";
    }
    // This uses the panel's whole box, transparent margin included, so it is stricter than a check
    // of the tray. In a window 960 wide starting at 0, the button spans x from 882 to 942.
    EXPECT_FALSE(panel.intersectsRect(pauseButtonBox())) << "the panel reaches up to " << panel.getMaxY();
}

// Stage 1's ending: the companion cheering over the dimmed screen shows whole, its word with it.
TEST_P(PuzzleLayoutTest, TheCompanionCheersInSight) {
    start("1", "1", "0", "1");
    ASSERT_TRUE(waitForShown("piece1", 60.0));
    advance(2.0);
    // One placement for each spot; the front piece is read anew each round because a placed piece
    // leaves the list.
    for (std::size_t placed = 0; placed < game->getSpots().size(); ++placed) {
        const std::shared_ptr<PuzSpr> piece = game->getPieces().front();
        for (PuzzleObject* spot : game->getSpots()) {
            // The first free spot of the piece's type takes it; filled ones refuse.
            if (spot->isSuc() || spot->getType() != piece->type) continue;
            const engine::Vec2 from = testsupport::worldPointOf(piece->sprite);
            touchBegin(0, from);
            touchMove(0, (from + spot->getCenterPos()) / 2);
            touchMove(0, spot->getCenterPos());
            touchEnd(0, spot->getCenterPos());
            break;
        }
        // Long enough for the glide and for the list to move up, so the next front piece stands
        // still when it is grabbed.
        advance(1.2);
    }
    ASSERT_TRUE(waitForShown("companion", 5.0));
    // The companion is animated and its drawn box may change, so it is measured at 0, 0.25, 0.5
    // and 0.75 s after it is found.
    for (int moment = 0; moment < 4; ++moment) {
        EXPECT_EQ(offScreen({"companion"}), std::vector<std::string>{});
        advance(0.25);
    }
}

KIDS_ON_EVERY_DEVICE(PuzzleLayoutTest);

}  // namespace
