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

// A counting hand taps each figure on its upper half and leaves the figure's word, at its
// middle, in sight.
TEST_F(G31AdditionHandTest, TheCountingHandLeavesTheWordInSight) {
    start("1", "3", "1", "1");
    std::vector<engine::SkeletonAnimation*> figures;
    for (int i = 0; i < game->getQuestion().leftCount; ++i) figures.push_back(game->getFigure(false, i));
    expectTheCountedWordInSight(*this, game->getCountingHand(false), figures);
}

}  // namespace
