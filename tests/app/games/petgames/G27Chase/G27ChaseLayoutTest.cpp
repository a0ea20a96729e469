/*
 * Checks on every device that the chase's figures and clock are in the window and that the counted
 * seconds leave the planet's words uncovered.
 */
#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../PictureInk.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "games/petgames/G27Chase/G27Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G27ChaseLayoutTest, G27Layer, "July");

// The running pet, the chaser and the clock: in the window.
TEST_P(G27ChaseLayoutTest, ThePlayIsInSight) {
    start("0");
    advance(3.0);
    // Each node goes into a call of its own, so it is checked by itself and not against the other
    // two, which move around it.
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"runner", game->getRunner()}}), std::vector<std::string>{});
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"chaser", game->getChaser()}}), std::vector<std::string>{});
    EXPECT_EQ(testsupport::layoutProblems(SeenNodes{{"clock", game->getTimeLabel()}}), std::vector<std::string>{});
}

// The seconds counted over the planet leave the planet's words readable, at the widest count.
TEST_P(G27ChaseLayoutTest, TheCountLeavesThePlanetsWordsClear) {
    start("0");
    advance(1.0);
    const std::vector<engine::Node*> planets = testsupport::findAll(runningScene(), [](engine::Node* n) { return n->getName() == "planet"; });
    ASSERT_EQ(planets.size(), 1u);
    const engine::Rect words = pictureink::inkBox(planets.front());
    // An empty box would make the overlap checks below pass without testing anything.
    ASSERT_GT(words.size.width, 0.f) << "the planet shows no words";
    for (const char* count : {"8", "88"}) {
        // No time is advanced between setting the text and measuring it, so the game cannot write
        // its own count over the one under test.
        game->getTimeLabel()->setString(count);
        const engine::Rect number = testsupport::drawnBox(game->getTimeLabel());
        EXPECT_FALSE(number.intersectsRect(words)) << count << ": the count (" << number.getMinY() << ".." << number.getMaxY()
                                                   << ") lies over the planet's words (" << words.getMinY() << ".."
                                                   << words.getMaxY() << ")";
    }
}

KIDS_ON_EVERY_DEVICE(G27ChaseLayoutTest);

}  // namespace
