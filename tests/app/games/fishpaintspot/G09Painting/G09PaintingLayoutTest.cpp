#include <string>
#include <vector>

#include "../../GameLayoutTest.h"
#include "../../picking/PickingFrame/PictureLook.h"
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

// The background is see-through over the canvas; its title stands on a light plate of its own, so
// that it reads over whatever lies below: the ground beside and between its letters is opaque and
// light, and the picture is clear below it.
TEST_P(G09PaintingLayoutTest, TheTitleReadsOnItsPlate) {
    const engine::Image bg = picturelook::picture("June/G09Painting/g09_p1_bg_1.png");
    const int w = bg.getWidth(), h = bg.getHeight();
    for (const float fx : {0.37f, 0.5f, 0.63f}) {
        const uint8_t* p = picturelook::pixel(bg, static_cast<int>(fx * w), static_cast<int>(0.01f * h));
        EXPECT_EQ(p[3], 255) << "at " << fx;
        EXPECT_GT(0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2], 200.f) << "at " << fx;
    }
    EXPECT_EQ(picturelook::pixel(bg, w / 2, h / 2)[3], 0) << "the canvas shows through";
}

KIDS_ON_EVERY_DEVICE(G09PaintingLayoutTest);

}  // namespace
