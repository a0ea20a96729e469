#include <string>
#include <vector>

#include "../AnswerPanel/AnswerPanelHand.h"
#include "games/arithmetic/G21Arithmetic/G21Layer3.h"

namespace {

KIDS_ANSWER_PANEL_HAND_SUITE(G21ArithmeticHandTest, G21Layer3, "September");

// The teaching hand's fingertip, once the hand shows, is on the right answer.
TEST_F(G21ArithmeticHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"right"});
}

// After pointing, the hand leaves the right answer's number in sight.
TEST_F(G21ArithmeticHandTest, TheHandLeavesTheNumberInSightOncePointed) {
    start("1", "3", "1", "1");
    expectTheAnswerInSightAfterThePointing();
}

}  // namespace
