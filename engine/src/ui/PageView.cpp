/*
 * Turns a list into pages shown one at a time, with a row of index nodes drawn on top. The current
 * page index is the reference point: edits clamp it and bring the container back to that page,
 * while a released drag moves it by at most one and scrolls there. Page places come from the
 * list's own item positioning. The indicator is computed from the page count and index at each
 * visit, so it needs no updating.
 */
#include "engine/ui/PageView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/RenderContext.h"
#include "ui/UiDetail.h"

namespace engine::ui {

namespace {
// A quick flick turns the page with less than half a page of drag.
constexpr double kFlickSeconds = 0.3;
// Share of the page a flick must cover: on a page 320 wide, 40 units are enough.
constexpr float kFlickFraction = 0.125f;
// Diameter of an index node drawn without a picture.
constexpr float kIndexDotSize = 12.f;
}  // namespace

PageView::PageView() : _indexPicture(std::make_unique<detail::Picture>()) {}

PageView::~PageView() = default;

bool PageView::init() {
    if (!ListView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    // The release logic here chooses the resting page, so free gliding would work against it.
    setInertiaScrollEnabled(false);
    setBounceEnabled(true);
    setScrollBarEnabled(false);
    return true;
}

void PageView::setDirection(Direction direction) {
    // Pages go one way only.
    if (direction == Direction::BOTH || direction == Direction::NONE) direction = Direction::HORIZONTAL;
    ListView::setDirection(direction);
    settleOnCurrentPage();
}

void PageView::addPage(Widget* page) { insertPage(page, static_cast<int>(getPageCount())); }

void PageView::insertPage(Widget* page, int index) {
    insertCustomItem(page, index);
    settleOnCurrentPage();
}

void PageView::removePage(Widget* page) { removePageAtIndex(getIndex(page)); }

void PageView::removePageAtIndex(long index) {
    // An index outside the pages changes nothing; removePage relies on this for a widget that is
    // not a page.
    if (!getItem(index)) return;
    removeItem(index);
    settleOnCurrentPage();
}

void PageView::removeAllPages() {
    removeAllItems();
    _currentPageIndex = 0;
    settleOnCurrentPage();
}

// Puts the middle of the page on the middle of the view, within the scroll range.
Vec2 PageView::pagePosition(long index) const {
    return innerPositionFor(index, Vec2::ANCHOR_MIDDLE, Vec2::ANCHOR_MIDDLE);
}

void PageView::settleOnCurrentPage() {
    long count = getPageCount();
    // With three pages and the last one current, removing a page brings index 2 down to 1.
    _currentPageIndex = count == 0 ? 0 : std::clamp(_currentPageIndex, 0L, count - 1);
    // A drag or a running scroll keeps control of the position; only the index is corrected then.
    if (count == 0 || isDragging() || isAutoScrolling()) return;
    setInnerContainerPosition(pagePosition(_currentPageIndex));
}

void PageView::setCurrentPageIndex(long index) {
    long count = getPageCount();
    if (count == 0) return;
    _currentPageIndex = std::clamp(index, 0L, count - 1);
    stopAutoScroll();
    setInnerContainerPosition(pagePosition(_currentPageIndex));
}

void PageView::scrollToPage(long index, float time) {
    long count = getPageCount();
    if (count == 0) return;
    // The index changes as the scroll starts, so the indicator marks the target page before it
    // arrives.
    _currentPageIndex = std::clamp(index, 0L, count - 1);
    startAutoScroll(pagePosition(_currentPageIndex), time, true);
}

void PageView::handleReleaseLogic(Touch* touch) {
    if (touch != _dragTouch) return;
    detail::RefGuard guard(this);
    // Both values are taken before endDrag, which closes the drag they describe.
    const bool dragged = _dragMoving;
    const double held = clock::monotonicSeconds() - _dragStartTime;
    endDrag();
    if (dragged) dispatchScrollEvent(ScrollView::EventType::SCROLLING_ENDED);
    // Counted after the scroll event, since its handler may have removed pages.
    long count = getPageCount();
    if (count == 0) return;

    // How far the drag has carried the view towards the next page.
    const bool horizontal = _direction == Direction::HORIZONTAL;
    const Vec2 now = getInnerContainerPosition();
    const Vec2 resting = pagePosition(_currentPageIndex);
    // Positive means towards the next page: the container moves left in a row and up in a column.
    // With a resting x of -320 and a current x of -500, progress is 180, more than half of a 320
    // page, so the page turns.
    const float progress = horizontal ? resting.x - now.x : now.y - resting.y;
    const float page = horizontal ? _contentSize.width : _contentSize.height;
    const bool flick = held <= kFlickSeconds && std::fabs(progress) >= page * kFlickFraction;
    long target = _currentPageIndex;
    if (progress >= page * 0.5f || (flick && progress > 0.f))
        target = _currentPageIndex + 1;
    else if (progress <= -page * 0.5f || (flick && progress < 0.f))
        target = _currentPageIndex - 1;
    // A drag beyond the first or last page scrolls back to that page.
    _currentPageIndex = std::clamp(target, 0L, count - 1);
    startAutoScroll(pagePosition(_currentPageIndex), kDefaultTurnSeconds, true);
    // A swipe that carried the pages off their place reports, whichever page it ends on.
    if (dragged && progress != 0.f && _pageCallback) {
        // The index is already updated when the callback runs, and the copy lets the handler
        // replace _pageCallback.
        ccPageViewCallback callback = _pageCallback;
        callback(this, EventType::TURNING);
    }
}

// --- Indicator --------------------------------------------------------------------------------

void PageView::setIndicatorPosition(const Vec2& position) {
    _indicatorPosition = position;
    _indicatorPositionSet = true;
}

Vec2 PageView::getIndicatorPosition() const {
    // An explicit position and an anchor exclude each other, and the one set last counts. The
    // anchor form follows the view when its size changes.
    if (_indicatorPositionSet) return _indicatorPosition;
    return Vec2(_indicatorAnchor.x * _contentSize.width, _indicatorAnchor.y * _contentSize.height);
}

void PageView::setIndicatorPositionAsAnchorPoint(const Vec2& anchor) {
    _indicatorAnchor = anchor;
    _indicatorPositionSet = false;
}

Vec2 PageView::getIndicatorPositionAsAnchorPoint() const {
    if (!_indicatorPositionSet) return _indicatorAnchor;
    // A view without width or height gives 0 instead of dividing by zero.
    return Vec2(_contentSize.width > 0 ? _indicatorPosition.x / _contentSize.width : 0.f,
                _contentSize.height > 0 ? _indicatorPosition.y / _contentSize.height : 0.f);
}

void PageView::setIndicatorIndexNodesTexture(const std::string& name, TextureResType texType) {
    _indexPicture->load(name, texType == TextureResType::PLIST, "PageView");
}

const std::string& PageView::getIndicatorIndexNodesTexture() const { return _indexPicture->name(); }

Size PageView::indexNodeSize() const {
    Size s = _indexPicture->empty() ? Size(kIndexDotSize, kIndexDotSize) : _indexPicture->size();
    return s * _indicatorScale;
}

Vec2 PageView::getIndicatorIndexNodePosition(long i) const {
    const long n = getPageCount();
    const Size node = indexNodeSize();
    const bool horizontal = _direction == Direction::HORIZONTAL;
    const float step = (horizontal ? node.width : node.height) + _indicatorSpace;
    // There is one gap fewer than nodes. Three nodes 12 wide with a space of 8 give a step of 20
    // and a total of 52; around x = 100 their centres fall at 80, 100 and 120.
    const float total = step * static_cast<float>(n) - _indicatorSpace;
    const Vec2 centre = getIndicatorPosition();
    if (horizontal) return Vec2(centre.x - total * 0.5f + node.width * 0.5f + step * i, centre.y);
    // Vertical: the first page's node on top.
    return Vec2(centre.x, centre.y + total * 0.5f - node.height * 0.5f - step * i);
}

void PageView::visit(RenderContext& context) {
    ListView::visit(context);
    if (!_visible || !_indicatorEnabled || getPageCount() == 0) return;
    // Entered after the list's visit has finished, so the nodes lie above the pages and do not
    // scroll with them. The early return stands before this call, which keeps it paired with
    // exitNode.
    context.enterNode(*this);
    const Size node = indexNodeSize();
    for (long i = 0; i < getPageCount(); ++i) {
        Color3B colour = detail::multiply(i == _currentPageIndex ? _indicatorSelectedColor : _indicatorColor,
                                          context.getColor());
        uint8_t opacity = detail::multiply(_indicatorOpacity, context.getOpacity());
        Vec2 c = getIndicatorIndexNodePosition(i);
        if (!_indexPicture->empty()) {
            detail::drawPicture(context, *_indexPicture, Rect(c - Vec2(node.width, node.height) * 0.5f, node), false,
                                colour, opacity);
        } else {
            cairo_t* cr = context.getCairo();
            cairo_save(cr);
            // A full circle as wide as the node, used when no picture is loaded.
            cairo_arc(cr, c.x, c.y, node.width * 0.5, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0, opacity / 255.0);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
    context.exitNode(*this);
}

std::string PageView::getDescription() const {
    // The index counts from zero, so the last of three pages reads "2 of 3".
    return "<PageView | tag = " + std::to_string(_tag) + ", page = " + std::to_string(_currentPageIndex) + " of " +
           std::to_string(getPageCount()) + ">";
}

}  // namespace engine::ui
