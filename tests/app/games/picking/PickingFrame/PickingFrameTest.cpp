/*
 * Checks two helpers of the picking games: how stage values given as text become numbers, and
 * where the play area lies in wide and tall windows.
 */
#include <gtest/gtest.h>

#include "PickingGameTest.h"
#include "games/picking/PickingFrame/PickingFrame.h"

namespace {

class PickingFrameTest : public PickingGameTest {};

TEST_F(PickingFrameTest, StageKeysReadAsLeadingNumbers) {
    // "12abc" reads as 12 and " -2" as -2. "x" has no digits and gives 0 without a log line, while
    // the absent "StageNum" gives 0 and is logged.
    const picking::StageData stage = {{"GTpIdx", "3"}, {"GQuestIdx", "12abc"}, {"RId", "x"}, {"Teach", " -2"}};
    struct Case {
        const char* key;
        int value;
    } cases[] = {{"GTpIdx", 3}, {"GQuestIdx", 12}, {"RId", 0}, {"Teach", -2}, {"StageNum", 0}};
    for (const Case& c : cases) EXPECT_EQ(picking::stageNumber(stage, c.key, "test game"), c.value) << c.key;
    EXPECT_TRUE(logContains("test game: the stage has no \"StageNum\"; read as 0"));
    EXPECT_FALSE(logContains("no \"RId\""));
}

TEST_F(PickingFrameTest, ThePlayAreaIsCentredByOrientation) {
    struct Case {
        engine::Size visible, area;
    } cases[] = {{{1136, 768}, {1024, 640}}, {{1024, 768}, {1024, 640}}, {{768, 1136}, {640, 1024}}};
    for (const Case& c : cases) {
        const engine::Size area = picking::playAreaSize(c.visible);
        EXPECT_EQ(area.width, c.area.width);
        EXPECT_EQ(area.height, c.area.height);
        engine::Node* layer = picking::addPlayArea(scene, c.visible, area);
        // Half the spare room goes on each side: 1136 x 768 gives (56, 64), and the tall 768 x
        // 1136 gives (64, 56).
        EXPECT_FLOAT_EQ(layer->getPositionX(), (c.visible.width - area.width) / 2);
        EXPECT_FLOAT_EQ(layer->getPositionY(), (c.visible.height - area.height) / 2);
        layer->removeFromParent();
    }
}

}  // namespace
