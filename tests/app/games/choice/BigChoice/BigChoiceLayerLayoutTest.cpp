#include "../ChoiceFrame/ChoiceLayout.h"
#include "games/choice/BigChoice/BigChoiceLayer.h"

namespace {

using BigChoiceLayerLayoutTest = ChoiceLayoutTest<BigChoiceLayer>;

TEST_P(BigChoiceLayerLayoutTest, TheRoundIsInSight) {
    expectRoundInSight("1", {"animalButton*"});
}

KIDS_ON_EVERY_DEVICE(BigChoiceLayerLayoutTest);

}  // namespace
