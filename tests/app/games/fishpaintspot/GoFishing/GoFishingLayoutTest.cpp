#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "engine/Image.h"
#include "games/fishpaintspot/GoFishing/GoFishingLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(GoFishingLayoutTest, GoFishingLayer, "June");

// A round's fish once they swim in: in the window and clear of one another, the boat and the question in the window.
TEST_P(GoFishingLayoutTest, ThePlayIsInSight) {
    start("1_3_5", "3", "0", "1");
    ASSERT_TRUE(waitForShown("askedFish", 60.0));
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 60.0));
    advance(0.5);
    EXPECT_EQ(problems({"askedFish", "otherFish"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"boat", "quesBox", "starSlot"}), std::vector<std::string>{});
    EXPECT_EQ(overlaps({"boat", "quesBox"}), std::vector<std::string>{}) << "the question beside the boat";
}

// The boat's word stays readable: what the boat carries (its baskets) lies over none of what the
// boat's picture draws beside its plain ground.
TEST_P(GoFishingLayoutTest, TheBasketsAndTheFisherLeaveTheBoatsWordUncovered) {
    start("2_4_6", "3", "0", "1");
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 60.0));
    engine::Node* boatNode = testsupport::findByName(runningScene(), "boat");
    ASSERT_NE(boatNode, nullptr);
    engine::Node* boat = nullptr;  // the boat's picture: the child that is neither the fisher nor a basket
    for (engine::Node* child : boatNode->getChildren())
        if (child->getTag() != 10 && child->getTag() < 100) boat = child;
    ASSERT_NE(boat, nullptr);
    engine::Image picture;
    ASSERT_TRUE(picture.initWithImageFile("June/GoFishing/g36_p1_image_boat.png"));
    const int w = picture.getWidth(), h = picture.getHeight();
    const uint8_t* ground = &picture.getData()[(3 * static_cast<size_t>(w) + 3) * 4];
    const engine::Rect onScreen = testsupport::drawnBox(boat);
    int covering = 0;
    for (engine::Node* child : boatNode->getChildren()) {
        if (child == boat || !testsupport::isShown(child)) continue;
        ++covering;
        const engine::Rect box = testsupport::drawnBox(child);
        // The child's box in the picture's pixels, rows from the top, off the picture's border.
        const int x0 = std::max(3, static_cast<int>((box.getMinX() - onScreen.getMinX()) / onScreen.size.width * w));
        const int x1 = std::min(w - 3, static_cast<int>((box.getMaxX() - onScreen.getMinX()) / onScreen.size.width * w));
        const int y0 = std::max(3, static_cast<int>((onScreen.getMaxY() - box.getMaxY()) / onScreen.size.height * h));
        const int y1 = std::min(h - 3, static_cast<int>((onScreen.getMaxY() - box.getMinY()) / onScreen.size.height * h));
        int inked = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = &picture.getData()[(static_cast<size_t>(y) * w + x) * 4];
                int most = 0;
                for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(p[c] - ground[c]));
                inked += most > 40 ? 1 : 0;
            }
        EXPECT_EQ(inked, 0) << "the boat's child with tag " << child->getTag() << " covers its drawing";
    }
    EXPECT_GE(covering, 2) << "the two baskets";
}

KIDS_ON_EVERY_DEVICE(GoFishingLayoutTest);

}  // namespace
