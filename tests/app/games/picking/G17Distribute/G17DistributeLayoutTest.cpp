#include <algorithm>
#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/picking/G17Distribute/G17Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G17DistributeLayoutTest, G17Layer, "December");

// A round's boards and the characters' bubbles once dealt: the boards in the window and clear of one another.
TEST_P(G17DistributeLayoutTest, ThePlayIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("board0", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"board*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"bubble*", "starSlot"}), std::vector<std::string>{});
}

// The friends stand behind their plates: most of each one rises above the plates, in the window.
TEST_P(G17DistributeLayoutTest, TheFriendsAreSeenAboveThePlates) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("board0", 60.0));
    advance(2.0);
    std::vector<engine::Rect> plates;
    for (engine::Node* plate : testsupport::findAll(runningScene(), [](engine::Node* n) {
             return n->getName().compare(0, 5, "board") == 0 && testsupport::isShown(n);
         }))
        plates.push_back(testsupport::drawnBox(plate));
    int friends = 0;
    for (engine::Node* npc : testsupport::findAll(runningScene(), [](engine::Node* n) {
             return n->getName() == "ANIM" && testsupport::isShown(n);
         })) {
        ++friends;
        const engine::Rect box = testsupport::drawnBox(npc);
        float covered = 0.f;
        for (const engine::Rect& plate : plates) {
            const float w =
                std::min(box.getMaxX(), plate.getMaxX()) - std::max(box.getMinX(), plate.getMinX());
            const float h =
                std::min(box.getMaxY(), plate.getMaxY()) - std::max(box.getMinY(), plate.getMinY());
            if (w > 0.f && h > 0.f) covered += w * h;
        }
        EXPECT_LT(covered, 0.3f * box.size.width * box.size.height)
            << "friend " << npc->getTag() << " at (" << box.getMinX() << ", " << box.getMinY() << ")-("
            << box.getMaxX() << ", " << box.getMaxY() << ")";
    }
    EXPECT_EQ(friends, 2);
    EXPECT_EQ(offScreen({"ANIM"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G17DistributeLayoutTest);

}  // namespace
