#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/fishpaintspot/G09Painting/G09Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G09PaintingLayoutTest, G09Layer, "June");

// The canvas and the painting tools: the buttons in the window and clear of the pens and one
// another; the pens stand in their tray at the bottom edge, each at least half above it; the
// canvas in the window.
TEST_P(G09PaintingLayoutTest, ThePlayIsInSight) {
    start("1_2_3", "1", "0", "1");
    ASSERT_TRUE(waitForShown("finishBtn", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"finishBtn", "adornBtn", "sealBtn", "sizeBig", "sizeSmall"}), std::vector<std::string>{});
    EXPECT_EQ(overlaps({"pen*", "finishBtn", "adornBtn", "sealBtn", "sizeBig", "sizeSmall"}), std::vector<std::string>{});
    for (engine::Node* pen : testsupport::findAll(runningScene(), [](engine::Node* n) {
             return n->getName().compare(0, 3, "pen") == 0;
         })) {
        const engine::Rect box = testsupport::drawnBox(pen);
        EXPECT_GE(box.getMaxY(), box.getMidY() - box.getMinY()) << pen->getName() << " is mostly below the edge";
    }
    EXPECT_EQ(offScreen({"board", "canvas"}), std::vector<std::string>{});
}

KIDS_ON_EVERY_DEVICE(G09PaintingLayoutTest);

}  // namespace
