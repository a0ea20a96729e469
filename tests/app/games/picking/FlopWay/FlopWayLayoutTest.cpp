#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../PickingFrame/PictureLook.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "games/picking/FlopWay/FlopWay1Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(FlopWayLayoutTest, FlopWay1Layer, "January");

// The table's background pictures under a game.
std::vector<engine::Node*> tableBackgrounds(engine::Node* game) {
    return testsupport::findAll(game, [](engine::Node* n) {
        auto* sprite = dynamic_cast<engine::Sprite*>(n);
        const std::string file = sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
        return file.size() >= 9 && file.compare(file.size() - 9, 9, "bg_01.png") == 0;
    });
}

// The cards of a round once dealt: in the window and clear of one another.
TEST_P(FlopWayLayoutTest, ThePlayIsInSight) {
    start("3", "3", "0", "1");
    ASSERT_TRUE(waitForShown("card0", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"card*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"timeBarBack", "starSlot"}), std::vector<std::string>{});
}

// The dealt cards leave the table's words in sight: no mark of the background lies under a card.
TEST_P(FlopWayLayoutTest, TheCardsLeaveTheTitleInSight) {
    const std::string path = "January/NewFlop/picture/g08_p1_bg_01.png";
    start("3", "3", "0", "1");
    ASSERT_TRUE(waitForShown("card0", 60.0));
    advance(2.0);
    const std::vector<engine::Node*> backgrounds = tableBackgrounds(game);
    ASSERT_EQ(backgrounds.size(), 1u);
    const engine::Image picture = picturelook::picture(path);
    for (engine::Sprite* card : game->getCardFrames())
        EXPECT_EQ(picturelook::marksUnder(backgrounds.front(), picture, testsupport::drawnBox(card)), 0)
            << "under the card at (" << card->getPositionX() << ", " << card->getPositionY() << ")";
}

// The opening's figure, over the dimmed table, stands in the window and leaves the table's title
// in sight, in every play type.
TEST_P(FlopWayLayoutTest, TheOpeningLeavesTheTitleInSight) {
    const engine::Image picture = picturelook::picture("January/NewFlop/picture/g08_p1_bg_01.png");
    for (const char* playType : {"1", "2", "3", "4"}) {
        SCOPED_TRACE(std::string("play type ") + playType);
        start("1", "3", "0", playType);
        advance(1.0);
        const std::vector<engine::Node*> backgrounds = tableBackgrounds(game);
        ASSERT_EQ(backgrounds.size(), 1u);
        const std::vector<engine::Node*> figures = testsupport::findAll(game, [](engine::Node* n) {
            auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(n);
            return skeleton && testsupport::isShown(skeleton) &&
                   skeleton->getAtlasFile().find("g08_enter_") != std::string::npos;
        });
        ASSERT_EQ(figures.size(), 1u);
        EXPECT_EQ(picturelook::marksUnder(backgrounds.front(), picture, testsupport::drawnBox(figures.front())), 0);
        EXPECT_EQ(testsupport::layoutProblems({{"opening", figures.front()}}), std::vector<std::string>{});
        runEmptyScene();
    }
}

KIDS_ON_EVERY_DEVICE(FlopWayLayoutTest);

}  // namespace
