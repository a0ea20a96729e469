#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "games/puzzles/NewPuzzle/NewPuzzleLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(NewPuzzleHandTest, NewPuzzleLayer, "May");

// The teaching hand's fingertip, once the hand shows, is on the shape to drag.
TEST_F(NewPuzzleHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "1", "1", "1");
    expectTheHandOn({"tray*", "spot*"});
}

// The fingertip starts on a tray shape and, its move done, rests on that shape's spot.
TEST_F(NewPuzzleHandTest, TheHandCarriesItsShapeToThatShapesSpot) {
    start("1", "1", "1", "1");
    ASSERT_TRUE(runUntil([this] { return !shownHands(runningScene()).empty(); }, 60.0));
    advance(0.3);
    engine::SkeletonAnimation* hand = shownHands(runningScene()).front();
    const std::vector<engine::Node*> tray = shownNodes(runningScene(), {"tray*"});
    engine::Node* shape = pointedAt(hand, tray);
    ASSERT_NE(shape, nullptr) << whereItPoints(hand, tray);
    advance(4.0);  // the wait and the move; the hand holds at the end for a second
    const std::vector<engine::Node*> spots = shownNodes(runningScene(), {"spot*"});
    engine::Node* spot = pointedAt(hand, spots);
    ASSERT_NE(spot, nullptr) << whereItPoints(hand, spots);
    EXPECT_EQ(spot->getName(), "spot" + std::to_string(shape->getTag()));
}

}  // namespace
