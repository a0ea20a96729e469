/*
 * Checks, on each device size of the suite, that the answer panel of G32Layer is visible.
 */
#include "../AnswerPanel/AnswerPanelLayout.h"
#include "games/arithmetic/G32Subtraction/G32Layer.h"

namespace {

using G32LayerLayoutTest = AnswerPanelLayoutTest<G32Layer>;

TEST_P(G32LayerLayoutTest, TheAnswerPanelIsInSight) {
    expectPanelInSight("1", "1");
}

KIDS_ON_EVERY_DEVICE(G32LayerLayoutTest);

}  // namespace
