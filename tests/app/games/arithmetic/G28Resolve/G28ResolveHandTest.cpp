#include <string>
#include <vector>

#include "../AnswerPanel/AnswerPanelHand.h"
#include "games/arithmetic/G28Resolve/G28Layer1.h"

namespace {

KIDS_ANSWER_PANEL_HAND_SUITE(G28ResolveHandTest, G28Layer1, "September");

// The teaching hand's fingertip, once the hand shows, is on the right answer.
TEST_F(G28ResolveHandTest, TheTeachingHandPointsAtItsTarget) {
    start("2", "3", "1", "1");
    expectTheHandOn({"right"});
}

// After pointing, the hand leaves the right answer's number in sight.
TEST_F(G28ResolveHandTest, TheHandLeavesTheNumberInSightOncePointed) {
    start("1", "3", "1", "1");
    expectTheAnswerInSightAfterThePointing();
}

}  // namespace
