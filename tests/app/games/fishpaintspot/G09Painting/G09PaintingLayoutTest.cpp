#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "games/fishpaintspot/G09Painting/G09Layer.h"

namespace {

KIDS_GAME_LAYOUT_SUITE(G09PaintingLayoutTest, G09Layer, "June");

// The canvas and the painting tools: the buttons in the window and clear of the pens and one
// another; the pens stand in their tray at the bottom edge, each wholly in sight, its colour and
// name with it; the canvas in the window.
TEST_P(G09PaintingLayoutTest, ThePlayIsInSight) {
    start("1_2_3", "1", "0", "1");
    ASSERT_TRUE(waitForShown("finishBtn", 60.0));
    advance(2.0);
    EXPECT_EQ(problems({"finishBtn", "adornBtn", "sealBtn", "sizeBig", "sizeSmall"}), std::vector<std::string>{});
    EXPECT_EQ(overlaps({"pen*", "finishBtn", "adornBtn", "sealBtn", "sizeBig", "sizeSmall"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"pen*"}), std::vector<std::string>{});
    EXPECT_EQ(offScreen({"board", "canvas"}), std::vector<std::string>{});
}

// An open panel, with its decoration, lies in the window and over none of the buttons below it.
TEST_P(G09PaintingLayoutTest, AnOpenPanelLeavesTheButtonsUncovered) {
    start("1", "1", "0", "2");
    ASSERT_TRUE(waitForShown("finishBtn", 60.0));
    advance(3.5);  // the intro over
    for (const char* opener : {"adornBtn", "sealBtn"}) {
        SCOPED_TRACE(opener);
        ASSERT_TRUE(tapWidget(opener));
        advance(0.5);
        engine::Node* panel = std::string(opener) == "adornBtn" ? game->getAdornPanel() : game->getSealPanel();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(testsupport::isShown(panel));
        SeenNodes seen = {{"panel", panel}, {"decoration", panel->getChildByTag(0)}};
        for (const char* name : {"finishBtn", "adornBtn", "sealBtn", "sizeBig", "sizeSmall"})
            seen.emplace_back(name, testsupport::findByName(runningScene(), name));
        EXPECT_EQ(testsupport::layoutProblems(seen), std::vector<std::string>{});
        tap(testsupport::worldPointOf(panel) + engine::Vec2(0.f, 200.f));
        advance(0.5);
        EXPECT_FALSE(testsupport::isShown(panel)) << "a touch beside the panel closes it";
    }
}

KIDS_ON_EVERY_DEVICE(G09PaintingLayoutTest);

}  // namespace
