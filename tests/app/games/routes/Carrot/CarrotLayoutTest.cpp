#include <array>
#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "games/routes/Carrot/CarrotLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(CarrotLayoutTest, CarrotLayer, "September");

/// Which way an arrow skeleton points on the screen, in world x: + right, - left, 0 when its
/// picture shows no head. Its head is the half of its ink that stands taller.
float arrowHeadward(const engine::SkeletonAnimation* arrow) {
    const engine::SkeletonPose pose = arrow->currentPose();
    const std::string& atlasFile = arrow->getAtlasFile();
    for (std::size_t i = 0; i < pose.slots().size(); ++i) {
        const engine::SkeletonPose::Slot& slot = pose.slots()[i];
        if (slot.attachment.empty()) continue;
        const engine::SkeletonAttachment* attachment = arrow->getState().findAttachment(static_cast<int>(i), slot.attachment);
        if (!attachment || attachment->type != engine::AttachmentType::Region) continue;
        const engine::AtlasRegion* region = arrow->getAtlas().findRegion(attachment->path);
        if (!region || region->rotated || region->page < 0) continue;
        engine::Image page;
        if (!page.initWithImageFile(atlasFile.substr(0, atlasFile.rfind('/') + 1) +
                                    arrow->getAtlas().pages[static_cast<std::size_t>(region->page)].name))
            continue;
        const int half = region->width / 2;
        std::array<float, 4> left{}, right{};
        if (!pictureink::inkFractions(page, region->x, region->y, half, region->height, left) ||
            !pictureink::inkFractions(page, region->x + half, region->y, region->width - half, region->height, right))
            continue;
        const float leftTall = left[3] - left[1], rightTall = right[3] - right[1];
        if (leftTall == rightTall) return 0.f;
        // The head's side of the picture, carried to the world.
        const std::array<engine::Vec2, 4> c = pose.regionCorners(static_cast<int>(i), *attachment, region);
        const engine::AffineTransform toWorld = arrow->getNodeToWorldTransform();
        const engine::Vec2 headSide = leftTall > rightTall ? (c[0] + c[3]) * 0.5f : (c[1] + c[2]) * 0.5f;
        const engine::Vec2 otherSide = leftTall > rightTall ? (c[1] + c[2]) * 0.5f : (c[0] + c[3]) * 0.5f;
        return toWorld.apply(headSide).x - toWorld.apply(otherSide).x;
    }
    return 0.f;
}

// A stage's board once the rabbit stands on it: every tile, the rabbit and the items in the
// window, the stars too.
TEST_P(CarrotLayoutTest, TheBoardIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("rabbit", 30.0));
    advance(3.0);
    EXPECT_EQ(offScreen({"tile*", "rabbit", "item", "bomb", "starSlot"}), std::vector<std::string>{});
}

// The way in and the way home say what they are: their words are in the window, their arrows do
// not lie over them and point along the way, to the right.
TEST_P(CarrotLayoutTest, TheWayInAndHomeShowTheirWords) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("rabbit", 30.0));
    advance(3.0);
    const engine::Rect visible(engine::Director::getInstance()->getVisibleOrigin(), engine::Director::getInstance()->getVisibleSize());
    for (const auto& [place, arrow] : {std::pair<std::string, std::string>{"exit", "exitArrow"}, {"entrance", "entranceArrow"}}) {
        const std::vector<engine::Node*> places = testsupport::findAll(runningScene(), [&place](engine::Node* n) { return n->getName() == place; });
        const std::vector<engine::Node*> arrows = testsupport::findAll(runningScene(), [&arrow](engine::Node* n) { return n->getName() == arrow; });
        ASSERT_EQ(places.size(), 1u) << place;
        ASSERT_EQ(arrows.size(), 1u) << arrow;
        const engine::Rect words = pictureink::inkBox(places.front()), over = testsupport::drawnBox(arrows.front());
        ASSERT_GT(words.size.width, 0.f) << place << " shows no words";
        EXPECT_TRUE(visible.containsPoint(words.origin) && visible.containsPoint(engine::Vec2(words.getMaxX(), words.getMaxY()))) << place;
        EXPECT_GT(arrowHeadward(static_cast<const engine::SkeletonAnimation*>(arrows.front())), 0.f) << arrow;
        EXPECT_FALSE(words.intersectsRect(over)) << "the arrow (" << over.getMinX() << ", " << over.getMinY() << ")-(" << over.getMaxX()
                                                 << ", " << over.getMaxY() << ") lies over the words of " << place << " ("
                                                 << words.getMinX() << ", " << words.getMinY() << ")-(" << words.getMaxX() << ", "
                                                 << words.getMaxY() << ")";
    }
}

KIDS_ON_EVERY_DEVICE(CarrotLayoutTest);

}  // namespace
