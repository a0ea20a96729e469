#include "../AnswerPanel/AnswerPanelLayout.h"
#include "games/arithmetic/G31Addition/G31Layer.h"

namespace {

using G31LayerLayoutTest = AnswerPanelLayoutTest<G31Layer>;

TEST_P(G31LayerLayoutTest, TheAnswerPanelIsInSight) {
    expectPanelInSight("1", "1");
}

// Full groups on the boat: the sign's sum stands clear of every figure to count.
TEST_P(G31LayerLayoutTest, TheSignLeavesTheFiguresInSight) {
    start("23", "3", "0", "1");
    ASSERT_TRUE(waitForShown("right", 60.0));
    const engine::Rect sign = testsupport::drawnBox(game->getQuestionSign());
    for (bool right : {false, true})
        for (int i = 0; i < 12; ++i) {
            const engine::Rect figure = testsupport::drawnBox(game->getFigure(right, i));
            EXPECT_LE(figure.getMaxY(), sign.getMinY() + 1.f)
                << (right ? "right" : "left") << " figure " << i << " reaches under the sign";
        }
}

KIDS_ON_EVERY_DEVICE(G31LayerLayoutTest);

}  // namespace
