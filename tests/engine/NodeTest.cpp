/*
 * Builds small node trees and checks child order, ownership, coordinate conversion, inherited
 * colour and opacity, drawing order and default sizes. Most tests need no running scene and no
 * frames: they call setters on autoreleased nodes and read the result back. Child order is
 * compared through lists of names, and geometry through helpers that allow for rounding. Tests
 * that read a node after its removal or after a clear of the pool hold a reference to it or watch
 * it through a weak one.
 */
#include <gtest/gtest.h>

#include <cairo.h>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "engine/Scene.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

class NodeTest : public EngineTest {
protected:
    // Sets the z on the node itself before it has a parent, which lets a test see that addChild
    // without a z keeps the child's own.
    static Node* named(const std::string& name, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        n->setLocalZOrder(z);
        return n;
    }
    // Lists the children in the order the parent keeps them, so one comparison covers both who is
    // there and in what order.
    static std::vector<std::string> namesOf(const Node* parent) {
        std::vector<std::string> names;
        for (Node* child : parent->getChildren()) names.push_back(child->getName());
        return names;
    }
};

void expectRectNear(const Rect& actual, const Rect& expected) {
    // Turns go through sine and cosine in float, so a corner meant to lie at 0 can miss it
    // slightly. Exact comparison would fail on such results.
    constexpr float kTol = 1e-3f;
    EXPECT_NEAR(actual.origin.x, expected.origin.x, kTol);
    EXPECT_NEAR(actual.origin.y, expected.origin.y, kTol);
    EXPECT_NEAR(actual.size.width, expected.size.width, kTol);
    EXPECT_NEAR(actual.size.height, expected.size.height, kTol);
}

void expectPointNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// --- Tree ---------------------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenAreOrderedByZThenByArrival) {
    Node* parent = Node::create();
    // The z values are 1, -1, 1, 0 and 3 in order of arrival. Sorting gives b, d, then a before c
    // because a came first, then e.
    parent->addChild(named("a"), 1);
    parent->addChild(named("b"), -1);
    parent->addChild(named("c"), 1);
    parent->addChild(named("d"));
    parent->addChild(named("e", 3));  // the child's own z counts when none is given
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "d", "a", "c", "e"}));
}

TEST_F(NodeTest, ChangingZMovesTheChildAfterItsNewEquals) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 0);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 1);
    // "a" gets the same z as "c" and goes behind it, although it was added earlier: a change of z
    // counts as a new arrival among its equals.
    parent->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"b", "c", "a"}));
    parent->reorderChild(parent->getChildByName("c"), -2);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"c", "b", "a"}));
    // Setting the same z again is no change at all.
    parent->getChildByName("b")->setLocalZOrder(0);
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(NodeTest, RepeatedNamesAndTagsGiveTheFirstInChildOrder) {
    Node* parent = Node::create();
    Node* higher = named("star");
    Node* lower = named("star");
    // Both children share name and tag. The one added second has the lower z, so it is first in
    // child order and is the one found.
    parent->addChild(higher, 2, 7);
    parent->addChild(lower, 1, 7);
    parent->getChildByName("star");
    EXPECT_EQ(parent->getChildByName("star"), lower);
    EXPECT_EQ(parent->getChildByTag(7), lower);
    EXPECT_EQ(parent->getChildByName("moon"), nullptr);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
}

TEST_F(NodeTest, RemoveByTagOrNameTakesOneChildPerCall) {
    Node* parent = Node::create();
    // Six children in all: three with tag 5, two named "dot" and "keep". The first removal leaves
    // 5, the loop takes two more, the first "dot" leaves 2 and the second leaves "keep" alone.
    for (int i = 0; i < 3; ++i) parent->addChild(Node::create(), 0, 5);
    for (int i = 0; i < 2; ++i) parent->addChild(named("dot"));
    parent->addChild(named("keep"));

    parent->removeChildByTag(5);
    EXPECT_EQ(parent->getChildrenCount(), 5u);
    int loops = 0;
    while (parent->getChildByTag(5)) {
        parent->removeChildByTag(5);
        ++loops;
    }
    EXPECT_EQ(loops, 2);
    parent->removeChildByName("dot");
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    parent->removeChildByName("dot");
    parent->removeChildByName("dot");  // none left: nothing happens
    EXPECT_EQ(namesOf(parent), (std::vector<std::string>{"keep"}));
}

TEST_F(NodeTest, AChildWithAParentIsNotAddedTwice) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // The second add is refused and logged instead of moving the child, so the first parent keeps
    // it. To move a child, remove it first.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    EXPECT_TRUE(logContains("already has a parent"));
    first->addChild(nullptr);
    EXPECT_TRUE(logContains("child is null"));
}

