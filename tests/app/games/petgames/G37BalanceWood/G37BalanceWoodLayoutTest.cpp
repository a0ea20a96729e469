#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/petgames/G37BalanceWood/G37Layer.h"
#include "pet/CashInLayerForPet.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G37BalanceWoodLayoutTest, G37Layer, "July");

// The rider on the boat, the start button and the two readings: in the window, the button and
// the readings clear of one another.
TEST_P(G37BalanceWoodLayoutTest, ThePlayIsInSight) {
    start("0");
    advance(2.0);
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"start", game->getStartButton()}, {"wind", game->getWindLabel()}, {"tilt", game->getTiltLabel()}}),
              std::vector<std::string>{});
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"rider", game->getRider()}}), std::vector<std::string>{});
}

// What the boat's picture shows (the hull the rider stands on and its words) stays in the
// window wherever the bobbing takes it.
TEST_P(G37BalanceWoodLayoutTest, TheBoatIsInSight) {
    start("0");
    const std::vector<engine::Node*> boats = testsupport::findAll(runningScene(), [](engine::Node* n) { return n->getName() == "boat"; });
    ASSERT_EQ(boats.size(), 1u);
    const engine::Vec2 home = boats.front()->getPosition();
    const engine::Rect visible(engine::Director::getInstance()->getVisibleOrigin(), engine::Director::getInstance()->getVisibleSize());
    for (const engine::Vec2 bob : {engine::Vec2(-20.f, -20.f), engine::Vec2(20.f, 20.f), engine::Vec2(0.f, 0.f)}) {
        boats.front()->setPosition(home + bob);
        const engine::Rect shown = pictureink::inkBox(boats.front());
        ASSERT_GT(shown.size.width, 0.f) << "the boat shows nothing";
        EXPECT_TRUE(shown.getMinY() >= visible.getMinY() - 1.f && shown.getMaxY() <= visible.getMaxY() + 1.f &&
                    shown.getMinX() >= visible.getMinX() - 1.f && shown.getMaxX() <= visible.getMaxX() + 1.f)
            << "bobbed by (" << bob.x << ", " << bob.y << "): the boat shows (" << shown.getMinX() << ", " << shown.getMinY()
            << ")-(" << shown.getMaxX() << ", " << shown.getMaxY() << "), the window (" << visible.getMinX() << ", "
            << visible.getMinY() << ")-(" << visible.getMaxX() << ", " << visible.getMaxY() << ")";
    }
}

// While the round waits for its start tap, and once it runs, the background's words (tap to
// start, then tilt) are in the window and clear of the boat, the rider, the clouds, the meter
// and the two readings.
TEST_P(G37BalanceWoodLayoutTest, TheWordsSayHowToStart) {
    start("0");
    const std::vector<engine::Node*> backgrounds =
        testsupport::findAll(runningScene(), [](engine::Node* n) { return n->getName() == "background"; });
    ASSERT_EQ(backgrounds.size(), 1u);
    const engine::Rect words = pictureink::buttonInkBox(dynamic_cast<engine::ui::Button*>(backgrounds.front()));
    for (int step = 0; step < 12; ++step) {
        if (step == 6) tap(testsupport::worldPointOf(game->getStartButton()));
        advance(0.5);
        std::vector<std::string> lines = wordsHidden("the background's words", words, {"boat", "cloud"});
        SeenNodes seen{{"rider", game->getRider()}, {"wind", game->getWindLabel()}, {"tilt", game->getTiltLabel()}};
        for (engine::Node* part : testsupport::findAll(game->getMeter(), [](engine::Node* n) { return dynamic_cast<engine::Sprite*>(n); }))
            seen.emplace_back("the meter's " + part->getName(), part);
        for (const auto& [name, node] : seen)
            if (testsupport::isShown(node) && testsupport::drawnBox(node).intersectsRect(words)) lines.push_back(name + " lies over the words");
        EXPECT_EQ(lines, std::vector<std::string>{}) << step * 0.5 << " s in";
    }
}

KIDS_ON_EVERY_DEVICE(G37BalanceWoodLayoutTest);

}  // namespace
