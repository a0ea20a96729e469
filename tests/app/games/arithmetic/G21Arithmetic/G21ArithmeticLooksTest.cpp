#include "../../DemoGameTest.h"
#include "../AnswerPanel/FigureWords.h"
#include "games/arithmetic/G21Arithmetic/G21Layer3.h"
#include "support/LayoutCheck.h"

namespace {

class G21ArithmeticLooksTest : public DemoGameTest<G21Layer3> {
protected:
    G21ArithmeticLooksTest() : DemoGameTest<G21Layer3>("September") {}
    /// The figure carrying the first tap button of that name ("LEFT" or "RIGHT").
    engine::SkeletonAnimation* figure(const char* side) {
        engine::Node* tap = testsupport::findByName(game, side);
        return tap ? dynamic_cast<engine::SkeletonAnimation*>(tap->getParent()) : nullptr;
    }
};

// The right group stands mirrored; the word on its figures still reads right.
TEST_F(G21ArithmeticLooksTest, TheMirroredFiguresReadTheirWordsRight) {
    start("1");
    engine::SkeletonAnimation* right = figure("RIGHT");
    engine::SkeletonAnimation* left = figure("LEFT");
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_LT(right->getNodeToWorldTransform().a, 0.f) << "the right figures are shown mirrored";
    EXPECT_TRUE(wordsReadRight(right, left));
}

}  // namespace