TEST_F(NodeTest, RemovedChildSurvivesWhileSomeoneHoldsIt) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // The test's own reference carries the child over the time without a parent. It is given back
    // at the end, when `other` holds the child.
    child->retain();
    child->removeFromParent();
    EXPECT_EQ(child->getParent(), nullptr);
    Node* other = Node::create();
    other->addChild(child);
    EXPECT_EQ(child->getParent(), other);
    child->release();
}

// The search goes up to the root, so a leaf two levels down finds the scene, a scene finds itself,
// and a node whose root isn't a scene gets null.
TEST_F(NodeTest, SceneOfANodeIsTheSceneAtItsRoot) {
    Scene* scene = Scene::create();
    Node* layer = Node::create();
    Node* leaf = Node::create();
    scene->addChild(layer);
    layer->addChild(leaf);
    EXPECT_EQ(leaf->getScene(), scene);
    EXPECT_EQ(scene->getScene(), scene);
    Node* loose = Node::create();
    EXPECT_EQ(loose->getScene(), nullptr);
}

TEST_F(NodeTest, UserObjectIsRetainedUntilReplaced) {
    Node* node = Node::create();
    Node* payload = Node::create();
    WeakRef<Node> weak(payload);
    // The node holds the payload, and the pool holds both. When the clear destroys the node, its
    // hold on the payload must end as well, or the weak reference would still be valid.
    node->setUserObject(payload);
    AutoreleasePool::instance().clear();  // drops the autoreleased references; node is gone too
    EXPECT_TRUE(weak.expired());

    Node* holder = Node::create();
    holder->retain();
    Node* kept = Node::create();
    WeakRef<Node> weakKept(kept);
    holder->setUserObject(kept);
    AutoreleasePool::instance().clear();
    EXPECT_FALSE(weakKept.expired());
    // `holder` is the last one to hold the object, since the pool was cleared. Setting null must
    // therefore release it at once, with no further clear.
    holder->setUserObject(nullptr);
    EXPECT_TRUE(weakKept.expired());
    holder->release();
}

// --- Transform ----------------------------------------------------------------------------------

