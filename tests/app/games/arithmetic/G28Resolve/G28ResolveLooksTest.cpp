/*
 * Checks pixel by pixel that the right floe's picture is see-through where the left floe's figures
 * stand. Each figure's middle is carried from the screen into the floe's own space and looked up
 * in the picture's alpha.
 */
#include "../../DemoGameTest.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "games/arithmetic/G28Resolve/G28Layer1.h"
#include "support/LayoutCheck.h"

namespace {

class G28ResolveLooksTest : public DemoGameTest<G28Layer1> {
protected:
    G28ResolveLooksTest() : DemoGameTest<G28Layer1>("September") {}
};

// The whole is asked while both floes lie on one another: the right floe, drawn over the left
// floe's figures, lets them show, so the child sees as many figures as the whole.
TEST_F(G28ResolveLooksTest, TheWholeShowsAllItsFigures) {
    start("2");
    ASSERT_TRUE(runUntil([this] { return !game->isInputLocked(); }, 30.0));
    const g28::Question& question = game->getQuestion();
    engine::Sprite* over = game->getRightFloe();
    engine::Image page;
    ASSERT_TRUE(page.initWithImageFile(engine::FileUtils::getInstance()->fullPathForFilename("September/G28Resolve/block.png")));
    // Inverted, the transform leads from the world into the right floe's space, however the floe
    // is placed or scaled.
    const engine::AffineTransform toFloe = over->getNodeToWorldTransform().invert();
    int shown = 0;
    for (engine::Node* child : game->getLeftFloe()->getChildren()) {
        auto* figure = dynamic_cast<engine::SkeletonAnimation*>(child);
        if (!figure || !testsupport::isShown(figure)) continue;
        ++shown;
        const engine::Rect box = testsupport::drawnBox(figure);
        const engine::Vec2 at = toFloe.apply(engine::Vec2(box.getMidX(), box.getMidY()));
        // Node y grows upwards while picture rows run down from the top: in a picture 100 high, y
        // 0 is row 99.
        const int x = static_cast<int>(at.x), y = page.getHeight() - 1 - static_cast<int>(at.y);
        // A middle outside the picture cannot be covered by it; the figure still counts as shown.
        if (x < 0 || y < 0 || x >= page.getWidth() || y >= page.getHeight()) continue;
        const int alpha = page.getData()[(std::size_t(y) * page.getWidth() + x) * 4 + 3];
        EXPECT_LT(alpha, 128) << "left figure " << shown << " is covered by the right floe at (" << x << ", " << y
                              << ")";
    }
    // Also fails when the loop met no figures and so checked nothing.
    EXPECT_EQ(shown, question.left);
}

}  // namespace
