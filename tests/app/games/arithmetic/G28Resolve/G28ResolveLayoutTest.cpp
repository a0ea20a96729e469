#include "../AnswerPanel/AnswerPanelLayout.h"
#include "games/arithmetic/G28Resolve/G28Layer1.h"

namespace {

using G28Layer1LayoutTest = AnswerPanelLayoutTest<G28Layer1>;

TEST_P(G28Layer1LayoutTest, TheAnswerPanelIsInSight) {
    expectPanelInSight("2", "1");
}

// While the whole is asked: the three number ices in the window, and no figure to count under
// an answer card.
TEST_P(G28Layer1LayoutTest, TheIcesAndTheFiguresAreInSight) {
    start("2", "3", "0", "1");
    ASSERT_TRUE(waitForShown("right", 60.0));
    advance(1.0);
    EXPECT_EQ(offScreen({"wholeIce", "leftIce", "rightIce"}), std::vector<std::string>{});
    EXPECT_EQ(overlaps({"std", "right", "wrong"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G28Layer1LayoutTest);

}  // namespace
