#include <algorithm>
#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "engine/SkeletonAnimation.h"
#include "games/petgames/DigDiamond/DigDiamondLayer.h"
#include "pet/PetRecord.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(DigDiamondLayoutTest, DigDiamondLayer, "July");

// The board of earth, the pet and the box: in the window.
TEST_P(DigDiamondLayoutTest, ThePlayIsInSight) {
    start("0");
    ASSERT_TRUE(waitForShown("tile*", 60.0));
    advance(2.0);
    EXPECT_EQ(offScreen({"tile*", "treasureBox", "petButton"}), std::vector<std::string>{});
}

// What the pet's layers draw now, in world points.
engine::Rect petDrawn(engine::Node* pet) {
    engine::Rect box;
    bool any = false;
    for (engine::Node* part : testsupport::findAll(pet, [](engine::Node* n) { return dynamic_cast<engine::SkeletonAnimation*>(n); })) {
        const engine::Rect drawn = testsupport::drawnBox(part);
        if (!testsupport::isShown(part) || drawn.size.width <= 0.f) continue;
        box = any ? box.unionWithRect(drawn) : drawn;
        any = true;
    }
    return box;
}

// The pet stands over its own tile; the tiles it may dig next (left, right, above, below) stay in
// sight and in reach through its breathing: their middles, where their words stand, clear of
// what it draws and of the button that takes its touches, and at most a third of each one under
// it. The pet on tiles at the board's corners, edges and middle.
TEST_P(DigDiamondLayoutTest, ThePetLeavesTheTilesToDigInSight) {
    loadRecord(R"({"dataPet":{"pet1State":"1","pet2State":"1","bodyIdx":"1","jewelryIdx":"0"}})");
    pet::ensurePetRecord(info());
    start("0");
    ASSERT_TRUE(waitForShown("tile*", 60.0));
    engine::ui::Button* pet = game->getPetButton();
    ASSERT_NE(pet, nullptr);
    for (int stand : {26, 0, 6, 10, 17}) {
        pet->setPosition(game->getTile(stand)->getPosition());
        for (int step = 0; step < 6; ++step) {
            advance(0.2);
            const engine::Rect petBox = petDrawn(pet);
            ASSERT_GT(petBox.size.width, 0.f) << "the pet draws nothing";
            for (int next : {stand - 7, stand - 1, stand + 1, stand + 7}) {
                if (next < 0 || next > 27) continue;
                const engine::Rect tile = testsupport::drawnBox(game->getTile(next));
                const float w = std::max(0.f, std::min(tile.getMaxX(), petBox.getMaxX()) - std::max(tile.getMinX(), petBox.getMinX()));
                const float h = std::max(0.f, std::min(tile.getMaxY(), petBox.getMaxY()) - std::max(tile.getMinY(), petBox.getMinY()));
                const engine::Vec2 middle(tile.getMidX(), tile.getMidY());
                EXPECT_FALSE(petBox.containsPoint(middle)) << "on tile " << stand << " the pet covers the middle of tile " << next;
                EXPECT_FALSE(testsupport::drawnBox(pet).containsPoint(middle))
                    << "on tile " << stand << " the pet's button takes the touches of the middle of tile " << next;
                EXPECT_LE(w * h, tile.size.width * tile.size.height / 3.f)
                    << "on tile " << stand << " the pet covers " << w << " x " << h << " of tile " << next << " ("
                    << tile.size.width << " x " << tile.size.height << ")";
            }
        }
    }
}

// The title is in the window and clear of the gem bar, the box, the board and the pet standing
// on the top row.
TEST_P(DigDiamondLayoutTest, TheTitleIsInSight) {
    loadRecord(R"({"dataPet":{"pet1State":"1","pet2State":"1","bodyIdx":"1","jewelryIdx":"0"}})");
    pet::ensurePetRecord(info());
    start("0");
    ASSERT_TRUE(waitForShown("tile*", 60.0));
    advance(2.0);
    const std::vector<engine::Node*> backgrounds =
        testsupport::findAll(runningScene(), [](engine::Node* n) { return n->getName() == "background"; });
    ASSERT_EQ(backgrounds.size(), 1u);
    const engine::Rect title = pictureink::buttonInkBox(dynamic_cast<engine::ui::Button*>(backgrounds.front()));
    std::vector<std::string> names = {"gemBarFrame", "treasureBox"};
    for (int i = 0; i < 28; ++i) names.push_back("tile" + std::to_string(i));
    EXPECT_EQ(wordsHidden("the title", title, names), std::vector<std::string>{});
    for (int stand = 21; stand < 28; ++stand) {
        game->getPetButton()->setPosition(game->getTile(stand)->getPosition());
        EXPECT_FALSE(petDrawn(game->getPetButton()).intersectsRect(title)) << "the pet on tile " << stand << " lies over the title";
    }
}

KIDS_ON_EVERY_DEVICE(DigDiamondLayoutTest);

}  // namespace
