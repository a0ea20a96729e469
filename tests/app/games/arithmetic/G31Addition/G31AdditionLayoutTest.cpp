#include "../AnswerPanel/AnswerPanelLayout.h"
#include "games/arithmetic/G31Addition/G31Layer.h"

namespace {

using G31LayerLayoutTest = AnswerPanelLayoutTest<G31Layer>;

TEST_P(G31LayerLayoutTest, TheAnswerPanelIsInSight) {
    expectPanelInSight("1", "1");
}

KIDS_ON_EVERY_DEVICE(G31LayerLayoutTest);

}  // namespace
