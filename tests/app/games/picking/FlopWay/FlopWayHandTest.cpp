#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "../PickingFrame/PictureLook.h"
#include "games/picking/FlopWay/FlopWay1Layer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(FlopWayHandTest, FlopWay1Layer, "January");

// The teaching hand's fingertip, once the hand shows, is on a card to turn.
TEST_F(FlopWayHandTest, TheTeachingHandPointsAtItsTarget) {
    start("3", "3", "1", "1");
    expectTheHandOn({"card*"});
}

// The hand, pointing at a card's middle, leaves the card's word in sight: no mark of the card's
// picture lies under the hand.
TEST_F(FlopWayHandTest, TheTeachingHandLeavesTheCardsWordInSight) {
    start("3", "3", "1", "1");
    ASSERT_TRUE(runUntil([this] { return !shownHands(runningScene()).empty(); }, 60.0));
    advance(0.3);
    engine::SkeletonAnimation* hand = shownHands(runningScene()).front();
    std::vector<engine::Node*> faces = shownNodes(runningScene(), {"card*"});
    engine::Node* card = pointedAt(hand, faces);
    ASSERT_NE(card, nullptr) << whereItPoints(hand, faces);
    const std::string picture =
        "January/NewFlop/picture/" + game->getCardNames().at(std::size_t(card->getTag()));
    EXPECT_EQ(picturelook::marksUnder(card, picturelook::picture(picture), testsupport::drawnBox(hand)), 0)
        << picture;
}

}  // namespace
