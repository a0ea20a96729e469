#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "games/routes/Carrot/CarrotLayer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(CarrotLayoutTest, CarrotLayer, "September");

// A stage's board once the rabbit stands on it: every tile, the rabbit and the items in the
// window, the stars too.
TEST_P(CarrotLayoutTest, TheBoardIsInSight) {
    start("1", "3", "0", "1");
    ASSERT_TRUE(waitForShown("rabbit", 30.0));
    advance(3.0);
    EXPECT_EQ(offScreen({"tile*", "rabbit", "item", "bomb", "starSlot"}), std::vector<std::string>{});
}

// The way in and the way home say what they are: their words are in the window and their
// arrows do not lie over them.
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
        EXPECT_FALSE(words.intersectsRect(over)) << "the arrow (" << over.getMinX() << ", " << over.getMinY() << ")-(" << over.getMaxX()
                                                 << ", " << over.getMaxY() << ") lies over the words of " << place << " ("
                                                 << words.getMinX() << ", " << words.getMinY() << ")-(" << words.getMaxX() << ", "
                                                 << words.getMaxY() << ")";
    }
}

KIDS_ON_EVERY_DEVICE(CarrotLayoutTest);

}  // namespace