struct BoxCase {
    // Used as the test's name suffix as well, so it has to be unique in the table and free of
    // spaces.
    const char* name;
    Size content;
    // Anchor as a fraction of the content size. It can lie outside 0 to 1, as one case shows.
    Vec2 anchor;
    Vec2 position;
    float scaleX;
    float scaleY;
    // Degrees, clockwise. Values beyond a full turn or below zero are allowed.
    float rotation;
    Rect expected;
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class BoundingBox : public NodeTest, public ::testing::WithParamInterface<BoxCase> {};

// Applies one row of the table to a node without a parent, so the box comes from that node's own
// transform alone.
TEST_P(BoundingBox, IsTheAxisAlignedBoxOfTheTransformedContent) {
    const BoxCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize(c.content);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    expectRectNear(node->getBoundingBox(), c.expected);
}

const float kHalfDiagonal = 70.710678f;  // 100 / sqrt(2)

// Without a turn, the lower left corner is the position minus anchor times scaled size: for
// "Scaled", 100 - 0.5 * 200 = 0 and 100 - 0.5 * 100 = 50. A quarter turn swaps width and height
// and sends (x, y) to (y, -x), so about the corner the box covers x from 0 to 50 and y from -100
// to 0. With y mirrored, 810 degrees act as 90 and x covers -50 to 0. An anchor of -1.15 on a
// height of 40 lifts the box by 46.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundingBox,
    ::testing::Values(
        BoxCase{"Plain", {100, 50}, {0, 0}, {10, 20}, 1, 1, 0, {10, 20, 100, 50}},
        BoxCase{"AnchorMiddle", {100, 50}, {0.5f, 0.5f}, {100, 100}, 1, 1, 0, {50, 75, 100, 50}},
        BoxCase{"Scaled", {100, 50}, {0.5f, 0.5f}, {100, 100}, 2, 2, 0, {0, 50, 200, 100}},
        BoxCase{"MirroredX", {100, 50}, {0, 0}, {100, 0}, -1, 1, 0, {0, 0, 100, 50}},
        BoxCase{"MirroredBothAboutMiddle", {100, 50}, {0.5f, 0.5f}, {0, 0}, -2, -1, 0, {-100, -25, 200, 50}},
        BoxCase{"QuarterTurn", {100, 50}, {0.5f, 0.5f}, {0, 0}, 1, 1, 90, {-25, -50, 50, 100}},
        BoxCase{"QuarterTurnAboutCorner", {100, 50}, {0, 0}, {0, 0}, 1, 1, 90, {0, -100, 50, 100}},
        BoxCase{
            "MinusThreeQuartersIsAQuarter", {100, 50}, {0.5f, 0.5f}, {0, 0}, 1, 1, -270, {-25, -50, 50, 100}},
        BoxCase{"EighthTurn",
                {100, 100},
                {0.5f, 0.5f},
                {0, 0},
                1,
                1,
                45,
                {-kHalfDiagonal, -kHalfDiagonal, 2 * kHalfDiagonal, 2 * kHalfDiagonal}},
        BoxCase{"ManyTurnsAndMirrored", {100, 50}, {0, 0}, {0, 0}, 1, -1, 720 + 90, {-50, -100, 50, 100}},
        BoxCase{"AnchorOutsideContent", {100, 40}, {0.5f, -1.15f}, {0, 0}, 1, 1, 0, {-50, 46, 100, 40}}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(NodeTest, RotationIsClockwiseInDegrees) {
    Node* node = Node::create();
    node->setRotation(90);
    // A point on +x goes to -y under a clockwise quarter turn (y points up).
    expectPointNear(node->convertToWorldSpace(Vec2(10, 0)), Vec2(0, -10));
    node->setRotation(-90);
    expectPointNear(node->convertToWorldSpace(Vec2(10, 0)), Vec2(0, 10));
}

TEST_F(NodeTest, ChildSpaceStartsAtTheParentsLowerLeftCorner) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(100, 100);
    Node* child = Node::create();
    child->setPosition(10, 10);
    parent->addChild(child);
    // The parent's anchor is its middle, so its lower left corner is at (100 - 100, 100 - 50) =
    // (0, 50). The child's (10, 10) counts from there, not from the parent's position.
    expectPointNear(child->convertToWorldSpace(Vec2()), Vec2(10, 60));
    expectPointNear(parent->convertToNodeSpace(Vec2(10, 60)), Vec2(10, 10));
    // AR: relative to the anchor point.
    expectPointNear(parent->convertToNodeSpaceAR(Vec2(100, 100)), Vec2(0, 0));
    expectPointNear(parent->convertToWorldSpaceAR(Vec2(0, 0)), Vec2(100, 100));
}

TEST_F(NodeTest, ConversionsFollowScaleRotationAndMirroringOfAncestors) {
    Node* root = Node::create();
    root->setPosition(300, 200);
    root->setScale(2.f);
    Node* mid = Node::create();
    mid->setContentSize(Size(40, 20));
    mid->setAnchorPoint(Vec2(0.5f, 0.5f));
    mid->setRotation(90);
    mid->setScaleX(-1.f);
    root->addChild(mid);
    Node* leaf = Node::create();
    mid->addChild(leaf);

    // mid's content point (30, 10) is 10 right of its anchor (20, 10); mirrored that is 10
    // left, a clockwise quarter turn makes it 10 up, and root doubles it.
    expectPointNear(leaf->convertToWorldSpace(Vec2(30, 10)), Vec2(300, 220));
    // Converting to world space and back must give the starting point, also for fractions and for
    // points outside the content.
    const Vec2 probes[] = {{0, 0}, {12.5f, -3}, {-40, 77}};
    for (const Vec2& p : probes) expectPointNear(leaf->convertToNodeSpace(leaf->convertToWorldSpace(p)), p);
}

TEST_F(NodeTest, LayersAndScenesPutTheirLowerLeftCornerAtThePosition) {
    Layer* layer = Layer::create();
    layer->setContentSize(Size(100, 100));
    layer->setPosition(20, 30);
    // With this flag on, the anchor doesn't shift the layer: its box starts right at (20, 30). A
    // plain node with its anchor in the middle would start half its size further down and left.
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    expectRectNear(layer->getBoundingBox(), Rect(20, 30, 100, 100));
    expectPointNear(layer->convertToWorldSpace(Vec2()), Vec2(20, 30));

    Scene* scene = Scene::create();
    scene->setPosition(5, 5);
    expectPointNear(scene->convertToWorldSpace(Vec2()), Vec2(5, 5));
}

// --- Appearance ---------------------------------------------------------------------------------

TEST_F(NodeTest, CascadeIsOffByDefaultAndSwitchesPerParent) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    child->setOpacity(150);
    EXPECT_EQ(child->getOpacity(), 150);
    EXPECT_EQ(child->getDisplayedOpacity(), 150);

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getOpacity(), 150);  // its own value reads back exactly
    // Integer arithmetic: 150 * 128 / 255 = 75. The displayed value is derived from the child's
    // own 150, which stays untouched, so the full value returns when the parent goes back to 255
    // or stops cascading.
    EXPECT_EQ(child->getDisplayedOpacity(), 150 * 128 / 255);
    parent->setOpacity(255);
    EXPECT_EQ(child->getDisplayedOpacity(), 150);
    parent->setOpacity(0);
    EXPECT_EQ(child->getDisplayedOpacity(), 0);

    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 150);
}

