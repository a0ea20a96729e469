#include <string>
#include <vector>

#include "../../PictureInk.h"
#include "../../TeachingHand.h"
#include "games/routes/DirectionLine/DirectionLineLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(DirectionLineHandTest, DirectionLineLayer, "September");

// The teaching hand's fingertip, once the hand shows, is on the way to draw.
TEST_F(DirectionLineHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"tile*", "character"});
}

}  // namespace

namespace {

// The hand that sets off from the character leaves the character's words readable.
TEST_F(DirectionLineHandTest, TheTeachingHandLeavesTheCharactersWordsClear) {
    start("1", "3", "1", "1");
    ASSERT_TRUE(runUntil([this] { return !shownHands(runningScene()).empty(); }, 60.0));
    advance(0.3);
    const engine::Rect words = pictureink::inkBox(game->getCharacter());
    ASSERT_GT(words.size.width, 0.f) << "the character shows no words";
    const engine::Rect hand = testsupport::drawnBox(shownHands(runningScene()).front());
    EXPECT_FALSE(hand.intersectsRect(words)) << "the hand (" << hand.getMinX() << ", " << hand.getMinY() << ")-(" << hand.getMaxX()
                                             << ", " << hand.getMaxY() << ") lies over the character's words ("
                                             << words.getMinX() << ", " << words.getMinY() << ")-(" << words.getMaxX() << ", "
                                             << words.getMaxY() << ")";
}

}  // namespace
