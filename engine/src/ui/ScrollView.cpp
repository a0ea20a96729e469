#include "engine/ui/ScrollView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "engine/RenderContext.h"
#include "engine/Touch.h"
#include "ui/UiDetail.h"

namespace engine::ui {

namespace {
const std::string kAutoScrollKey = "engine.ui.ScrollView.autoScroll";
// A drag that starts on a widget inside the view becomes a scroll once it has gone this far.
constexpr float kChildDragThreshold = 10.f;
// Springing back from past an end.
constexpr float kBounceBackSeconds = 0.5f;
// Inertia: the glide covers the release speed times this, in this time (ease-out).
constexpr float kInertiaDistanceFactor = 0.35f;
constexpr float kInertiaSeconds = 1.05f;
constexpr float kInertiaMinSpeed = 100.f;
// Moves older than this at release say nothing about the release speed.
constexpr double kSampleWindow = 0.1;

float clampf(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
}  // namespace

ScrollView::ScrollView() = default;

ScrollView::~ScrollView() { ENGINE_SAFE_RELEASE_NULL(_dragTouch); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    _inner = Layout::create();
    if (!_inner) return false;
    Node::addChild(_inner, 1, 1);
    setTouchEnabled(true);
    setClippingEnabled(true);
    return true;
}

void ScrollView::setDirection(Direction direction) {
    _direction = direction;
    setInnerContainerPosition(clampToRange(getInnerContainerPosition()));
}

// --- Inner container --------------------------------------------------------------------------

void ScrollView::setInnerContainerSize(const Size& size) {
    Size inner(std::max(size.width, _contentSize.width), std::max(size.height, _contentSize.height));
    _inner->setContentSize(inner);
    // Top-left corner at the view's top-left corner.
    Vec2 position = _inner->getPosition();
    if (position.x != 0.f) position.x = 0.f;
    if (position.y + inner.height != _contentSize.height) position.y = _contentSize.height - inner.height;
    setInnerContainerPosition(position);
}

const Size& ScrollView::getInnerContainerSize() const { return _inner->getContentSize(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    if (position == _inner->getPosition()) return;
    _inner->setPosition(position);
    dispatchScrollEvent(EventType::CONTAINER_MOVED);
}

const Vec2& ScrollView::getInnerContainerPosition() const { return _inner->getPosition(); }

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (_inner) setInnerContainerSize(_inner->getContentSize());
}

Vec2 ScrollView::getMinInnerPosition() const {
    const Size& inner = _inner->getContentSize();
    return Vec2(std::min(0.f, _contentSize.width - inner.width), std::min(0.f, _contentSize.height - inner.height));
}

Vec2 ScrollView::getMaxInnerPosition() const { return Vec2::ZERO; }

Vec2 ScrollView::clampToRange(const Vec2& position) const {
    Vec2 lo = getMinInnerPosition(), hi = getMaxInnerPosition();
    Vec2 out = position;
    if (scrollsHorizontally()) out.x = clampf(out.x, lo.x, hi.x);
    if (scrollsVertically()) out.y = clampf(out.y, lo.y, hi.y);
    return out;
}

// --- Children go into the inner container ----------------------------------------------------

void ScrollView::addChild(Node* child) { _inner->addChild(child); }
void ScrollView::addChild(Node* child, int localZOrder) { _inner->addChild(child, localZOrder); }
void ScrollView::addChild(Node* child, int localZOrder, int tag) { _inner->addChild(child, localZOrder, tag); }
void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    _inner->addChild(child, localZOrder, name);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == _inner)
        _inner->removeChild(child, cleanup);
    else
        Layout::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { _inner->removeAllChildrenWithCleanup(cleanup); }

// --- Moving -----------------------------------------------------------------------------------

void ScrollView::jumpToTop() { jumpToPercentVertical(0.f); }
void ScrollView::jumpToBottom() { jumpToPercentVertical(100.f); }
void ScrollView::jumpToLeft() { jumpToPercentHorizontal(0.f); }
void ScrollView::jumpToRight() { jumpToPercentHorizontal(100.f); }
void ScrollView::jumpToTopLeft() { jumpToPercentBothDirection(Vec2(0.f, 0.f)); }
void ScrollView::jumpToBottomRight() { jumpToPercentBothDirection(Vec2(100.f, 100.f)); }

namespace {
float verticalFor(float percent, float minY) { return minY * (1.f - clampf(percent, 0.f, 100.f) / 100.f); }
float horizontalFor(float percent, float minX) { return minX * clampf(percent, 0.f, 100.f) / 100.f; }
}  // namespace

void ScrollView::jumpToPercentVertical(float percent) {
    stopAutoScroll();
    Vec2 p = getInnerContainerPosition();
    p.y = verticalFor(percent, getMinInnerPosition().y);
    setInnerContainerPosition(p);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    stopAutoScroll();
    Vec2 p = getInnerContainerPosition();
    p.x = horizontalFor(percent, getMinInnerPosition().x);
    setInnerContainerPosition(p);
}

void ScrollView::jumpToPercentBothDirection(const Vec2& percent) {
    stopAutoScroll();
    Vec2 lo = getMinInnerPosition();
    setInnerContainerPosition(Vec2(horizontalFor(percent.x, lo.x), verticalFor(percent.y, lo.y)));
}

void ScrollView::scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0.f, time, attenuated); }
void ScrollView::scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100.f, time, attenuated); }
void ScrollView::scrollToLeft(float time, bool attenuated) { scrollToPercentHorizontal(0.f, time, attenuated); }
void ScrollView::scrollToRight(float time, bool attenuated) { scrollToPercentHorizontal(100.f, time, attenuated); }

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    Vec2 p = getInnerContainerPosition();
    p.y = verticalFor(percent, getMinInnerPosition().y);
    startAutoScroll(p, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    Vec2 p = getInnerContainerPosition();
    p.x = horizontalFor(percent, getMinInnerPosition().x);
    startAutoScroll(p, time, attenuated);
}

