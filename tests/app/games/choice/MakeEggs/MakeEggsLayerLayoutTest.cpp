/*
 * Checks at each device's window size that the egg game's six eggs and answer boards are visible
 * and apart.
 */
#include "../ChoiceFrame/ChoiceLayout.h"
#include "games/choice/MakeEggs/MakeEggsLayer.h"

namespace {

using MakeEggsLayerLayoutTest = ChoiceLayoutTest<MakeEggsLayer>;

TEST_P(MakeEggsLayerLayoutTest, TheRoundIsInSight) {
    expectRoundInSight("1", {"egg0", "egg1", "egg2", "egg3", "egg4", "egg5"});
}

KIDS_ON_EVERY_DEVICE(MakeEggsLayerLayoutTest);

}  // namespace
