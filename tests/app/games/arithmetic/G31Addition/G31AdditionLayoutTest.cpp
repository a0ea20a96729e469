/*
 * Runs the addition game on the suite's devices and checks where things are drawn: the answer
 * panel has to be in sight, and the question sign must overlap neither the figures nor the stars.
 * Boxes are compared as drawn on screen.
 */
#include "../AnswerPanel/AnswerPanelLayout.h"
#include "games/arithmetic/G31Addition/G31Layer.h"

namespace {

using G31LayerLayoutTest = AnswerPanelLayoutTest<G31Layer>;

TEST_P(G31LayerLayoutTest, TheAnswerPanelIsInSight) {
    expectPanelInSight("1", "1");
}

// Full groups on the boat: the sign's sum stands clear of every figure to count and of the stars.
TEST_P(G31LayerLayoutTest, TheSignLeavesTheFiguresInSight) {
    start("23", "3", "0", "1");
    ASSERT_TRUE(waitForShown("right", 60.0));
    const engine::Rect sign = testsupport::drawnBox(game->getQuestionSign());
    for (bool right : {false, true})
        for (int i = 0; i < 12; ++i) {
            const engine::Rect figure = testsupport::drawnBox(game->getFigure(right, i));
            // A figure's top edge may reach the sign's lower edge with one unit of tolerance.
            EXPECT_LE(figure.getMaxY(), sign.getMinY() + 1.f)
                << (right ? "right" : "left") << " figure " << i << " reaches under the sign";
        }
    const std::vector<engine::Node*> stars =
        testsupport::findAll(runningScene(), [](engine::Node* n) { return n->getName() == "starSlot"; });
    // With no stars found, the loop below would pass without checking anything.
    ASSERT_FALSE(stars.empty());
    for (engine::Node* star : stars)
        EXPECT_FALSE(testsupport::drawnBox(star).intersectsRect(sign))
            << "a star at x " << testsupport::drawnBox(star).getMinX() << " lies over the sign, which ends at x "
            << sign.getMaxX();
}

KIDS_ON_EVERY_DEVICE(G31LayerLayoutTest);

}  // namespace
