#include "../AnswerPanel/AnswerPanelLayout.h"
#include "games/arithmetic/G28Resolve/G28Layer1.h"

namespace {

using G28Layer1LayoutTest = AnswerPanelLayoutTest<G28Layer1>;

TEST_P(G28Layer1LayoutTest, TheAnswerPanelIsInSight) {
    expectPanelInSight("2", "1");
}

KIDS_ON_EVERY_DEVICE(G28Layer1LayoutTest);

}  // namespace
