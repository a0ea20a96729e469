/*
 * Runs the shared choice-game layout check on the up-or-down layer: items and question board must
 * be in sight.
 */
#include "../ChoiceFrame/ChoiceLayout.h"
#include "games/choice/UpAndDown/UpAndDownLayer.h"

namespace {

using UpAndDownLayerLayoutTest = ChoiceLayoutTest<UpAndDownLayer>;

TEST_P(UpAndDownLayerLayoutTest, TheRoundIsInSight) {
    expectRoundInSight("2", {"item*", "questionBoard"});
}

KIDS_ON_EVERY_DEVICE(UpAndDownLayerLayoutTest);

}  // namespace
