#include "../AnswerPanel/AnswerPanelLayout.h"
#include "games/arithmetic/G21Arithmetic/G21Layer3.h"

namespace {

using G21Layer3LayoutTest = AnswerPanelLayoutTest<G21Layer3>;

TEST_P(G21Layer3LayoutTest, TheAnswerPanelIsInSight) {
    expectPanelInSight("1", "1");
}

KIDS_ON_EVERY_DEVICE(G21Layer3LayoutTest);

}  // namespace
