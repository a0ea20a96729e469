/*
 * Drives scroll, list and page views with simulated touches and stepped frames, then reads back
 * where the inner container ended up. Tests build a scene through the helpers or by hand, send
 * touch begin, move and end for one finger, let time pass with advance(), and compare positions.
 * The y axis points up and the inner container's position is its bottom left corner in the view,
 * so content taller than the view has a negative y at the top and 0 at the bottom. The list tests
 * inherit the drag helper and the test pictures from the scroll view fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"

using namespace engine;
using engine::ui::Button;
using engine::ui::Layout;
using engine::ui::ListView;
using engine::ui::PageView;
using engine::ui::ScrollView;
using engine::ui::Widget;
using rendertest::near;
using rendertest::RenderFixture;
using rendertest::str;
using Kind = engine::ui::Widget::TouchEventType;

namespace {

const Color4B kWhite(255, 255, 255, 255);
const Color4B kRed(255, 0, 0, 255);

class ScrollViewTest : public RenderFixture {
protected:
    // The base set-up runs before the pictures are written. Their sizes enter the expected values
    // below: a 100 x 50 button decides which points hit it, and a 20 x 20 dot at scale 0.5 makes
    // the 10-wide indicator pictures.
    void setUpPlatform() override {
        RenderFixture::setUpPlatform();
        ASSERT_TRUE(testsupport::writePng(res("btn.png"), 100, 50, kRed));
        ASSERT_TRUE(testsupport::writePng(res("dot.png"), 20, 20, kWhite));
    }

    // A vertical view of 2000 x 980 at (0, 0) in a fresh scene (the agreement page's shape).
    ScrollView* agreementView(float innerHeight) {
        // Every call runs a new scene, so tests that loop over cases start each one with an
        // untouched view at its top.
        Scene* scene = runEmptyScene();
        ScrollView* view = ScrollView::create();
        view->setDirection(ScrollView::Direction::VERTICAL);
        view->setContentSize(Size(2000, 980));
        // The view's own size is set first because the inner size is raised to at least that size.
        // With 1590 the container can travel from 980 - 1590 = -610 (top) to 0 (bottom).
        view->setInnerContainerSize(Size(2000, innerHeight));
        scene->addChild(view);
        return view;
    }

    // Drags finger 1 from `from` by `by` in `steps` moves, one frame apart.
    void drag(const Vec2& from, const Vec2& by, int steps = 5, bool release = true) {
        touchBegin(1, from);
        for (int i = 1; i <= steps; ++i) {
            step();
            // Each point is computed from the start and not from the previous point, so rounding
            // does not add up and the last move lands on from + by.
            touchMove(1, from + by * (float(i) / steps));
        }
        if (release) touchEnd(1, from + by);
    }

    // Pages of 288 x 380 in a horizontal page view at (100, 100).
    PageView* shelf(int pages) {
        Scene* scene = runEmptyScene();
        PageView* view = PageView::create();
        view->setContentSize(Size(288, 380));
        view->setPosition(100, 100);
        for (int p = 0; p < pages; ++p) {
            Layout* page = Layout::create();
            page->setContentSize(Size(288, 380));
            // Inserting at index p while p pages exist appends, so page p lies at x = 288 * p.
            view->insertPage(page, p);
        }
        scene->addChild(view);
        return view;
    }
};

// --- Scroll view ------------------------------------------------------------------------------

TEST_F(ScrollViewTest, InnerContainerStartsAtTheTopAndJumpsByPercent) {
    ScrollView* view = agreementView(1590);
    EXPECT_EQ(view->getInnerContainerSize(), Size(2000, 1590));
    // The container's top edge meets the view's: -610 + 1590 = 980.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 980 - 1590));
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 0.f);
    const struct {
        float percent;
        float y;
    } cases[] = {{100, 0}, {50, -305}, {0, -610}, {-20, -610}, {150, 0}};
    // Within the range y is -610 * (1 - percent / 100), so 50 gives -305. Percentages outside 0 to
    // 100 are held at the nearer end: -20 acts as 0 and 150 as 100.
    for (const auto& c : cases) {
        view->jumpToPercentVertical(c.percent);
        EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, c.y) << c.percent;
    }
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), 100.f);
    view->jumpToTop();
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -610.f);

    // A smaller inner size is raised to the view's.
    view->setInnerContainerSize(Size(100, 100));
    // Both axes are raised, 100 to 2000 and 100 to 980. The container then fills the view exactly,
    // which leaves no scroll range and puts it at zero.
    EXPECT_EQ(view->getInnerContainerSize(), Size(2000, 980));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheInnerContainer) {
    ScrollView* view = agreementView(14310);
    Sprite* page = Sprite::create("dot.png");
    page->setAnchorPoint(Vec2(0.5f, 0.f));
    page->setPosition(1000, 12720);
    // The view hands children on to its inner container, so parent and name lookups go through
    // getInnerContainer(), while the view's own child count does not change.
    view->addChild(page, 0, "page0");
    EXPECT_EQ(page->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getInnerContainer()->getChildByName("page0"), page);
    EXPECT_EQ(view->getChildrenCount(), 1u);  // the inner container alone
    view->removeChild(page);
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
    view->addChild(Sprite::create("dot.png"));
    // Clearing the view's children empties the inner container but must leave the container itself
    // in place, hence the count of 1 afterwards.
    view->removeAllChildren();
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

TEST_F(ScrollViewTest, DragMovesTheContainerAlongItsDirectionWithinRange) {
    const struct {
        const char* name;
        Vec2 by;
        float y;
    } cases[] = {
        {"up by 100", {0, 100}, -510},
        {"sideways only", {300, 0}, -610},
        {"far up: stops at the end", {0, 2000}, 0},
        {"down at the top: stays", {0, -300}, -610},
    };
    // Starting from -610, a drag of +100 gives -510. A drag of +2000 would give 1390 and is held
    // at 0, and one of -300 would give -910 and is held at -610. The sideways drag leaves both
    // axes alone because the view scrolls vertically.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScrollView* view = agreementView(1590);
        // Without inertia the position at release is final, which the second check confirms after
        // a further second.
        view->setInertiaScrollEnabled(false);
        drag({500, 500}, c.by);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, c.y));
        advance(1.0);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, c.y));
    }
}

TEST_F(ScrollViewTest, BounceLetsItOvershootAndSpringBack) {
    ScrollView* view = agreementView(1590);
    view->setBounceEnabled(true);
    // The finger is kept down so that the overshoot can be read before the spring back begins. The
    // 200 pulled past the top count half: -610 - 100 = -710.
    drag({500, 500}, {0, -200}, 4, false);  // pulling down at the top
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -610.f - 100.f);  // half the finger's way
    touchEnd(1, {500, 300});
    // Lifting the finger outside the range starts an automatic scroll, which has to be over and
    // back at -610 within half a second.
    EXPECT_TRUE(view->isAutoScrolling());
    advance(0.5);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -610.f);
}

TEST_F(ScrollViewTest, InertiaGlidesAfterAQuickRelease) {
    ScrollView* view = agreementView(14310);
    // 300 units in three frames is a fast throw. The inner height of 14310 leaves plenty of room,
    // so the glide is not cut short by the end of the range.
    drag({500, 200}, {0, 300}, 3);
    float atRelease = view->getInnerContainerPosition().y;
    // While the finger is down the container follows it one to one: -13330 + 300 = -13030.
    EXPECT_FLOAT_EQ(atRelease, 980.f - 14310.f + 300.f);
    advance(2.0);
    EXPECT_GT(view->getInnerContainerPosition().y, atRelease + 100.f);

    // A finger that rests before lifting does not throw the view.
    view->jumpToTop();
    drag({500, 200}, {0, 300}, 3, false);
    // Half a second without a move uses up the finger's speed. The release comes at the point of
    // the last move, so it adds no movement of its own.
    advance(0.5);
    touchEnd(1, {500, 500});
    float rested = view->getInnerContainerPosition().y;
    advance(2.0);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, rested);
}

TEST_F(ScrollViewTest, DragStartingOnAButtonScrollsAndCancelsTheButton) {
    ScrollView* view = agreementView(1590);
    view->setInertiaScrollEnabled(false);
    Button* button = Button::create("btn.png");
    button->setPosition(300, 1000);  // inner space: 390 above the view's bottom at first
    view->addChild(button);
    std::vector<int> kinds;
    int clicks = 0;
    button->addTouchEventListener([&](Ref*, Kind k) { kinds.push_back(int(k)); });
    button->addClickEventListener([&](Ref*) { ++clicks; });

    // The button's centre in the view's space: inner y 1000 plus the container's offset of -610 is
    // 390. The view sits at the origin, so this is the world position too.
    Vec2 onButton(300, 1000 - 610);
    // A tap with a little jitter is a click and scrolls nothing.
    touchBegin(1, onButton);
    // A move of 4 is too small to count as a drag, so the press stays with the button and the
    // container does not shift.
    touchMove(1, onButton + Vec2(0, 4));
    touchEnd(1, onButton + Vec2(0, 4));
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -610.f);

    // A real drag scrolls; the button's touch ends cancelled although it is released on it.
    kinds.clear();
    drag(onButton, {0, 40});
    EXPECT_EQ(clicks, 1);
    ASSERT_FALSE(kinds.empty());
    // The kinds are stored as numbers: 0 is BEGAN and 3 is CANCELED.
    EXPECT_EQ(kinds.front(), 0);
    EXPECT_EQ(kinds.back(), 3);
    // The button travels with the content, so the finger is still over it at the end. Had the
    // content moved by only 20, the button would reach up to 390 + 20 + 25 = 435, above the
    // finger's 430. The missing click is therefore due to the cancel and not to a release outside.
    EXPECT_TRUE(button->hitTest(onButton + Vec2(0, 40)));
    EXPECT_GT(view->getInnerContainerPosition().y, -610.f + 20.f);
}

TEST_F(ScrollViewTest, ChildrenTakeTouchesOnlyInsideTheView) {
    Scene* scene = runEmptyScene();
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(400, 300));
    view->setPosition(100, 100);
    // The content starts at its top with an offset of 300 - 900 = -600, from which the world
    // heights of both buttons follow. The view itself covers world y 100 to 400.
    view->setInnerContainerSize(Size(400, 900));
    scene->addChild(view);
    Button* inside = Button::create("btn.png");
    inside->setPosition(200, 750);  // world y 100 + 750 - 600 = 250: in the view
    view->addChild(inside);
    Button* below = Button::create("btn.png");
    below->setPosition(200, 550);  // world y 50: under the view, clipped
    view->addChild(below);
    int insideClicks = 0, belowClicks = 0;
    inside->addClickEventListener([&](Ref*) { ++insideClicks; });
    below->addClickEventListener([&](Ref*) { ++belowClicks; });
    // Both taps hit the middle of a button at world x 100 + 200 = 300; only the height tells the
    // visible button from the clipped one.
    tap({300, 250});
    tap({300, 50});
    EXPECT_EQ(insideClicks, 1);
    EXPECT_EQ(belowClicks, 0);
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheView) {
    Scene* scene = runEmptyScene();
    // A white backdrop far behind the view makes each pixel outside the clipped area read white
    // instead of red.
    scene->addChild(LayerColor::create(kWhite), -100);
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 200));
    view->setPosition(100, 100);
    view->setInnerContainerSize(Size(200, 600));
    scene->addChild(view);
    ASSERT_TRUE(testsupport::writePng(res("tall.png"), 100, 600, kRed));
    Sprite* tall = Sprite::create("tall.png");
    // The sprite fills the inner height from 0 to 600. With the offset of 200 - 600 = -400 it
    // would reach down to world y -300 if it were not clipped, so the sample at y 95, just under
    // the view's edge at 100, shows the clipping.
    tall->setPosition(100, 300);
    view->addChild(tall);
    drawFrame();
    EXPECT_TRUE(near(worldPixel(200, 150), kRed));
    EXPECT_TRUE(near(worldPixel(200, 95), kWhite)) << str(worldPixel(200, 95));
    EXPECT_TRUE(near(worldPixel(200, 305), kWhite));
}

TEST_F(ScrollViewTest, TimedScrollRunsOnTheFrameClock) {
    ScrollView* view = agreementView(1590);
    std::vector<ScrollView::EventType> events;
    view->addEventListener([&](Ref*, ScrollView::EventType e) { events.push_back(e); });
    // With `false` as the second argument the scroll runs evenly: half the time covers half the
    // way from -610 to 0, which is -305.
    view->scrollToBottom(1.0f, false);
    advance(0.5);
    EXPECT_NEAR(view->getInnerContainerPosition().y, -305.f, 10.f);
    // The second that passes while the director is paused must not count towards the scroll. The
    // half second after resuming then completes the one second asked for.
    Director::getInstance()->pause();
    advance(1.0);
    EXPECT_NEAR(view->getInnerContainerPosition().y, -305.f, 10.f);
    Director::getInstance()->resume();
    advance(0.5);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, 0.f);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), ScrollView::EventType::AUTOSCROLL_ENDED);
}

// --- List view --------------------------------------------------------------------------------

class ListViewTest : public ScrollViewTest {
protected:
    // The planet list: twelve items of 340 x 768 in a horizontal list of 1136 x 768.
    ListView* planetList() {
        // Twelve items of 340 make 4080 of content in a view of 1136, so the container's x ranges
        // from 1136 - 4080 = -2944 (last item) to 0 (first item).
        Scene* scene = runEmptyScene();
        ListView* list = ListView::create();
        list->setDirection(ScrollView::Direction::HORIZONTAL);
        list->setTouchEnabled(true);
        list->setBounceEnabled(true);
        list->setContentSize(Size(1136, 768));
        list->setScrollBarEnabled(false);
        // Lets listeners beneath the list receive the same touch, which the shared touch test
        // depends on.
        list->setSwallowTouches(false);
        for (int i = 0; i < 12; ++i) {
            Layout* item = Layout::create();
            item->setName("layout");
            item->setContentSize(Size(340, 768));
            list->pushBackCustomItem(item);
        }
        scene->addChild(list);
        return list;
    }
};

TEST_F(ListViewTest, HorizontalItemsLineUpFromTheLeft) {
    ListView* list = planetList();
    EXPECT_EQ(list->getItems().size(), 12u);
    EXPECT_EQ(list->getItemCount(), 12u);
    EXPECT_EQ(list->getInnerContainerSize(), Size(4080, 768));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2::ZERO);
    // Positions are right straight after the items are added; no frame has to pass for the layout.
    // An index beyond either end gives null, as checked after the loop.
    for (long i = 0; i < 12; ++i) {
        ASSERT_NE(list->getItem(i), nullptr);
        EXPECT_EQ(list->getItem(i)->getPosition(), Vec2(340.f * i, 0)) << i;
        EXPECT_EQ(list->getIndex(list->getItem(i)), i);
    }
    EXPECT_EQ(list->getItem(12), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);

    list->setItemsMargin(10);
    // Two items and two gaps lie before item 2: 2 * 340 + 2 * 10 = 700.
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(700, 0));
    list->removeItem(0);
    EXPECT_EQ(list->getItemCount(), 11u);
    // The items after a removed one move up, so the former item 1 now starts at 0.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 0));
    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    // An empty list falls back to the view's own size, the lower limit for the inner container.
    EXPECT_EQ(list->getInnerContainerSize(), Size(1136, 768));
}

TEST_F(ListViewTest, JumpToItemCentresItWithinTheScrollRange) {
    ListView* list = planetList();
    const struct {
        long item;
        float x;  // inner position
    } cases[] = {
        {5, 568.f - (5 * 340 + 170)},
        {1, 0.f},                // would be 58: the left end holds
        {10, 1136.f - 4080.f},   // would be -3002: the right end holds
        {0, 0.f},
        {4, 568.f - (4 * 340 + 170)},
    };
    for (const auto& c : cases) {
        // The call brings a point of the item, here its centre, to a point of the view, here x
        // 568. Item 5 has its centre at 5 * 340 + 170 = 1870, so the container goes to 568 - 1870
        // = -1302. Results outside -2944 to 0 are held at the nearer end.
        list->jumpToItem(c.item, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, c.x) << c.item;
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, 0.f);
        EXPECT_FALSE(list->isAutoScrolling());
    }
    list->jumpToItem(5, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    EXPECT_EQ(list->getCenterItemInCurrentView(), list->getItem(5));
    list->jumpToItem(99, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));  // no such item: stays
    EXPECT_EQ(list->getCenterItemInCurrentView(), list->getItem(5));
}

TEST_F(ListViewTest, VerticalListStacksFromTheTopByGravity) {
    Scene* scene = runEmptyScene();
    ListView* list = ListView::create();
    list->setContentSize(Size(300, 200));
    scene->addChild(list);
    const float widths[] = {100, 200, 300};
    for (float w : widths) {
        Layout* item = Layout::create();
        item->setContentSize(Size(w, 100));
        list->pushBackCustomItem(item);
    }
    EXPECT_EQ(list->getInnerContainerSize(), Size(300, 300));
    // Three items of 100 in a view of 200 give an offset of 200 - 300 = -100.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -100));  // top at the view's top
    const struct {
        ListView::Gravity gravity;
        float x[3];
    } cases[] = {
        {ListView::Gravity::LEFT, {0, 0, 0}},
        {ListView::Gravity::RIGHT, {200, 100, 0}},
        {ListView::Gravity::CENTER_HORIZONTAL, {100, 50, 0}},
    };
    for (const auto& c : cases) {
        list->setGravity(c.gravity);
        for (int i = 0; i < 3; ++i) {
            // Gravity shares out the width an item leaves free in the 300-wide list. The 100-wide
            // item gets x 0 at the left, 200 at the right and 100 when centred. Heights do not
            // depend on it: item 0 is on top at y 200, and each further item lies 100 lower.
            EXPECT_EQ(list->getItem(i)->getPosition(), Vec2(c.x[i], 200.f - 100.f * i)) << int(c.gravity) << " " << i;
        }
    }
    list->jumpToItem(2, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
    // Item 2 is the lowest, with its centre at inner y 50. Centring it would need an offset of 100
    // - 50 = 50, which is held at 0.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(ListViewTest, NotSwallowingListSharesTheTouchAndTouchOffStopsScrolling) {
    ListView* list = planetList();
    int layerBegan = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++layerBegan;
        return true;
    };
    Layer* under = Layer::create();
    // The layer sits one level below the list, so the list is offered the touch first.
    runningScene()->addChild(under, -1);
    under->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, under);
    list->setInertiaScrollEnabled(false);
    drag({800, 300}, {-200, 0});
    EXPECT_EQ(layerBegan, 1);
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -200.f);

    // A list with touch off stays where the first drag left it, while the layer below still sees
    // the new touch and counts to 2.
    list->setTouchEnabled(false);
    drag({800, 300}, {-200, 0});
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().x, -200.f);
    EXPECT_EQ(layerBegan, 2);
}

TEST_F(ListViewTest, ButtonsOnItemsClickAndDragsOverThemScroll) {
    ListView* list = planetList();
    list->setInertiaScrollEnabled(false);
    Button* planet = Button::create("btn.png");
    planet->setPosition(170, 400);
    list->getItem(1)->addChild(planet);
    int clicks = 0;
    planet->addClickEventListener([&](Ref*) { ++clicks; });
    // Item 1 starts at x 340 and the button is 170 into it, so its centre is at world x 510.
    tap({510, 400});
    EXPECT_EQ(clicks, 1);
    drag({510, 400}, {-100, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(list->getInnerContainerPosition().x, -50.f);
}

// --- Page view --------------------------------------------------------------------------------

TEST_F(ScrollViewTest, SwipesTurnPagesAndReportTurning) {
    // Pages are 288 wide, so a slow drag turns the page only beyond 144. A fast one turns it with
    // less: 50 in three frames is enough, 20 is not. At the first and last page there is nothing
    // further to turn to.
    const struct {
        const char* name;
        long startPage;
        Vec2 by;
        int steps;  // frames of dragging (a quick flick is short)
        long endPage;
    } cases[] = {
        {"more than half a page left", 0, {-200, 0}, 30, 1},
        {"less than half, slowly", 0, {-100, 0}, 30, 0},
        {"quick flick", 0, {-50, 0}, 3, 1},
        {"tiny flick", 0, {-20, 0}, 3, 0},
        {"right on the first page", 0, {200, 0}, 30, 0},
        {"right from the middle", 1, {200, 0}, 30, 0},
        {"left on the last page", 2, {-200, 0}, 30, 2},
        {"vertical finger", 1, {0, 200}, 30, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageView* view = shelf(3);
        view->setCurrentPageIndex(c.startPage);
        int turning = 0;
        view->addEventListener([&](Ref*, PageView::EventType e) {
            EXPECT_EQ(e, PageView::EventType::TURNING);
            ++turning;
        });
        // The drag starts at the view's centre, (100 + 144, 100 + 190). The index is already final
        // at release; the container needs the following half second to settle at -288 times the
        // page.
        drag({244, 290}, c.by, c.steps);
        EXPECT_EQ(view->getCurrentPageIndex(), c.endPage);
        advance(0.5);
        EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-288.f * c.endPage, 0));
        // The event reports the swipe and not a change of page: it also comes once when the view
        // returns to the page it was on.
        EXPECT_EQ(turning, c.by.x != 0 ? 1 : 0);  // a swipe across the pages only
    }
}

TEST_F(ScrollViewTest, ScrollToPageTakesItsTimeAndSetCurrentPageJumps) {
    PageView* view = shelf(6);
    int turning = 0;
    view->addEventListener([&](Ref*, PageView::EventType) { ++turning; });
    EXPECT_EQ(view->getPageCount(), 6);
    view->scrollToPage(2, 1.0f);
    // The index names the target as soon as the scroll starts, although the container is still on
    // its way to -2 * 288 = -576.
    EXPECT_EQ(view->getCurrentPageIndex(), 2);
    advance(0.5);
    float half = view->getInnerContainerPosition().x;
    EXPECT_LT(half, 0.f);
    EXPECT_GT(half, -576.f);
    advance(0.45);
    // At 0.95 s the container must still be short of the target, which shows that the full second
    // is used.
    EXPECT_NE(view->getInnerContainerPosition().x, -576.f);
    advance(0.05);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-576, 0));
    EXPECT_FALSE(view->isAutoScrolling());

    view->setCurrentPageIndex(5);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-1440, 0));
    view->setCurrentPageIndex(9);  // clamped
    EXPECT_EQ(view->getCurrentPageIndex(), 5);
    view->scrollToPage(0);  // the default time
    advance(PageView::kDefaultTurnSeconds);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
    // Turns made by code, whether scrolled or jumped, do not raise the event.
    EXPECT_EQ(turning, 0);
}

TEST_F(ScrollViewTest, PagesInsertedAndRemovedKeepTheView) {
    PageView* view = shelf(2);
    Layout* first = Layout::create();
    first->setContentSize(Size(288, 380));
    view->setCurrentPageIndex(1);
    view->insertPage(first, 0);
    EXPECT_EQ(view->getPage(0), first);
    EXPECT_EQ(view->getPageCount(), 3);
    EXPECT_EQ(view->getPage(0)->getPosition(), Vec2::ZERO);
    EXPECT_EQ(view->getPage(2)->getPosition(), Vec2(576, 0));
    // The view keeps its index and not the page object: what was page 0 has moved to index 1 and
    // is now the one in view.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-288, 0));  // still showing page 1
    // The higher index goes first so that the lower one still means the same page. Removing the
    // current page then takes the index back to 0.
    view->removePageAtIndex(2);
    view->removePageAtIndex(1);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
    view->removeAllPages();
    EXPECT_EQ(view->getPageCount(), 0);
}

TEST_F(ScrollViewTest, IndicatorLaysOutItsIndexPictures) {
    PageView* view = shelf(3);
    view->setIndicatorEnabled(true);
    view->setIndicatorIndexNodesTexture("dot.png");
    view->setIndicatorIndexNodesScale(0.5f);
    view->setIndicatorSpaceBetweenIndexNodes(10);
    EXPECT_EQ(view->getIndicatorPosition(), Vec2(144, 38));  // (0.5, 0.1) of the view
    view->setIndicatorPosition(Vec2(view->getIndicatorPosition().x, -2));
    // Three 10-wide pictures 10 apart, centred on x 144.
    EXPECT_EQ(view->getIndicatorIndexNodePosition(0), Vec2(124, -2));
    EXPECT_EQ(view->getIndicatorIndexNodePosition(1), Vec2(144, -2));
    EXPECT_EQ(view->getIndicatorIndexNodePosition(2), Vec2(164, -2));

    runningScene()->addChild(LayerColor::create(Color4B(0, 0, 0, 255)), -100);
    view->setCurrentPageIndex(1);
    drawFrame();
    // Outside the view (y -2), not clipped; the current page's picture in the selected colour.
    EXPECT_TRUE(near(worldPixel(100 + 144, 100 - 2), Color4B(100, 100, 255, 255))) << str(worldPixel(244, 98));
    EXPECT_TRUE(near(worldPixel(100 + 124, 100 - 2), kWhite)) << str(worldPixel(224, 98));
    // x 134 lies in the gap between the first picture, which ends at 129, and the second, which
    // starts at 139, so the black backdrop shows.
    EXPECT_TRUE(near(worldPixel(100 + 134, 100 - 2), Color4B(0, 0, 0, 255)));
}

TEST_F(ScrollViewTest, CellThatSwitchesThePageViewOffKeepsItsDrag) {
    // The dressing room: a cell's began switches the shelf's touch off so that dragging the
    // item does not turn the page; the cell keeps the touch to its end.
    PageView* view = shelf(3);
    Button* cell = Button::create("btn.png");
    cell->setZoomScale(0);
    // The cell's centre is at world (244, 290), the very point where the first drag starts.
    cell->setPosition(144, 190);
    view->getPage(0)->addChild(cell);
    std::vector<int> kinds;
    cell->addTouchEventListener([&](Ref*, Kind k) {
        kinds.push_back(int(k));
        // The switch happens while the touch is being delivered. The shelf must drop out of the
        // drag at once, and the cell must go on receiving it.
        if (k == Kind::BEGAN) view->setTouchEnabled(false);
        if (k == Kind::ENDED || k == Kind::CANCELED) view->setTouchEnabled(true);
    });
    // The finger moves 200, more than half a page, so the shelf would turn if it still took part.
    // It lifts at x 44, well left of the cell's edge at 194, which is why the cell's last event is
    // CANCELED.
    drag({244, 290}, {-200, 0}, 10);
    EXPECT_EQ(view->getCurrentPageIndex(), 0);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
    ASSERT_GE(kinds.size(), 3u);
    EXPECT_EQ(kinds.front(), 0);
    EXPECT_EQ(kinds[1], 1);
    EXPECT_EQ(kinds.back(), 3);  // released off the cell

    // With its touch back on, the shelf pages again (a drag beside the cell).
    drag({150, 150}, {-200, 0}, 10);
    EXPECT_EQ(view->getCurrentPageIndex(), 1);
}

}  // namespace
