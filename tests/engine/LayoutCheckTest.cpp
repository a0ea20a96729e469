/*
 * Checks the helpers that work out where nodes are drawn and report layout mistakes. Each test
 * builds a small tree of named nodes in an empty scene, then compares the computed boxes or the
 * reported problems with values worked out by hand. The last test keeps one tree and changes the
 * device frame under it, since the same layout can fit one screen and leave another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "support/Harness.h"
#include "support/LayoutCheck.h"

using namespace engine;
using testsupport::drawnBox;
using testsupport::layoutProblems;

namespace {

class LayoutCheckTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
    }

    // A plain node of that size, named, at a place of its parent.
    Node* box(Node* parent, const std::string& name, const Vec2& at, const Size& size) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(size);
        node->setPosition(at);
        // The parent keeps the node from here on; the returned pointer serves for further changes
        // by the test.
        parent->addChild(node);
        return node;
    }

    Scene* scene = nullptr;
};

// Takes the lower-left corner, then the upper-right one. The small tolerance absorbs float
// rounding from scaling and rotation.
void expectBox(const Rect& box, float x0, float y0, float x1, float y1) {
    EXPECT_NEAR(box.getMinX(), x0, 0.01f);
    EXPECT_NEAR(box.getMinY(), y0, 0.01f);
    EXPECT_NEAR(box.getMaxX(), x1, 0.01f);
    EXPECT_NEAR(box.getMaxY(), y1, 0.01f);
}

TEST_F(LayoutCheckTest, BoxesFollowEveryTransformOnTheWayToTheWorld) {
    Node* parent = box(scene, "parent", Vec2(100, 50), Size(0, 0));
    parent->setScale(2.f);
    Node* plain = box(parent, "plain", Vec2(10, 10), Size(40, 20));
    // The parent's scale acts on the offset and the size: 100 + 2 * 10 = 120 and 50 + 2 * 10 = 70,
    // with a box of 80 x 40.
    expectBox(drawnBox(plain), 120, 70, 200, 110);

    Node* turned = box(parent, "turned", Vec2(10, 10), Size(40, 20));
    turned->setRotation(90.f);  // clockwise about its lower-left corner
    // After the turn the 80 points of width run downwards from y = 70 to -10, and the 40 of height
    // run right from x = 120 to 160.
    expectBox(drawnBox(turned), 120, -10, 160, 70);

    Node* mirrored = box(parent, "mirrored", Vec2(10, 10), Size(40, 20));
    mirrored->setScaleX(-1.f);
    // Mirroring makes the width run left from x = 120 to 40, and the box must still have its
    // smaller x first.
    expectBox(drawnBox(mirrored), 40, 70, 120, 110);

    // A holder without a size draws what its shown children draw.
    Node* holder = box(scene, "holder", Vec2(500, 500), Size(0, 0));
    box(holder, "a", Vec2(0, 0), Size(10, 10));
    box(holder, "b", Vec2(30, 40), Size(10, 10));
    box(holder, "hidden", Vec2(-300, -300), Size(10, 10))->setVisible(false);
    // This is the union of the two shown children. Counting the hidden one would pull the
    // lower-left corner down to (200, 200).
    expectBox(drawnBox(holder), 500, 500, 540, 550);
}

TEST_F(LayoutCheckTest, SkeletonsDrawTheirPictures) {
    // The figure shows a 100 x 200 picture centred on its root.
    SkeletonAnimation* figure =
        SkeletonAnimation::createWithJsonFile("pose/figure.json", "pose/figure.atlas.txt", 1.0f);
    ASSERT_NE(figure, nullptr);
    figure->setPosition(Vec2(300, 300));
    figure->setScale(0.5f);
    scene->addChild(figure);
    // Half scale makes the picture 50 x 100, so it reaches 25 and 50 points either side of (300,
    // 300).
    expectBox(drawnBox(figure), 275, 250, 325, 350);
    figure->setScaleX(-0.5f);
    // The picture is centred on the root, so mirroring it must leave the box unchanged.
    expectBox(drawnBox(figure), 275, 250, 325, 350);
}

TEST_F(LayoutCheckTest, ReportsOverlapsAndNodesOffTheVisibleArea) {
    box(scene, "card", Vec2(100, 100), Size(100, 100));
    box(scene, "card", Vec2(199.5f, 100), Size(100, 100));  // edges within the slack
    Node* third = box(scene, "card", Vec2(250, 150), Size(100, 100));
    box(third, "label", Vec2(60, 10), Size(20, 20));  // inside a card: not an overlap
    // This node and the faded one cover the first card completely and their names are asked for,
    // yet neither may be reported, as they show nothing.
    box(scene, "hidden", Vec2(100, 100), Size(100, 100))->setVisible(false);
    box(scene, "faded", Vec2(100, 100), Size(100, 100))->setOpacity(0);
    box(scene, "other", Vec2(120, 120), Size(10, 10));  // not asked about

    std::vector<std::string> problems = layoutProblems(scene, {"card", "label", "hidden", "faded"});
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    // Nodes sharing a name are numbered in the order they were added, and coordinates are printed
    // rounded: the second card starts at 199.5 and appears as 200.
    EXPECT_EQ(problems[0], "card#2 (200,100)-(300,200) overlaps card#3 (250,150)-(350,250)");
    EXPECT_TRUE(testsupport::offScreenProblems(scene, {"card", "label"}).empty());
    EXPECT_EQ(testsupport::overlapProblems(scene, {"card", "label"}), problems);
    // A name ending in '*' takes every name it begins.
    EXPECT_EQ(layoutProblems(scene, {"ca*", "label"}), problems);
}

TEST_F(LayoutCheckTest, TheVisibleAreaIsTheDevicesOwn) {
    // A title high up leaves the wide phones' short screens; a button far right a tablet's
    // narrow one.
    box(scene, "title", Vec2(500, 610), Size(100, 40));
    // The button's right edge is at 1100 and the title's top edge at 650; these two edges decide
    // the cases below.
    box(scene, "button", Vec2(1040, 100), Size(60, 40));
    struct Case {
        Size frame;
        std::vector<std::string> off;
    };
    const std::vector<Case> cases = {
        {{960, 640}, {}}, {{1024, 768}, {"button"}}, {{1334, 750}, {"title"}}, {{2340, 1080}, {"title"}}};
    for (const Case& c : cases) {
        // The nodes stay where they are; just the frame changes from case to case.
        testsupport::useDeviceFrame(c.frame);
        std::vector<std::string> off;
        // Each problem starts with the node's name followed by a space, so cutting there leaves
        // the bare name. The two nodes lie apart, so no overlap can add to the list.
        for (const std::string& problem : layoutProblems(scene, {"title", "button"}))
            off.push_back(problem.substr(0, problem.find(' ')));
        EXPECT_EQ(off, c.off) << testsupport::frameName(c.frame);
    }
}

}  // namespace
