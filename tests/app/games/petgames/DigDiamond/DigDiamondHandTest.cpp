#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/petgames/DigDiamond/DigDiamondLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(DigDiamondHandTest, DigDiamondLayer, "July");

// The teaching hand's fingertip, once the hand shows, is on a tile to dig.
// The demonstration's hand taps the three tiles around the pet in turn (they blink meanwhile):
// the fingertip is on each.
TEST_F(DigDiamondHandTest, TheTeachingHandPointsAtItsTarget) {
    start("0", "1", "1", "0");
    ASSERT_TRUE(runUntil([this] { return !shownHands(runningScene()).empty(); }, 60.0));
    for (int tile : {25, 19, 27}) {
        advance(0.3);
        const std::vector<engine::SkeletonAnimation*> hands = shownHands(runningScene());
        ASSERT_FALSE(hands.empty()) << tile;
        const std::vector<engine::Node*> target = {game->getTile(tile)};
        EXPECT_TRUE(testsupport::drawnBox(target.front()).containsPoint(fingertip(hands.front())))
            << "tile " << tile << ": " << whereItPoints(hands.front(), target);
        advance(0.7);
    }
}

}  // namespace
