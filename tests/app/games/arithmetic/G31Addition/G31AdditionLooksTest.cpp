/*
 * Checks that words on mirrored figures aren't mirrored too, using an unmirrored left figure as
 * the reference.
 */
#include "../../DemoGameTest.h"
#include "../AnswerPanel/FigureWords.h"
#include "games/arithmetic/G31Addition/G31Layer.h"

namespace {

class G31AdditionLooksTest : public DemoGameTest<G31Layer> {
protected:
    G31AdditionLooksTest() : DemoGameTest<G31Layer>("September") {}
};

// The right group stands mirrored; the word on its figures still reads right.
TEST_F(G31AdditionLooksTest, TheMirroredFiguresReadTheirWordsRight) {
    start("1");
    engine::SkeletonAnimation* right = game->getFigure(true, 0);
    engine::SkeletonAnimation* left = game->getFigure(false, 0);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    // A negative x term in the world transform means the figure is flipped; without it, the word
    // check would prove nothing about mirroring.
    ASSERT_LT(right->getNodeToWorldTransform().a, 0.f) << "the right figures are shown mirrored";
    EXPECT_TRUE(wordsReadRight(right, left));
}

}  // namespace