TEST_F(NodeTest, CascadeReachesGrandchildrenOnlyThroughCascadingNodes) {
    Node* top = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    top->addChild(mid);
    mid->addChild(leaf);
    top->setCascadeColorEnabled(true);
    top->setColor(Color3B(255, 0, 127));
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(255, 0, 127));
    // `mid` shows the colour of `top`, but passes nothing down until its own flag is on. Then
    // `leaf` gets the displayed colour of `mid`, while its own colour stays white.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);  // mid does not cascade
    mid->setCascadeColorEnabled(true);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(255, 0, 127));
    EXPECT_EQ(leaf->getColor(), Color3B::WHITE);
}

TEST_F(NodeTest, ChildrenAddedOrRemovedTakeOrDropTheCascade) {
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(100);
    Node* child = Node::create();
    parent->addChild(child);
    // The parent was set up before the child arrived, so addChild itself has to work out the
    // displayed value: 255 * 100 / 255 = 100. Removal has to undo it, and the reference keeps the
    // child readable after that.
    EXPECT_EQ(child->getDisplayedOpacity(), 100);
    child->retain();
    parent->removeChild(child);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    child->release();
}

TEST_F(NodeTest, VisibleInTreeNeedsEveryAncestorVisible) {
    Node* top = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    top->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(leaf->isVisibleInTree());
    mid->setVisible(false);
    // isVisible reads the node's own flag, so a hidden ancestor shows only in isVisibleInTree.
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isVisibleInTree());
}

// --- Drawing order ------------------------------------------------------------------------------

struct DrawRecorder : Node {
    // Shared by the nodes of one test and not owned. draw() uses it unchecked, so it must be set
    // before the tree is visited.
    std::vector<std::string>* log = nullptr;
    void draw(RenderContext&) override { log->push_back(getName()); }
};

TEST_F(NodeTest, VisitDrawsNegativeZChildrenFirstAndSkipsHiddenSubtrees) {
    std::vector<std::string> drawn;
    auto make = [&](const char* name) {
        auto* n = new DrawRecorder();
        n->autorelease();
        n->setName(name);
        n->log = &drawn;
        return n;
    };
    // Children with a negative z are drawn before their parent, the others after it, which gives
    // below, root, level, above. "underHidden" is visible itself, but is skipped along with its
    // hidden parent.
    DrawRecorder* root = make("root");
    root->addChild(make("above"), 1);
    root->addChild(make("below"), -1);
    DrawRecorder* hidden = make("hidden");
    hidden->addChild(make("underHidden"));
    hidden->setVisible(false);
    root->addChild(hidden, 0);
    root->addChild(make("level"), 0);
    // Nothing is painted, since draw() just records names. The tiny surface is there because a
    // RenderContext needs one.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    {
        // The inner block ends the context before the surface it draws on is destroyed.
        RenderContext context(surface, AffineTransform::IDENTITY);
        root->visit(context);
    }
    cairo_surface_destroy(surface);
    EXPECT_EQ(drawn, (std::vector<std::string>{"below", "root", "level", "above"}));
}

// --- Scene, layer, colour layer -----------------------------------------------------------------

TEST_F(NodeTest, SceneTakesTheVisibleSizeAndLayerTheWindowSize) {
    Director* director = Director::getInstance();
    // Set before anything is created, so that the new scene and layer pick up this size.
    // createWithSize goes by its argument instead.
    director->setWinSizeOverride(Size(1024, 640));
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), director->getVisibleSize());
    EXPECT_EQ(scene->getPhysicsWorld(), nullptr);
    Layer* layer = Layer::create();
    EXPECT_EQ(layer->getContentSize(), Size(1024, 640));
    Scene* sized = Scene::createWithSize(Size(10, 20));
    EXPECT_EQ(sized->getContentSize(), Size(10, 20));
}

TEST_F(NodeTest, ColourLayerTakesColourAndOpacityFromItsColour) {
    // The fourth component becomes the opacity, the other three the colour. Without a width and
    // height the layer takes the window size.
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, 127));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(shade->getOpacity(), 127);
    EXPECT_EQ(shade->getContentSize(), Director::getInstance()->getWinSize());

    LayerColor* grey = LayerColor::create(Color4B(127, 127, 127, 255), 300, 200);
    grey->setOpacity(175);
    EXPECT_EQ(grey->getOpacity(), 175);
    EXPECT_EQ(grey->getContentSize(), Size(300, 200));
    grey->changeWidthAndHeight(3 * 1136, 3 * 768);
    EXPECT_EQ(grey->getContentSize(), Size(3 * 1136, 3 * 768));
    grey->setPosition(-0.5f * 1136, -0.5f * 768);
    // The corner is the position itself, (-568, -384), as a layer isn't shifted by its anchor. The
    // size is three times 1136 by 768, which is 3408 by 2304.
    expectRectNear(grey->getBoundingBox(), Rect(-568, -384, 3408, 2304));
}

}  // namespace
