#include <string>

#include "../ChoiceFrame/ChoiceLayout.h"
#include "engine/Director.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "games/choice/BigChoice/BigChoiceLayer.h"
#include "support/Harness.h"

namespace {

using BigChoiceLayerLayoutTest = ChoiceLayoutTest<BigChoiceLayer>;

TEST_P(BigChoiceLayerLayoutTest, TheRoundIsInSight) {
    expectRoundInSight("1", {"animalButton*"});
}

// Each row of the queue carries its number on the ground left of its head, wholly in the window,
// so that a question about a place in a row can be answered by sight.
TEST_P(BigChoiceLayerLayoutTest, EachRowShowsItsNumberLeftOfItsHead) {
    BigChoiceLayer* game = start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("animalButton*", 60.0));
    advance(4.0);  // the queue has come to a stop
    const std::vector<engine::Node*> grounds = testsupport::findAll(runningScene(), [](engine::Node* n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        return sprite && sprite->getPicturePath().find("g18_bg_01.png") != std::string::npos;
    });
    ASSERT_EQ(grounds.size(), 1u);
    const auto* ground = static_cast<engine::Sprite*>(grounds.front());
    const engine::Texture2D* picture = ground->getTexture();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    int head = 0;
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE("row " + std::to_string(row + 1));
        const engine::Rect headBox = testsupport::drawnBox(game->getQueue().at(head));
        head += game->getRound().rows[row];
        // The ground's ink in the row's band left of its head: all of it, and what of it is seen.
        int ink = 0, seen = 0;
        const float y = headBox.getMidY();
        for (float wy = y - 25.f; wy <= y + 25.f; wy += 1.f)
            for (float wx = headBox.getMinX() - 1.f; wx > headBox.getMinX() - 600.f; wx -= 1.f) {
                const engine::Vec2 at = ground->convertToNodeSpace(engine::Vec2(wx, wy));
                const int px = static_cast<int>(at.x),
                          py = picture->getPixelsHigh() - 1 - static_cast<int>(at.y);
                if (at.x < 0 || px >= picture->getPixelsWide() || py < 0 || py >= picture->getPixelsHigh())
                    continue;
                const engine::Color4B p = picture->getPixel(px, py);
                if (p.a < 128 || p.r + p.g + p.b >= 3 * 120) continue;
                ++ink;
                if (wx >= origin.x && wx < origin.x + visible.width && wy >= origin.y &&
                    wy < origin.y + visible.height)
                    ++seen;
            }
        EXPECT_GT(ink, 0) << "no number beside the row";
        EXPECT_EQ(seen, ink) << "the row's number is cut by the window";
    }
}

KIDS_ON_EVERY_DEVICE(BigChoiceLayerLayoutTest);

}  // namespace
