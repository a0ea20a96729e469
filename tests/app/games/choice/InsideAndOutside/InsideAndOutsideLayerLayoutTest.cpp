/*
 * Plays the inside-or-outside game's opening play type 1 round at each device's window size and
 * checks that its item buttons stay visible and apart.
 */
#include "../ChoiceFrame/ChoiceLayout.h"
#include "games/choice/InsideAndOutside/InsideAndOutsideLayer.h"

namespace {

using InsideAndOutsideLayerLayoutTest = ChoiceLayoutTest<InsideAndOutsideLayer>;

TEST_P(InsideAndOutsideLayerLayoutTest, TheRoundIsInSight) {
    expectRoundInSight("1", {"itemButton*"});
}

KIDS_ON_EVERY_DEVICE(InsideAndOutsideLayerLayoutTest);

}  // namespace
