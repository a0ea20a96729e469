/*
 * Drives buttons and layouts with simulated touches and rendered frames, and checks which touches
 * they take, which phases and clicks they report, and how they size and draw themselves. The
 * fixture writes small pictures that differ in size or colour, so a content size or a pixel tells
 * which one is in use. In the touch tests a Recorder hooked to the button collects phases and
 * clicks, while a Below on the layer under it counts the touches that were not swallowed. Phases
 * are compared as plain numbers: 0 began, 1 moved, 2 ended, 3 cancelled. Drawing tests render a
 * frame and read single pixels back at points worked out from the widget's position and size.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::Widget;
using rendertest::near;
using rendertest::RenderFixture;
using rendertest::str;
using Kind = engine::ui::Widget::TouchEventType;

namespace {

const Color4B kWhite(255, 255, 255, 255);
const Color4B kRed(255, 0, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// Records the touch phases a widget reports, and its clicks.
struct Recorder {
    std::vector<int> kinds;
    int clicks = 0;
    void attach(Widget* widget) {
        // The phase is stored as an int so that a whole gesture can be compared with a short list:
        // a plain tap gives {0, 2}, a tap with one move {0, 1, 2}.
        widget->addTouchEventListener([this](Ref*, Kind kind) { kinds.push_back(int(kind)); });
        widget->addClickEventListener([this](Ref*) { ++clicks; });
    }
};

// A listener under everything, on the scene: counts the touches that reach it.
struct Below {
    int began = 0;
    void attach(Node* node) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++began;
            // Returning true claims the touch for this listener.
            return true;
        };
        node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }
};

class WidgetTest : public RenderFixture {
protected:
    // The pressed picture is larger than the normal one (120 x 60 against 100 x 50), so a change
    // of picture shows in the content size. The disabled one has the normal size and can be told
    // apart only by its green colour. ASSERT_TRUE leaves this function at the first picture that
    // cannot be written.
    void setUpPlatform() override {
        RenderFixture::setUpPlatform();
        ASSERT_TRUE(testsupport::writePng(res("btn.png"), 100, 50, kRed));
        ASSERT_TRUE(testsupport::writePng(res("btn_on.png"), 120, 60, kBlue));
        ASSERT_TRUE(testsupport::writePng(res("btn_off.png"), 100, 50, Color4B(0, 255, 0, 255)));
        ASSERT_TRUE(testsupport::writePng(res("small.png"), 10, 10, kRed));
    }

    // A scene with a listener layer under a button of 100 x 50 centred at (300, 300).
    Button* sceneWithButton() {
        // Each call runs a new scene, so table-driven tests can call this once per case and start
        // with a fresh button.
        Scene* scene = runEmptyScene();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        // The listener goes on the layer that will be the button's parent, which puts the button
        // above it and lets the button be asked first.
        below.attach(layer);
        Button* button = Button::create("btn.png");
        EXPECT_NE(button, nullptr);
        button->setPosition(300, 300);
        layer->addChild(button);
        return button;
    }

    // Its count is not reset by sceneWithButton, so a test that sends several touches compares
    // before and after or reckons with the total.
    Below below;
};

// --- Hit test and swallowing ----------------------------------------------------------------

TEST_F(WidgetTest, ButtonSwallowsTouchesInsideItsBoundsEvenWithoutAHandler) {
    Button* button = sceneWithButton();
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_TRUE(button->isSwallowTouches());
    // A 100 x 50 button centred at (300, 300) covers x 250 to 350 and y 275 to 325. The point
    // (250, 275) is exactly its lower left corner and still counts as a hit, while (248, 300) and
    // (300, 327) miss by two units.
    const struct {
        Vec2 point;
        bool reachesBelow;
    } cases[] = {
        {{300, 300}, false}, {{251, 276}, false}, {{349, 324}, false}, {{250, 275}, false},  // edges are inside
        {{248, 300}, true},  {{300, 327}, true},  {{400, 400}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        int before = below.began;
        tap(c.point);
        EXPECT_EQ(below.began - before, c.reachesBelow ? 1 : 0);
    }
}

TEST_F(WidgetTest, SwallowingOffLetsTheTouchThrough) {
    Button* button = sceneWithButton();
    Recorder rec;
    rec.attach(button);
    button->setSwallowTouches(false);
    tap({300, 300});
    // Both sides see the same touch: the layer counts it and the button still gives its click.
    EXPECT_EQ(below.began, 1);
    EXPECT_EQ(rec.clicks, 1);
}

TEST_F(WidgetTest, HitAreaGrowsWithScale) {
    Scene* scene = runEmptyScene();
    Button* catcher = Button::create("small.png");
    // Scaled by 20 about its centre, the button covers x 400 to 600 and y 300 to 500. The taps at
    // (405, 305) and (595, 495) lie 5 inside opposite corners, and (395, 400) lies 5 outside the
    // left edge.
    catcher->setPosition(500, 400);
    catcher->setScale(20.f);  // 10 x 10 picture, 200 x 200 on screen
    scene->addChild(catcher);
    Recorder rec;
    rec.attach(catcher);
    tap({405, 305});
    tap({595, 495});
    tap({395, 400});  // just outside
    EXPECT_EQ(rec.clicks, 2);
    catcher->setScale(0.f);  // squashed to nothing: no area at all
    tap({500, 400});
    EXPECT_EQ(rec.clicks, 2);
}

TEST_F(WidgetTest, HiddenAndDisabledWidgetsTakeNoTouches) {
    // What matters is visibility, enabled state and the touch switch, not opacity: a fully
    // transparent button still takes touches. Hiding or disabling the parent panel has the same
    // effect as doing it to the button itself.
    const struct {
        const char* name;
        std::function<void(Button*, Layout*)> change;
        bool takes;
    } cases[] = {
        {"plain", [](Button*, Layout*) {}, true},
        {"hidden", [](Button* b, Layout*) { b->setVisible(false); }, false},
        {"parent hidden", [](Button*, Layout* p) { p->setVisible(false); }, false},
        {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }, false},
        {"parent widget disabled", [](Button*, Layout* p) { p->setEnabled(false); }, false},
        {"touch off", [](Button* b, Layout*) { b->setTouchEnabled(false); }, false},
        {"opacity 0", [](Button* b, Layout*) { b->setOpacity(0); }, true},
        {"parent opacity 0", [](Button*, Layout* p) { p->setOpacity(0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = runEmptyScene();
        Layout* panel = Layout::create();
        panel->setContentSize(Size(600, 600));
        scene->addChild(panel);
        Button* button = Button::create("btn.png");
        button->setPosition(300, 300);
        panel->addChild(button);
        Recorder rec;
        rec.attach(button);
        c.change(button, panel);
        tap({300, 300});
        EXPECT_EQ(rec.clicks, c.takes ? 1 : 0);
        // A taken tap gives exactly two phases, began and ended. A refused one gives none at all,
        // not even a cancel.
        EXPECT_EQ(rec.kinds.size(), c.takes ? 2u : 0u);
    }
}

// --- Touch phases -----------------------------------------------------------------------------

TEST_F(WidgetTest, EndedOnlyWhenReleasedOverTheWidget) {
    // The point of release alone decides between ended and cancelled. Leaving the button on the
    // way does no harm: "out and back in" reports both outside moves as 1 and still ends with 2
    // and a click, whereas a release at (500, 300) gives 3 and no click.
    const struct {
        const char* name;
        std::vector<Vec2> moves;
        Vec2 release;
        std::vector<int> kinds;
        int clicks;
    } cases[] = {
        {"tap", {}, {300, 300}, {0, 2}, 1},
        {"move inside", {{310, 305}}, {320, 310}, {0, 1, 2}, 1},
        {"out and back in", {{500, 500}, {600, 100}}, {300, 300}, {0, 1, 1, 2}, 1},
        {"released outside", {{320, 300}}, {500, 300}, {0, 1, 3}, 0},
        {"dragged out", {{500, 300}}, {500, 310}, {0, 1, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = sceneWithButton();
        Recorder rec;
        rec.attach(button);
        touchBegin(1, {300, 300});
        EXPECT_TRUE(button->isPressed());
        EXPECT_TRUE(button->isHighlighted());
        for (const Vec2& m : c.moves) touchMove(1, m);
        touchEnd(1, c.release);
        EXPECT_EQ(rec.kinds, c.kinds);
        EXPECT_EQ(rec.clicks, c.clicks);
        // The pressed and highlighted states must be cleared after a cancel as well as after a
        // normal end.
        EXPECT_FALSE(button->isPressed());
        EXPECT_FALSE(button->isHighlighted());
        EXPECT_EQ(button->getTouchBeganPosition(), Vec2(300, 300));
        EXPECT_EQ(button->getTouchEndPosition(), c.release);
        // The plain tap has no moves, so there is no move position to compare in that case.
        if (!c.moves.empty()) {
            EXPECT_EQ(button->getTouchMovePosition(), c.moves.back());
        }
    }
}

TEST_F(WidgetTest, InputCancelGivesCancelled) {
    Button* button = sceneWithButton();
    Recorder rec;
    rec.attach(button);
    touchBegin(1, {300, 300});
    touchCancel(1, {300, 300});
    EXPECT_EQ(rec.kinds, (std::vector<int>{0, 3}));
    EXPECT_EQ(rec.clicks, 0);
}

TEST_F(WidgetTest, HiddenOrDisabledWhileHeldGivesCancelledAndNothingMore) {
    const struct {
        const char* name;
        std::function<void(Button*)> change;
    } cases[] = {
        {"hidden", [](Button* b) { b->setVisible(false); }},
        {"disabled", [](Button* b) { b->setEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = sceneWithButton();
        Recorder rec;
        rec.attach(button);
        touchBegin(1, {300, 300});
        c.change(button);
        // The cancel comes from the state change itself, before any further touch event is sent.
        EXPECT_EQ(rec.kinds, (std::vector<int>{0, 3}));
        // Shown or enabled again, the same finger brings nothing more.
        button->setVisible(true);
        button->setEnabled(true);
        touchMove(1, {305, 300});
        touchEnd(1, {300, 300});
        EXPECT_EQ(rec.kinds, (std::vector<int>{0, 3}));
        EXPECT_EQ(rec.clicks, 0);
        // A new finger works as before.
        tap({300, 300}, 2);
        // The finger that was cut off gave no click, so the total is 1 and comes from finger 2
        // alone.
        EXPECT_EQ(rec.clicks, 1);
    }
}

TEST_F(WidgetTest, FingerLostUnderAHiddenParentDoesNotBlockTheNextTouch) {
    Scene* scene = runEmptyScene();
    Layout* panel = Layout::create();
    scene->addChild(panel);
    Button* button = Button::create("btn.png");
    button->setPosition(300, 300);
    panel->addChild(button);
    Recorder rec;
    rec.attach(button);
    touchBegin(1, {300, 300});
    panel->setVisible(false);  // the button itself is not told
    // The release happens while the parent is hidden, so the button must not go on treating finger
    // 1 as held. If it did, finger 2 would be refused as a second finger and the click count would
    // stay 0.
    touchEnd(1, {300, 300});
    panel->setVisible(true);
    tap({300, 300}, 2);
    EXPECT_EQ(rec.clicks, 1);
}

TEST_F(WidgetTest, RemovedWhileHeldGetsNothingMore) {
    Button* button = sceneWithButton();
    Recorder rec;
    rec.attach(button);
    // Removal drops the parent's reference. This extra one keeps the button valid for the
    // isPressed check below and is given back on the last line.
    button->retain();
    touchBegin(1, {300, 300});
    button->removeFromParent();
    touchMove(1, {305, 300});
    touchEnd(1, {300, 300});
    // Unlike hiding or disabling, removal sends no cancelled phase: the list stops at began,
    // though the pressed state is still cleared.
    EXPECT_EQ(rec.kinds, (std::vector<int>{0}));
    EXPECT_EQ(rec.clicks, 0);
    EXPECT_FALSE(button->isPressed());
    button->release();
}

TEST_F(WidgetTest, HandlerMayRemoveTheButton) {
    Button* button = sceneWithButton();
    int calls = 0;
    button->addTouchEventListener([&](Ref* sender, Kind kind) {
        ++calls;
        // The button leaves its parent in the middle of its own release. The click handler has to
        // run after this one, with a sender that is still valid but has no parent any more.
        if (kind == Kind::ENDED) static_cast<Node*>(sender)->removeFromParent();
    });
    button->addClickEventListener([&](Ref* sender) {
        ++calls;
        EXPECT_EQ(static_cast<Node*>(sender)->getParent(), nullptr);
    });
    tap({300, 300});
    // Three calls: began, ended and click. The count must stay at 3 after the second tap.
    EXPECT_EQ(calls, 3);
    step();
    tap({300, 300});
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(below.began, 1);  // the button is gone: the layer gets the second tap
}

TEST_F(WidgetTest, ButtonThatCancelsItsOwnPressInItsBeganDoesNotSwallow) {
    // Whatever the began handler does to end the press, the touch must go on to listeners below as
    // if the button had not been there. The phases differ by case: hiding or disabling the button
    // itself adds a cancelled, while removing it, hiding its parent or switching touch off leaves
    // only began.
    const struct {
        const char* what;
        std::function<void(Button*)> act;
        std::vector<int> kinds;
    } cases[] = {
        {"removed with clean-up", [](Button* b) { b->removeFromParent(); }, {0}},
        {"removed without clean-up",
         [](Button* b) {
             // The parent may hold the last reference, so the button is retained before it is
             // taken out. The autorelease then balances that retain later, not while the button's
             // own handler is still running.
             b->retain();
             b->removeFromParentAndCleanup(false);
             b->autorelease();
         },
         {0}},
        {"hidden", [](Button* b) { b->setVisible(false); }, {0, 3}},
        {"parent hidden", [](Button* b) { b->getParent()->setVisible(false); }, {0}},
        {"disabled", [](Button* b) { b->setEnabled(false); }, {0, 3}},
        {"touch switched off", [](Button* b) { b->setTouchEnabled(false); }, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* scene = runEmptyScene();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        std::vector<std::string> seen;
        // This listener takes whole batches of touches and hangs on the scene, beneath the button.
        // A swallowed touch would be missing from its list, so seeing began, moved and ended
        // proves that the button let go of the entire gesture.
        auto* all = EventListenerTouchAllAtOnce::create();
        all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { seen.push_back("began"); };
        all->onTouchesMoved = [&](const std::vector<Touch*>&, Event*) { seen.push_back("moved"); };
        all->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { seen.push_back("ended"); };
        layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
        Node* holder = Node::create();
        layer->addChild(holder);
        Button* button = Button::create("btn.png");
        button->setPosition(300, 300);
        holder->addChild(button);
        std::vector<int> kinds;
        button->addTouchEventListener([&](Ref* sender, Kind kind) {
            kinds.push_back(int(kind));
            if (kind == Kind::BEGAN) c.act(static_cast<Button*>(sender));
        });
        touchBegin(1, {300, 300});
        touchMove(1, {310, 300});
        touchEnd(1, {310, 300});
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_EQ(seen, (std::vector<std::string>{"began", "moved", "ended"}));
        step();
    }
}

TEST_F(WidgetTest, ClicksArriveWhileTheDirectorIsPaused) {
    Button* button = sceneWithButton();
    Recorder rec;
    rec.attach(button);
    // Steps taken while paused must not hold back touch handling: the tap still gives both phases
    // and the click.
    Director::getInstance()->pause();
    step(3);
    tap({300, 300});
    EXPECT_EQ(rec.clicks, 1);
    EXPECT_EQ(rec.kinds, (std::vector<int>{0, 2}));
    // The director is reached through a shared instance, so the pause is undone here.
    Director::getInstance()->resume();
}

TEST_F(WidgetTest, WidgetAddedBeforeTheSceneRunsTakesTouchesOnceItEnters) {
    // The button gets its handlers before the scene exists and before it has a parent. They have
    // to work once it is added, and again after a removal with clean-up.
    Button* button = Button::create("btn.png");
    button->setPosition(300, 300);
    Recorder rec;
    rec.attach(button);
    Scene* scene = runEmptyScene();
    scene->addChild(button);
    tap({300, 300});
    EXPECT_EQ(rec.clicks, 1);
    // Taken out with clean-up and put back, it still takes touches.
    button->retain();
    button->removeFromParentAndCleanup(true);
    scene->addChild(button);
    button->release();
    tap({300, 300});
    EXPECT_EQ(rec.clicks, 2);
}

TEST_F(WidgetTest, ASecondFingerIsRefusedWhileTheFirstIsHeld) {
    Button* button = sceneWithButton();
    Recorder rec;
    rec.attach(button);
    // Both fingers arrive in one call and both points lie inside the button, so only the rule of
    // one finger at a time can turn the second away.
    touchesBegin({1, 2}, {{300, 300}, {310, 300}});
    touchesEnd({1, 2}, {{300, 300}, {310, 300}});
    EXPECT_EQ(rec.clicks, 1);
    EXPECT_EQ(below.began, 1);  // the refused finger went on to the layer
}

// --- Button pictures and size -----------------------------------------------------------------

TEST_F(WidgetTest, ButtonSizeFollowsTheNormalPicture) {
    Button* button = Button::create("btn.png", "btn_on.png", "btn_off.png");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(100, 50));
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // While the button adapts to its picture, a size set by hand has no effect. The size changes
    // only when another normal picture is loaded.
    button->setContentSize(Size(300, 300));  // adapts to the picture
    EXPECT_EQ(button->getContentSize(), Size(100, 50));
    button->loadTextureNormal("btn_on.png");
    EXPECT_EQ(button->getContentSize(), Size(120, 60));

    Button* empty = Button::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getContentSize(), Size::ZERO);
    empty->loadTextures("small.png", "", "");
    EXPECT_EQ(empty->getContentSize(), Size(10, 10));
    EXPECT_EQ(Button::create("", "", "")->getContentSize(), Size::ZERO);
}

TEST_F(WidgetTest, KeptContentSizeAndNineSlice) {
    Button* kept = Button::create("btn.png");
    // With adapting off, the size set by hand wins and survives the loading of a 120 x 60 picture.
    kept->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(kept->getContentSize(), Size(100, 50));  // the picture's size until told otherwise
    kept->setContentSize(Size(40, 40));
    EXPECT_EQ(kept->getContentSize(), Size(40, 40));
    kept->loadTextureNormal("btn_on.png");
    EXPECT_EQ(kept->getContentSize(), Size(40, 40));

    Button* shield = Button::create("small.png");
    shield->setScale9Enabled(true);
    shield->setContentSize(Size(1136, 768));
    EXPECT_EQ(shield->getContentSize(), Size(1136, 768));
    // Nine-slice mode is what let the shield keep 1136 x 768. Turning it off brings back the
    // picture's own 10 x 10.
    shield->setScale9Enabled(false);
    EXPECT_EQ(shield->getContentSize(), Size(10, 10));
}

TEST_F(WidgetTest, FullScreenShieldSwallowsEverywhere) {
    Scene* scene = runEmptyScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    below.attach(layer);
    Button* shield = Button::create("small.png");
    shield->setScale9Enabled(true);
    // Centred at (568, 384) with size 1136 x 768, the shield reaches from (0, 0) to (1136, 768).
    // The taps try its middle and points one unit in from two opposite corners.
    shield->setPosition(568, 384);
    shield->setContentSize(Size(1136, 768));
    layer->addChild(shield);
    for (Vec2 p : {Vec2(1, 1), Vec2(568, 384), Vec2(1135, 767)}) tap(p);
    EXPECT_EQ(below.began, 0);
}

TEST_F(WidgetTest, MissingPicturesGiveNullOrKeepTheOldOne) {
    EXPECT_EQ(Button::create("missing.png"), nullptr);
    EXPECT_TRUE(logContains("missing.png"));
    // One missing picture is enough for create to give null, even when the normal one exists.
    EXPECT_EQ(Button::create("btn.png", "missing-pressed.png"), nullptr);
    Button* button = Button::create("btn.png");
    clearLog();
    // A failed load on an existing button returns false and leaves both the file name and the size
    // as they were.
    EXPECT_FALSE(button->loadTextureNormal("gone.png"));
    EXPECT_TRUE(logContains("gone.png"));
    EXPECT_EQ(button->getNormalFile(), "btn.png");
    EXPECT_EQ(button->getContentSize(), Size(100, 50));
}

TEST_F(WidgetTest, ShownPictureFollowsTheState) {
    Button* button = sceneWithButton();
    button->loadTexturePressed("btn_on.png");
    button->loadTextureDisabled("btn_off.png");
    EXPECT_EQ(button->getDisplayedFile(), "btn.png");
    touchBegin(1, {300, 300});
    EXPECT_EQ(button->getDisplayedFile(), "btn_on.png");
    touchMove(1, {600, 600});  // dragged off: normal again
    // The finger is still down here: the picture follows whether the finger is over the button,
    // not whether it is held.
    EXPECT_EQ(button->getDisplayedFile(), "btn.png");
    touchEnd(1, {600, 600});
    button->setEnabled(false);
    EXPECT_EQ(button->getDisplayedFile(), "btn_off.png");
    button->setBright(true);
    button->setEnabled(true);
    EXPECT_EQ(button->getDisplayedFile(), "btn.png");
}

TEST_F(WidgetTest, PressZoomGrowsThePictureUnlessOff) {
    // The zoom while pressed is 1 plus the zoom scale, so 0.1 gives 1.1 and 0.2 gives 1.2. A
    // button with a pressed picture shows that instead and stays at 1 unless the pressed action is
    // switched on.
    const struct {
        const char* name;
        const char* pressed;
        float zoomScale;
        bool pressedAction;
        float zoom;
    } cases[] = {
        {"no pressed picture", "", 0.1f, false, 1.1f},
        {"zoom off", "", 0.f, false, 1.f},
        {"pressed picture", "btn_on.png", 0.1f, false, 1.f},
        {"pressed picture with action", "btn_on.png", 0.2f, true, 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Button* button = sceneWithButton();
        button->loadTexturePressed(c.pressed);
        button->setZoomScale(c.zoomScale);
        button->setPressedActionEnabled(c.pressedAction);
        EXPECT_FLOAT_EQ(button->getDisplayedZoom(), 1.f);
        touchBegin(1, {300, 300});
        EXPECT_FLOAT_EQ(button->getDisplayedZoom(), c.zoom);
        // The zoom applies to the drawn picture only. The node's scale and content size stay the
        // same, so layout code does not see the press.
        EXPECT_FLOAT_EQ(button->getScale(), 1.f);
        EXPECT_EQ(button->getContentSize(), Size(100, 50));
        touchEnd(1, {300, 300});
        EXPECT_FLOAT_EQ(button->getDisplayedZoom(), 1.f);
    }
}

TEST_F(WidgetTest, ZoomedPressIsDrawnLarger) {
    Scene* scene = runEmptyScene();
    scene->addChild(LayerColor::create(kWhite), -100);
    Button* button = Button::create("btn.png");
    button->setPosition(300, 300);
    scene->addChild(button);
    drawFrame();
    // At rest the left edge is at x 250, so x 247 shows the white backdrop. At zoom 1.1 the
    // picture is 110 wide and starts at 245, which turns the same pixel red.
    EXPECT_TRUE(near(worldPixel(247, 300), kWhite));
    touchBegin(1, {300, 300});
    drawFrame();
    EXPECT_TRUE(near(worldPixel(247, 300), kRed)) << str(worldPixel(247, 300));  // 110 wide now
    touchEnd(1, {300, 300});
}

TEST_F(WidgetTest, DisabledWithoutDisabledPictureIsDrawnGrey) {
    Scene* scene = runEmptyScene();
    scene->addChild(LayerColor::create(kWhite), -100);
    Button* button = Button::create("btn.png");
    button->setPosition(300, 300);
    scene->addChild(button);
    button->setEnabled(false);
    drawFrame();
    Color4B c = worldPixel(300, 300);
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    // Red weighs about 0.3 in luminance, and 255 x 0.3 is 76.5.
    EXPECT_NEAR(c.r, 77, 3);  // the luminance of pure red
    button->loadTextureDisabled("btn_off.png");
    drawFrame();
    EXPECT_TRUE(near(worldPixel(300, 300), Color4B(0, 255, 0, 255)));
}

TEST_F(WidgetTest, ColourAndOpacityReachChildrenOnlyWithCascade) {
    Scene* scene = runEmptyScene();
    scene->addChild(LayerColor::create(kWhite), -100);
    Button* button = Button::create("btn.png");
    button->setPosition(300, 300);
    scene->addChild(button);
    ASSERT_TRUE(testsupport::writePng(res("white.png"), 20, 20, kWhite));
    Sprite* child = Sprite::create("white.png");
    // Child positions count from the button's lower left corner at (250, 275), so (50, 90) is
    // drawn at (300, 365) and the dark child's (50, 120) at (300, 395). Both lie clear of the
    // button's picture, which ends at y 325.
    child->setPosition(50, 90);  // above the button's picture
    button->addChild(child);
    ASSERT_TRUE(testsupport::writePng(res("black.png"), 20, 20, Color4B(0, 0, 0, 255)));
    Sprite* dark = Sprite::create("black.png");
    dark->setPosition(50, 120);
    button->addChild(dark);

    button->setOpacity(128);
    button->setColor(Color3B(0, 0, 255));  // red x blue = black
    drawFrame();
    // Black at opacity 128 over white leaves 255 - 128 = 127 in each channel.
    EXPECT_TRUE(near(worldPixel(300, 300), Color4B(127, 127, 127, 255), 3)) << str(worldPixel(300, 300));
    // The two children test different things. The black one would turn grey if it took on the
    // opacity, and the white one would turn bluish if it took on the colour.
    EXPECT_TRUE(near(worldPixel(300, 395), Color4B(0, 0, 0, 255))) << str(worldPixel(300, 395));
    EXPECT_TRUE(near(worldPixel(300, 365), kWhite));  // the white child is untouched

    button->setCascadeOpacityEnabled(true);
    button->setCascadeColorEnabled(true);
    drawFrame();
    // With both cascades on, the white child becomes blue at opacity 128 over white: red and green
    // fall to 127, while blue stays at 128 + 127 = 255.
    EXPECT_TRUE(near(worldPixel(300, 365), Color4B(127, 127, 255, 255), 3)) << str(worldPixel(300, 365));
}

TEST_F(WidgetTest, TitleIsDrawnCentredAndSized) {
    Button* button = sceneWithButton();
    button->setTitleText("确定");
    button->setTitleFontSize(30);
    button->setTitleColor(Color3B(0, 0, 0));
    EXPECT_EQ(button->getTitleText(), "确定");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 30.f);
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    // Two full-width characters at size 30 take about 60 units, with 6 allowed for differences
    // between fonts.
    EXPECT_NEAR(button->getTitleRenderer()->getContentSize().width, 60.f, 6.f);
    EXPECT_EQ(button->getChildrenCount(), 0u);  // the title is not a child
    runningScene()->addChild(LayerColor::create(kWhite), -100);
    drawFrame();
    bool inked = false;
    // Looks for one dark pixel in the middle of the button. The red picture and the white backdrop
    // both have a red value of 255, so a value under 100 can only come from the black title.
    for (int x = 272; x < 328 && !inked; ++x)
        for (int y = 290; y < 310 && !inked; ++y)
            inked = worldPixel(float(x), float(y)).r < 100;
    EXPECT_TRUE(inked);

    Button* titleOnly = Button::create();
    titleOnly->setTitleText("OK");
    // With no picture to follow, the button takes its size from the title.
    EXPECT_GT(titleOnly->getContentSize().width, 0.f);
}

// --- Layout and lookup ------------------------------------------------------------------------

TEST_F(WidgetTest, LayoutIsAPlainContainer) {
    Scene* scene = runEmptyScene();
    scene->addChild(LayerColor::create(kWhite), -100);
    Layout* layout = Layout::create();
    EXPECT_EQ(layout->getAnchorPoint(), Vec2::ZERO);
    EXPECT_FALSE(layout->isTouchEnabled());
    layout->setContentSize(Size(340, 768));
    EXPECT_EQ(layout->getContentSize(), Size(340, 768));
    // The anchor is the lower left corner, so the layout covers x 100 to 440. That makes x 110
    // blue and x 450 white, and the button at 170 inside it appears at x 270.
    layout->setPosition(100, 0);
    layout->setBackGroundColor(Color3B(0, 0, 255));
    layout->setBackGroundColorOpacity(255);
    scene->addChild(layout);
    Button* button = Button::create("btn.png");
    button->setPosition(170, 300);
    button->setName("planet");
    button->setTag(7);
    layout->addChild(button);
    drawFrame();
    EXPECT_TRUE(near(worldPixel(110, 10), kBlue));
    EXPECT_TRUE(near(worldPixel(270, 300), kRed));  // the button over its layout
    EXPECT_TRUE(near(worldPixel(450, 10), kWhite));

    // A layout without touch lets touches through to its children and below.
    Recorder rec;
    rec.attach(button);
    tap({270, 300});
    EXPECT_EQ(rec.clicks, 1);
    EXPECT_EQ(ui::Helper::seekWidgetByName(layout, "planet"), button);
    EXPECT_EQ(ui::Helper::seekWidgetByTag(layout, 7), button);
    // A tag that nothing carries gives null.
    EXPECT_EQ(ui::Helper::seekWidgetByTag(layout, 8), nullptr);
}

}  // namespace