void ScrollView::scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated) {
    Vec2 lo = getMinInnerPosition();
    startAutoScroll(Vec2(horizontalFor(percent.x, lo.x), verticalFor(percent.y, lo.y)), time, attenuated);
}

float ScrollView::getScrolledPercentVertical() const {
    float minY = getMinInnerPosition().y;
    return minY == 0.f ? 0.f : (1.f - getInnerContainerPosition().y / minY) * 100.f;
}

float ScrollView::getScrolledPercentHorizontal() const {
    float minX = getMinInnerPosition().x;
    return minX == 0.f ? 0.f : getInnerContainerPosition().x / minX * 100.f;
}

void ScrollView::startAutoScroll(const Vec2& target, float time, bool attenuated) {
    detail::RefGuard guard(this);
    if (!(time > 0.f)) {
        stopAutoScroll();
        setInnerContainerPosition(target);
        dispatchScrollEvent(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
        return;
    }
    _autoScrolling = true;
    _autoStart = getInnerContainerPosition();
    _autoTarget = target;
    _autoTime = time;
    _autoElapsed = 0.f;
    _autoAttenuated = attenuated;
    if (!isScheduled(kAutoScrollKey)) schedule([this](float dt) { autoScrollStep(dt); }, 0.f, kAutoScrollKey);
}

void ScrollView::stopAutoScroll() {
    _autoScrolling = false;
    if (isScheduled(kAutoScrollKey)) unschedule(kAutoScrollKey);
}

void ScrollView::autoScrollStep(float dt) {
    if (!_autoScrolling) {
        unschedule(kAutoScrollKey);
        return;
    }
    detail::RefGuard guard(this);
    _autoElapsed += dt;
    // Frame times add up with rounding: a step within a hair of the end is the end.
    bool done = _autoElapsed >= _autoTime - 1e-4f;
    float t = done ? 1.f : _autoElapsed / _autoTime;
    float f = _autoAttenuated ? 1.f - std::pow(1.f - t, 3.f) : t;
    Vec2 position = done ? _autoTarget : _autoStart + (_autoTarget - _autoStart) * f;
    setInnerContainerPosition(position);
    dispatchScrollEvent(EventType::SCROLLING);
    if (done && _autoScrolling) {
        stopAutoScroll();
        dispatchScrollEvent(EventType::AUTOSCROLL_ENDED);
        onAutoScrollEnded();
    }
}

void ScrollView::dispatchScrollEvent(EventType type) {
    if (!_scrollCallback) return;
    detail::RefGuard guard(this);
    ccScrollViewCallback callback = _scrollCallback;
    callback(this, type);
}

// --- Drag -------------------------------------------------------------------------------------

void ScrollView::setScrollBarPositionFromCorner(const Vec2& position) {
    _verticalBarCorner = position;
    _horizontalBarCorner = position;
}

void ScrollView::handlePressLogic(Touch* touch, Widget* fromChild) {
    if (_dragTouch) {
        if (_dragTouch == touch) return;
        // The finger we followed is gone without telling us (its claim went elsewhere).
        if (_dragTouch->getReferenceCount() > 1) return;
        endDrag();
    }
    stopAutoScroll();
    touch->retain();
    _dragTouch = touch;
    _dragSender = fromChild;
    _dragMoving = false;
    _dragStartPoint = touch->getLocation();
    _dragStartInner = getInnerContainerPosition();
    _dragStartTime = clock::monotonicSeconds();
    _samples.clear();
    _samples.push_back({_dragStartTime, _dragStartPoint});
}

Vec2 ScrollView::dragTarget(const Vec2& point) const {
    Vec2 d = point - _dragStartPoint;
    Vec2 raw = _dragStartInner + Vec2(scrollsHorizontally() ? d.x : 0.f, scrollsVertically() ? d.y : 0.f);
    Vec2 inRange = clampToRange(raw);
    if (!_bounceEnabled) return inRange;
    // Past an end the container follows at half the finger's speed, at most half a view.
    Vec2 over = (raw - inRange) * 0.5f;
    over.x = clampf(over.x, -_contentSize.width * 0.5f, _contentSize.width * 0.5f);
    over.y = clampf(over.y, -_contentSize.height * 0.5f, _contentSize.height * 0.5f);
    return inRange + over;
}

void ScrollView::handleMoveLogic(Touch* touch) {
    if (touch != _dragTouch || _direction == Direction::NONE) return;
    detail::RefGuard guard(this);
    const Vec2 point = touch->getLocation();
    if (!_dragMoving) {
        float threshold = _dragSender ? kChildDragThreshold : 0.f;
        if (point.distance(_dragStartPoint) <= threshold) return;
        _dragMoving = true;
        if (Widget* sender = _dragSender.get()) {
            sender->yieldTouchToParent();
            // Follow the finger from here, without a jump by the threshold.
            _dragStartPoint = point;
            _dragStartInner = getInnerContainerPosition();
        }
        dispatchScrollEvent(EventType::SCROLLING_BEGAN);
        if (touch != _dragTouch) return;
    }
    double now = clock::monotonicSeconds();
    _samples.push_back({now, point});
    while (_samples.size() > 2 && now - _samples.front().time > kSampleWindow) _samples.pop_front();
    setInnerContainerPosition(dragTarget(point));
    dispatchScrollEvent(EventType::SCROLLING);
}

void ScrollView::endDrag() {
    ENGINE_SAFE_RELEASE_NULL(_dragTouch);
    _dragSender = nullptr;
    _dragMoving = false;
    _samples.clear();
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    if (touch != _dragTouch) return;
    detail::RefGuard guard(this);
    // Release speed from the moves of the last moment (none when the finger rested).
    Vec2 velocity;
    double now = clock::monotonicSeconds();
    if (_dragMoving && _samples.size() >= 2 && now - _samples.back().time <= kSampleWindow) {
        const Sample& first = _samples.front();
        const Sample& last = _samples.back();
        double dt = last.time - first.time;
        if (dt > 1e-4) velocity = (last.point - first.point) / static_cast<float>(dt);
    }
    if (!scrollsHorizontally()) velocity.x = 0.f;
    if (!scrollsVertically()) velocity.y = 0.f;
    bool moved = _dragMoving;
    endDrag();
    if (moved) dispatchScrollEvent(EventType::SCROLLING_ENDED);

    Vec2 position = getInnerContainerPosition();
    Vec2 inRange = clampToRange(position);
    if (inRange != position) {
        startAutoScroll(inRange, kBounceBackSeconds, true);
    } else if (_inertiaEnabled && velocity.length() >= kInertiaMinSpeed) {
        Vec2 target = clampToRange(position + velocity * kInertiaDistanceFactor);
        if (target != position) startAutoScroll(target, kInertiaSeconds, true);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    bool claimed = Layout::onTouchBegan(touch, event);
    if (claimed && _pressedTouch == touch) handlePressLogic(touch, nullptr);
    return claimed;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (!_touchEnabled || !_enabled || _direction == Direction::NONE || !isVisibleInTree()) {
        Layout::interceptTouchEvent(event, sender, touch);
        return;
    }
    switch (event) {
        case TouchEventType::BEGAN: handlePressLogic(touch, sender); break;
        case TouchEventType::MOVED: handleMoveLogic(touch); break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: handleReleaseLogic(touch); break;
    }
}

void ScrollView::setTouchEnabled(bool enabled) {
    // Switched off in the middle of a drag: the drag ends where it is, settling as on release.
    if (!enabled && _dragTouch) handleReleaseLogic(_dragTouch);
    Layout::setTouchEnabled(enabled);
}

void ScrollView::onExit() {
    endDrag();
    Layout::onExit();
}

// --- Drawing ----------------------------------------------------------------------------------

void ScrollView::visit(RenderContext& context) {
    Layout::visit(context);
    if (!_visible || !_scrollBarEnabled) return;
    if (_scrollBarAutoHide && !_dragMoving && !_autoScrolling) return;
    const Size& inner = _inner->getContentSize();
    bool vertical = scrollsVertically() && inner.height > _contentSize.height;
    bool horizontal = scrollsHorizontally() && inner.width > _contentSize.width;
    if (!vertical && !horizontal) return;

    context.enterNode(*this);
    cairo_t* cr = context.getCairo();
    double alpha = _scrollBarOpacity / 255.0 * context.getOpacity() / 255.0;
    auto bar = [&](double x, double y, double w, double h) {
        double r = std::min(w, h) / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
        cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
    };
    cairo_save(cr);
    cairo_set_source_rgba(cr, _scrollBarColor.r / 255.0, _scrollBarColor.g / 255.0, _scrollBarColor.b / 255.0, alpha);
    const float w = _scrollBarWidth;
    if (vertical) {
        float track = _contentSize.height - 2 * _verticalBarCorner.y;
        float length = std::max(2 * w, track * _contentSize.height / inner.height);
        float done = clampf(getScrolledPercentVertical(), 0.f, 100.f) / 100.f;
        float top = _contentSize.height - _verticalBarCorner.y - done * (track - length);
        bar(_contentSize.width - _verticalBarCorner.x - w / 2, top - length, w, length);
    }
    if (horizontal) {
        float track = _contentSize.width - 2 * _horizontalBarCorner.x;
        float length = std::max(2 * w, track * _contentSize.width / inner.width);
        float done = clampf(getScrolledPercentHorizontal(), 0.f, 100.f) / 100.f;
        bar(_horizontalBarCorner.x + done * (track - length), _horizontalBarCorner.y - w / 2, length, w);
    }
    cairo_fill(cr);
    cairo_restore(cr);
    context.exitNode(*this);
}

std::string ScrollView::getDescription() const { return "<ScrollView | tag = " + std::to_string(_tag) + ">"; }

}  // namespace engine::ui
