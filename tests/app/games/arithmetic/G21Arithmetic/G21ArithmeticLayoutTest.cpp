/*
 * Plays a three-round game at each window size and checks at each of a round's three panels that
 * the figures to count keep clear of answers and stars. Tapping the right answer is what brings
 * the next panel, so the panels are met in play order.
 */
#include <string>
#include <vector>

#include "../AnswerPanel/AnswerPanelLayout.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "games/arithmetic/G21Arithmetic/G21Layer3.h"

namespace {

using G21Layer3LayoutTest = AnswerPanelLayoutTest<G21Layer3>;

TEST_P(G21Layer3LayoutTest, TheAnswerPanelIsInSight) {
    expectPanelInSight("1", "1");
}

// On each panel of a round (the left count, the right count, the total) the friends on the boat
// stand clear of the answers and the stars, through their idle turning.
TEST_P(G21Layer3LayoutTest, TheFriendsToCountStandClearOfTheAnswers) {
    start("1", "3", "0", "1");
    for (const char* panel : {"left count", "right count", "total"}) {
        ASSERT_TRUE(runUntil([this] { return !game->isInputLocked(); }, 60.0)) << panel;
        // A friend is a shown skeleton with a LEFT or RIGHT child; other animations on the boat
        // are left out. The list is gathered anew for each panel.
        const std::vector<engine::Node*> friends = testsupport::findAll(game->getBoat(), [](engine::Node* n) {
            return dynamic_cast<engine::SkeletonAnimation*>(n) && testsupport::isShown(n) &&
                   (n->getChildByName("LEFT") || n->getChildByName("RIGHT"));
        });
        ASSERT_FALSE(friends.empty()) << panel;
        const std::vector<engine::Node*> stars =
            testsupport::findAll(runningScene(), [](engine::Node* n) { return n->getName() == "starSlot"; });
        // Four looks 0.25 s apart, at 0, 0.25, 0.5 and 0.75 s.
        for (int moment = 0; moment < 4; ++moment) {
            for (const engine::Node* figure : friends) {
                // Each friend is checked alone, so friends overlapping one another are not
                // reported.
                SeenNodes seen{{"friend", figure}};
                for (const engine::ui::Button* answer : game->getAnswerButtons()) seen.push_back({"answer", answer});
                for (const engine::Node* star : stars) seen.push_back({"star", star});
                EXPECT_EQ(testsupport::layoutProblems(seen), std::vector<std::string>{}) << panel;
            }
            advance(0.25);
        }
        for (engine::ui::Button* answer : game->getAnswerButtons())
            if (answer->getName() == "right") tap(testsupport::worldPointOf(answer));
    }
}

KIDS_ON_EVERY_DEVICE(G21Layer3LayoutTest);

}  // namespace
