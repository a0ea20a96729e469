#include <string>
#include <vector>

#include "../../TeachingHand.h"
#include "engine/Sprite.h"
#include "games/choice/InsideAndOutside/InsideAndOutsideLayer.h"

namespace {

KIDS_TEACHING_HAND_SUITE(InsideAndOutsideHandTest, InsideAndOutsideLayer, "September");

// The teaching hand's fingertip, once the hand shows, is on a thing to tap.
TEST_F(InsideAndOutsideHandTest, TheTeachingHandPointsAtItsTarget) {
    start("1", "3", "1", "1");
    expectTheHandOn({"itemButton*"});
}

// The hand shows a thing inside the machine first, then one outside it, as the two teaching
// texts say, in both play types.
TEST_F(InsideAndOutsideHandTest, TheHandShowsAThingInsideThenOneOutside) {
    for (const char* playType : {"1", "2"}) {
        SCOPED_TRACE(std::string("play type ") + playType);
        if (game) game->removeFromParent();
        start("1", "3", "1", playType);
        // Inside: an inside counter's name begins with "in", an outside copy's number is above 100.
        auto pointedInside = [this, playType]() -> int {
            const std::vector<engine::SkeletonAnimation*> hands = shownHands(runningScene());
            if (hands.empty()) return -1;
            for (engine::Sprite* item : game->getItems())
                if (pointsAt(hands.front(), item))
                    return std::string(playType) == "1" ? item->getTag() < 100
                                                        : item->getName().rfind("in", 0) == 0;
            return -1;
        };
        advance(5.0);  // the first step's hand
        EXPECT_EQ(pointedInside(), 1);
        advance(4.0);  // the second step's
        EXPECT_EQ(pointedInside(), 0);
    }
}

}  // namespace
