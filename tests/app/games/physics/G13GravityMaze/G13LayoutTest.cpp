#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "engine/SkeletonAnimation.h"
#include "games/physics/G13GravityMaze/G13Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G13LayoutTest, G13Layer, "November");

// A maze ready to tilt: its framed field with every tile and the ball, and the tilt hint, in the
// window.
TEST_P(G13LayoutTest, TheMazeIsInSight) {
    start("1", "1", "0", "1");
    advance(2.0);
    EXPECT_EQ(testsupport::layoutProblems({{"field", game->getTileLayer()}}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"BALL", "tiltHint"}), std::vector<std::string>{});
}

// Every tile's words, or its animation's, stand inside the tile with room at its sides, so that
// neighbours do not read as one word; the ball on the start tile leaves its word free, and the
// frame's words stand clear of every tile.
TEST_P(G13LayoutTest, TheWordsOfTheMazeStandClear) {
    for (const char* maze : {"1", "2"}) {
        SCOPED_TRACE(std::string("maze ") + maze);
        start(maze, "1", "0", "1");
        advance(2.0);
        const engine::Rect frameWords = pictureink::inkBox(game->getTileLayer());
        EXPECT_GT(frameWords.size.width, 0.f) << "the frame says nothing";
        for (engine::Node* tile : game->getTileLayer()->getChildren()) {
            if (tile == game->getBall() || tile->getTag() <= 40000 || tile->getTag() >= 50000) continue;
            const engine::Rect box = testsupport::drawnBox(tile);
            const float room = 0.1f * box.size.width;
            std::vector<const engine::Node*> drawn{tile};
            for (engine::Node* child : tile->getChildren())
                if (dynamic_cast<engine::SkeletonAnimation*>(child)) drawn.push_back(child);
            for (const engine::Node* node : drawn) {
                if (!testsupport::isShown(node)) continue;
                const engine::Rect words = pictureink::inkBox(node);
                if (words.size.width <= 0.f) continue;
                EXPECT_TRUE(words.getMinX() >= box.getMinX() + room && words.getMaxX() <= box.getMaxX() - room &&
                            words.getMinY() >= box.getMinY() && words.getMaxY() <= box.getMaxY())
                    << tile->getName() << " (type " << tile->getTag() - 40000 << "): its words reach its edges";
                if (tile->getTag() == 40001) {
                    EXPECT_FALSE(words.intersectsRect(testsupport::drawnBox(game->getBall())))
                        << "the ball covers the start tile's word";
                }
            }
            EXPECT_FALSE(box.intersectsRect(frameWords)) << tile->getName() << " covers the frame's words";
        }
        runEmptyScene();
    }
}

KIDS_ON_EVERY_DEVICE(G13LayoutTest);

}  // namespace
