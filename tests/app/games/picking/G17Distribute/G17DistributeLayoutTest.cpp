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

// The shown friends ("ANIM") of whom the plates (and what lies on them) cover 30 % or more, one
// line each, or a line when there are not `count` of them.
std::vector<std::string> hiddenFriends(engine::Node* root, int count) {
    std::vector<engine::Rect> plates;
    for (engine::Node* plate : testsupport::findAll(root, [](engine::Node* n) {
             return n->getName().compare(0, 5, "board") == 0 && testsupport::isShown(n);
         }))
        plates.push_back(testsupport::drawnBox(plate));
    std::vector<std::string> lines;
    int friends = 0;
    for (engine::Node* npc : testsupport::findAll(
             root, [](engine::Node* n) { return n->getName() == "ANIM" && testsupport::isShown(n); })) {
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
        if (covered >= 0.3f * box.size.width * box.size.height)
            lines.push_back("friend " + std::to_string(npc->getTag()) + " at (" +
                            std::to_string(box.getMinX()) + ", " + std::to_string(box.getMinY()) + ") is " +
                            std::to_string(int(100 * covered / (box.size.width * box.size.height))) +
                            " % covered");
    }
    if (friends != count) lines.push_back(std::to_string(friends) + " friends shown");
    return lines;
}

// The friends stand behind their plates: most of each one rises above them, in the window; with
// plain plates and with the sorting games' labelled ones.
TEST_P(G17DistributeLayoutTest, TheFriendsAreSeenAboveThePlates) {
    for (const char* playType : {"1", "2"}) {
        SCOPED_TRACE(std::string("play type ") + playType);
        start("1", "3", "0", playType);
        ASSERT_TRUE(waitForShown("board0", 60.0));
        advance(2.0);
        EXPECT_EQ(hiddenFriends(runningScene(), 2), std::vector<std::string>{});
        EXPECT_EQ(offScreen({"ANIM"}), std::vector<std::string>{});
        runningScene()->removeChild(game);
        game = nullptr;
    }
}

KIDS_ON_EVERY_DEVICE(G17DistributeLayoutTest);

}  // namespace
