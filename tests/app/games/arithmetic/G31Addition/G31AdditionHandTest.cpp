#include <string>
#include <vector>

#include "../AnswerPanel/AnswerPanelHand.h"
#include "games/arithmetic/G31Addition/G31Layer.h"

namespace {

KIDS_ANSWER_PANEL_HAND_SUITE(G31AdditionHandTest, G31Layer, "September");

// The teaching hand's fingertip, once the hand shows, is on a figure it counts or the right answer.
TEST_F(G31AdditionHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"AnimState", "std1", "walk0", "walk1", "walk2", "right"});
}

// After pointing, the hand leaves the right answer's number in sight.
TEST_F(G31AdditionHandTest, TheHandLeavesTheNumberInSightOncePointed) {
    start("1", "3", "1", "1");
    expectTheAnswerInSightAfterThePointing();
}

}  // namespace

namespace {

// A counting hand taps each figure on its upper half and leaves the figure's word, at its
// middle, in sight.
TEST_F(G31AdditionHandTest, TheCountingHandLeavesTheWordInSight) {
    start("1", "3", "1", "1");
    engine::SkeletonAnimation* hand = game->getCountingHand(false);
    ASSERT_TRUE(runUntil([hand] { return testsupport::isShown(hand); }, 30.0));
    advance(0.1);
    std::vector<engine::SkeletonAnimation*> figures;
    for (int i = 0; i < game->getQuestion().leftCount; ++i) figures.push_back(game->getFigure(false, i));
    engine::SkeletonAnimation* tapped = pointedAt(hand, figures);
    ASSERT_NE(tapped, nullptr) << whereItPoints(hand, figures);
    const engine::Rect figure = testsupport::drawnBox(tapped);
    EXPECT_FALSE(testsupport::drawnBox(hand).containsPoint(engine::Vec2(figure.getMidX(), figure.getMidY())))
        << "the hand covers the figure's word";
}

}  // namespace
