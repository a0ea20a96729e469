/*
 * Runs the drag helpers of dragframe and gameinput against a small board, then checks the number
 * and text helpers with tables of inputs and results. The fixture's listener carries a touch from
 * TouchDrag's begin through move to release, and the release point then picks a box from DropBoxes
 * or the item is sent home. Tests steer that path through refusedBox and read the outcome from
 * drops, returns and the item's position. Nodes are placed in layer points while touches arrive in
 * world points, so the drag tests convert with world().
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "games/placing/DragFrame/DragFrame.h"
#include "support/Harness.h"

namespace {

/// A layer with two 100 x 100 boxes and one item, dragged through a one-by-one listener the way
/// the drag games wire it: the item goes to the first box that takes it, else back home.
class DragFrameTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Scene* scene = runEmptyScene();
        layer = engine::Layer::create();
        // The offset keeps the two coordinate systems apart, so a helper that mixes them up misses
        // its target: home (100, 100) lies at world (150, 120).
        layer->setPosition(50, 20);  // world = layer point + (50, 20)
        scene->addChild(layer);
        // With the anchor in the middle, the boxes cover x 250..350 and 450..550 in layer points,
        // both at y 250..350. They are added in this order, so their indices are 0 and 1.
        for (float x : {300.f, 500.f}) {
            engine::Node* box = engine::Node::create();
            box->setContentSize(engine::Size(100, 100));
            box->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            box->setPosition(x, 300);
            layer->addChild(box);
            boxes.add(box);
        }
        item = engine::Node::create();
        item->setContentSize(engine::Size(40, 40));
        item->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        item->setPosition(home);
        layer->addChild(item);

        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            // Returning false declines the touch, which keeps a second finger out while the first
            // is tracked.
            if (!drag.begin(touch)) return false;
            // A touch beside the item is still claimed and tracked, but holds nothing, so its end
            // changes nothing on the board.
            if (gameinput::boxContains(item, touch->getLocation())) drag.hold(item, home);
            return true;
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { drag.move(touch); };
        auto drop = [this](engine::Touch* touch, bool cancelled) {
            engine::Vec2 point;
            engine::Node* held = nullptr;
            // Stops a touch that is not the tracked one as well as a drag without an item, before
            // any box can be marked as filled.
            if (!drag.release(touch, point, held) || !held) return;
            // A cancelled touch skips the search and takes the same -1 that boxAt gives when no
            // box accepts the point, so both end in the glide home.
            int box = cancelled ? -1 : boxes.boxAt(point, [this](int index) { return index != refusedBox; });
            // fill reports false for a box that is already filled, so drops rises once per box at
            // most.
            if (box >= 0 && boxes.fill(box)) {
                held->setPosition(boxes.node(box)->getPosition());
                ++drops;
            } else {
                // The return is counted when the 0.5 s glide ends, so a test has to advance the
                // clock beyond that before it reads returns.
                gameinput::returnToPlace(held, home, 0.5f, [this] { ++returns; });
            }
        };
        listener->onTouchEnded = [drop](engine::Touch* touch, engine::Event*) { drop(touch, false); };
        listener->onTouchCancelled = [drop](engine::Touch* touch, engine::Event*) { drop(touch, true); };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    }

    // Must match the layer position set in SetUp; a plain sum is enough because the layer is
    // neither scaled nor rotated.
    engine::Vec2 world(const engine::Vec2& layerPoint) const { return layerPoint + engine::Vec2(50, 20); }

    engine::Layer* layer = nullptr;
    engine::Node* item = nullptr;
    engine::Vec2 home{100, 100};
    dragframe::DropBoxes boxes;
    dragframe::TouchDrag drag;
    // The default -1 equals no box index, so every box accepts the item until a test names one.
    int refusedBox = -1;
    int drops = 0;
    int returns = 0;
};

TEST_F(DragFrameTest, TheBoxIsTheBoundingBoxAboutTheWorldPosition) {
    // At half scale the 40 wide item measures 20, so about its world position (150, 120) the box
    // starts at (140, 110).
    item->setScale(0.5f);
    engine::Rect box = gameinput::worldBox(item);
    EXPECT_FLOAT_EQ(box.origin.x, 140.f);
    EXPECT_FLOAT_EQ(box.origin.y, 110.f);
    EXPECT_FLOAT_EQ(box.size.width, 20.f);
    EXPECT_FALSE(gameinput::boxContains(item, engine::Vec2(100, 100)));  // the layer point, not the world one
    EXPECT_TRUE(gameinput::boxContains(item, world(home)));
    EXPECT_FALSE(gameinput::boxContains(nullptr, world(home)));
}

TEST_F(DragFrameTest, ADragFollowsItsOwnTouchAndASecondFingerIsRefused) {
    touchBegin(1, world(home));
    touchMove(1, world(home + engine::Vec2(30, 0)));
    touchBegin(2, world(home + engine::Vec2(30, 0)));  // refused: it never moves or drops the item
    touchMove(2, world(engine::Vec2(500, 300)));
    touchEnd(2, world(engine::Vec2(500, 300)));
    // The 30 points come from finger 1 alone. Finger 2 was lifted over the second box, so a drop
    // by it would show in both the position and drops.
    EXPECT_EQ(item->getPosition(), home + engine::Vec2(30, 0));
    EXPECT_EQ(drops, 0);
    EXPECT_TRUE(drag.tracking());
    touchMove(1, world(engine::Vec2(300, 300)));
    touchEnd(1, world(engine::Vec2(300, 300)));
    EXPECT_EQ(drops, 1);
    EXPECT_TRUE(boxes.isFilled(0));
    EXPECT_FALSE(drag.tracking());
}

TEST_F(DragFrameTest, RefusedAndCancelledDropsGlideHome) {
    struct Case {
        const char* what;
        engine::Vec2 release;
        bool cancel;
        int refused;
    } cases[] = {
        {"empty space", {700, 500}, false, -1},
        {"a box that refuses the item", {300, 300}, false, 0},
        {"a cancelled touch over a box", {500, 300}, true, -1},
    };
    // returns starts at 0 for each case, while drops is left to run on: a single wrong drop fails
    // its own case and the later ones.
    for (const Case& c : cases) {
        refusedBox = c.refused;
        returns = 0;
        touchBegin(1, world(home));
        touchMove(1, world(c.release));
        if (c.cancel)
            touchCancel(1, world(c.release));
        else
            touchEnd(1, world(c.release));
        EXPECT_FALSE(drag.tracking()) << c.what;
        // 0.6 s outlasts the 0.5 s glide, so the item stands at home again and the next case can
        // pick it up there.
        advance(0.6);
        EXPECT_EQ(item->getPosition(), home) << c.what;
        EXPECT_EQ(returns, 1) << c.what;
        EXPECT_EQ(drops, 0) << c.what;
    }
}

TEST_F(DragFrameTest, OneReleaseFillsAtMostOneBoxAndAFilledBoxTakesNothing) {
    engine::Node* over = engine::Node::create();  // a third box lying over the first
    over->setContentSize(engine::Size(100, 100));
    over->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    over->setPosition(310, 300);
    layer->addChild(over);
    boxes.add(over);
    // x = 305 lies in the first box (250..350) and in the third (260..360); the lower index wins.
    EXPECT_EQ(boxes.boxAt(world(engine::Vec2(305, 300))), 0);
    EXPECT_TRUE(boxes.fill(0));
    EXPECT_FALSE(boxes.fill(0));
    // An index past the three boxes is refused rather than stored.
    EXPECT_FALSE(boxes.fill(7));
    EXPECT_EQ(boxes.boxAt(world(engine::Vec2(305, 300))), 2) << "the filled box is passed over";
    EXPECT_FALSE(boxes.allFilled());
    boxes.fill(1);
    boxes.fill(2);
    EXPECT_TRUE(boxes.allFilled());
    EXPECT_EQ(boxes.boxAt(world(engine::Vec2(305, 300))), -1);
    boxes.clear();
    EXPECT_FALSE(boxes.allFilled()) << "no boxes are not a finished board";
}

TEST_F(DragFrameTest, ATouchThatBeganOnNothingHoldsNothing) {
    touchBegin(1, world(engine::Vec2(700, 500)));
    EXPECT_TRUE(drag.tracking());
    EXPECT_EQ(drag.held(), nullptr);
    touchMove(1, world(engine::Vec2(720, 500)));
    // Lifted over the first box on purpose: a release there must not pull in an item that was
    // never picked up.
    touchEnd(1, world(engine::Vec2(300, 300)));
    EXPECT_EQ(item->getPosition(), home);
    EXPECT_EQ(drops, 0);
}

}  // namespace

namespace {

TEST_F(DragFrameTest, TheTouchSwitchRegistersOneListenerWhileOn) {
    int began = 0;
    // The switch calls this factory to get a listener each time it goes from off to on, so the
    // factory must hand out a new one.
    gameinput::TouchSwitch input([&began] {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The count is above 0 after the increment, so this claims every touch it sees.
        listener->onTouchBegan = [&began](engine::Touch*, engine::Event*) { return ++began > 0; };
        return listener;
    });
    input.set(layer, true);
    input.set(layer, true);  // already on: no second listener
    EXPECT_TRUE(input.isOn());
    tap(engine::Vec2(900, 600), 5);
    EXPECT_EQ(began, 1);
    input.set(layer, false);
    EXPECT_FALSE(input.isOn());
    // The count stays at 1 because switching off removed the listener; the tap after switching on
    // again takes it to 2.
    tap(engine::Vec2(900, 600), 5);
    EXPECT_EQ(began, 1);
    input.set(layer, true);
    tap(engine::Vec2(900, 600), 5);
    EXPECT_EQ(began, 2);
}

TEST(DragFrameScore, ShotsStayWithinThree) {
    struct Shot {
        int stageIndex;
        int number;
    } shots[] = {{-1, 1}, {0, 1}, {1, 2}, {2, 3}, {3, 3}, {7, 3}};
    // The shot number is the stage index plus one, held within 1..3: index 1 gives 2, while -1
    // gives 1 and 7 gives 3.
    for (const Shot& s : shots) EXPECT_EQ(dragframe::shotNumber(s.stageIndex), s.number) << s.stageIndex;
}

TEST_F(DragFrameTest, AKeptActionMayBeStoppedAfterItEnded) {
    int calls = 0;
    dragframe::KeptAction kept;
    // The sequence lasts 0.2 s, so after the advance of 0.5 s it has ended while kept still
    // remembers it.
    kept.keep(layer->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                        engine::CallFunc::create([&calls] { ++calls; }))));
    advance(0.5);
    EXPECT_EQ(calls, 1);
    // A new action now runs on the node; stopping the ended one must leave it alone.
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f),
                                              engine::CallFunc::create([&calls] { calls += 10; })));
    // Stopping twice checks that the second call, with nothing kept, is harmless. The newer action
    // survives both and lifts calls from 1 to 11.
    kept.stopOn(layer);
    kept.stopOn(layer);
    EXPECT_FALSE(kept.isKept());
    advance(0.5);
    EXPECT_EQ(calls, 11);
    kept.keep(layer->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::CallFunc::create([&calls] { calls += 100; }))));
    kept.stopOn(layer);  // still running: stopped
    advance(0.5);
    EXPECT_EQ(calls, 11);
}

}  // namespace

namespace {

TEST(DragFrameData, StageIdsAreDecimalPiecesAndPlistTextTakesStringsAndNumbersOnly) {
    struct Ids {
        std::map<std::string, std::string> stage;
        std::vector<int> ids;
    } idCases[] = {
        {{{"GQuestIdx", "3_x_12"}}, {3, 0, 12}},
        {{{"GQuestIdx", "7"}}, {7}},
        {{{"GQuestIdx", ""}}, {0}},
        {{}, {0}},
        {{{"GQuestIdx", "1__2"}}, {1, 0, 2}},
    };
    // An empty or non-numeric piece counts as 0 and keeps its place, so "1__2" gives 1, 0, 2. A
    // missing key reads like an empty one and gives a single 0, so the list has at least one entry
    // here.
    for (const Ids& c : idCases) EXPECT_EQ(dragframe::stageIdNumbers(c.stage, "test game"), c.ids);
    // One entry of each kind: text, number, empty text, list and map. Only the first two yield
    // text; empty text counts as not found.
    engine::ValueMap map{{"s", engine::Value("two")},
                         {"n", engine::Value(3)},
                         {"e", engine::Value("")},
                         {"l", engine::Value(engine::ValueVector{engine::Value("x")})},
                         {"m", engine::Value(engine::ValueMap{{"k", engine::Value("x")}})}};
    struct Text {
        const char* key;
        bool found;
        const char* text;
    } textCases[] = {{"s", true, "two"}, {"n", true, "3"}, {"e", false, ""},
                     {"l", false, ""},   {"m", false, ""}, {"missing", false, ""}};
    for (const Text& c : textCases) {
        std::string out;
        EXPECT_EQ(dragframe::plistText(map, c.key, out), c.found) << c.key;
        // The output is compared only on success, so callers should not rely on what it holds
        // after a false result.
        if (c.found) {
            EXPECT_EQ(out, c.text) << c.key;
        }
    }
    EXPECT_EQ(dragframe::numbered("g36_p%d_bg_0.png", 10), "g36_p10_bg_0.png");
}

}  // namespace
