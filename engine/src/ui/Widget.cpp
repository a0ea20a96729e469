/*
 * Gives a node touch handling, a pressed or disabled look, and a size that is either set by hand
 * or follows its content. A scene-graph listener feeds the onTouch methods, which hold one finger
 * at a time in _pressedTouch, offer its events to the widget ancestors and then call the widget's
 * own callbacks. Those callbacks may cancel the press or release the widget, so the touch methods
 * hold a guard and compare _pressedTouch again after calling out.
 */
#include "engine/ui/Widget.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Touch.h"
#include "engine/ui/Layout.h"
#include "ui/UiDetail.h"

namespace engine::ui {

using detail::RefGuard;

Widget::Widget() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Widget::~Widget() {
    if (_touchListener) {
        // The director may already be gone at shutdown, and asking for it this way does not create
        // a new one.
        if (Director* director = Director::getInstanceIfExists())
            director->getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
    ENGINE_SAFE_RELEASE_NULL(_pressedTouch);
}

bool Widget::init() { return Node::init(); }

// --- Touch ------------------------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == _touchEnabled) return;
    _touchEnabled = enabled;
    if (enabled) {
        auto* listener = EventListenerTouchOneByOne::create();
        if (!listener) return;
        listener->setSwallowTouches(_swallowTouches);
        // The handlers hold a bare `this`, so the listener must be removed no later than the
        // widget dies; the destructor sees to that.
        listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        listener->retain();
        _touchListener = listener;
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    } else if (_touchListener) {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
        // The claim went with the listener: nothing more arrives for the held touch.
        dropHeldTouch();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    _swallowTouches = swallow;
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // The look changes before the press is cancelled. By then _enabled is false, so the
    // setHighlighted(false) inside cancelHeldTouch() cannot replace the disabled look with the
    // normal one.
    updateBrightLook();
    if (!enabled) cancelHeldTouch();
}

void Widget::setBright(bool bright) {
    _bright = bright;
    updateBrightLook();
}

void Widget::setBrightStyle(BrightStyle style) {
    // Repeating a style does nothing, which is why updateBrightLook() sets _brightStyle to NONE
    // before it asks for a style that must be applied afresh.
    if (_brightStyle == style) return;
    _brightStyle = style;
    switch (style) {
        case BrightStyle::NORMAL: onPressStateChangedToNormal(); break;
        case BrightStyle::HIGHLIGHT: onPressStateChangedToPressed(); break;
        case BrightStyle::NONE: break;
    }
}

void Widget::updateBrightLook() {
    if (_enabled && _bright) {
        _brightStyle = BrightStyle::NONE;
        setBrightStyle(_highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    } else {
        _brightStyle = BrightStyle::NONE;
        onPressStateChangedToDisabled();
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == _highlighted) return;
    _highlighted = highlighted;
    // A disabled or dull widget only records the flag; updateBrightLook() uses it once the widget
    // is enabled and bright again.
    if (_enabled && _bright) setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    AffineTransform toWorld = getNodeToWorldTransform();
    // A widget scaled to 0 on one axis has determinant 0 and no inverse. Written as a negated
    // comparison, the test refuses NaN as well.
    float det = toWorld.a * toWorld.d - toWorld.b * toWorld.c;
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return false;  // squashed to nothing
    // Testing in the widget's own space makes rotation and scale count: at scale 2, a 50 wide
    // widget is hit across 100 world units.
    Vec2 local = toWorld.invert().apply(worldPoint);
    return Rect(Vec2::ZERO, _contentSize).containsPoint(local);
}

// Content scrolled out of a clipping layout must not react, so each clipping ancestor has to
// contain the point, not just the nearest.
bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    for (Node* node = _parent; node; node = node->getParent()) {
        auto* layout = dynamic_cast<Layout*>(node);
        if (layout && layout->isClippingEnabled() && !layout->hitTest(worldPoint)) return false;
    }
    return true;
}

Widget* Widget::getWidgetParent() const {
    for (Node* node = _parent; node; node = node->getParent())
        if (auto* widget = dynamic_cast<Widget*>(node)) return widget;
    return nullptr;
}

namespace {
// Every widget ancestor is enabled (a disabled container disables its controls).
bool ancestorsEnabled(const Widget* widget) {
    for (Widget* w = widget->getWidgetParent(); w; w = w->getWidgetParent())
        if (!w->isEnabled()) return false;
    return true;
}
}  // namespace

bool Widget::onTouchBegan(Touch* touch, Event*) {
    // A held finger that ended while an ancestor was hidden never told us: only we still hold it.
    if (_pressedTouch && _pressedTouch->getReferenceCount() == 1) dropHeldTouch();
    if (_pressedTouch) return false;  // one finger at a time
    if (!isVisibleInTree() || !_enabled || !ancestorsEnabled(this)) return false;
    const Vec2 point = touch->getLocation();
    if (!hitTest(point) || !isClippingParentContainsPoint(point)) return false;
    RefGuard guard(this);
    _touchBeganPosition = _touchMovePosition = _touchEndPosition = point;
    // Retained for as long as it is held; dropHeldTouch() gives the reference back.
    touch->retain();
    _pressedTouch = touch;
    _yielded = false;
    setHighlighted(true);
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    pushDownEvent();
    // A callback that hid, disabled or removed the widget cancelled the press: no claim.
    return _pressedTouch == touch;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touch != _pressedTouch) return;
    RefGuard guard(this);
    _touchMovePosition = touch->getLocation();
    // Sliding off the widget removes the highlight and sliding back restores it, unless the touch
    // was yielded.
    setHighlighted(!_yielded && hitTest(_touchMovePosition));
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::MOVED, this, touch);
    if (touch != _pressedTouch) return;  // cancelled by a handler up the chain
    moveEvent();
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch != _pressedTouch) return;
    RefGuard guard(this);
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::ENDED, this, touch);
    if (touch != _pressedTouch) return;
    // Worked out after the ancestors were told, because one of them may have called
    // yieldTouchToParent() just now.
    bool inside = !_yielded && hitTest(_touchEndPosition) && isClippingParentContainsPoint(_touchEndPosition);
    // Let go before the callbacks run, so that one which hides or disables the widget finds no
    // held touch and sends no second cancel.
    dropHeldTouch();
    setHighlighted(false);
    if (inside)
        releaseUpEvent();
    else
        cancelUpEvent();
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch != _pressedTouch) return;
    RefGuard guard(this);
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    if (touch != _pressedTouch) return;
    dropHeldTouch();
    setHighlighted(false);
    cancelUpEvent();
}

// By default the event just climbs to the next widget ancestor with its sender unchanged; an
// override can act on it or end the climb.
void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

// The finger stays held and its events still reach the ancestors, but the highlight stays off and
// lifting the finger ends in cancelUpEvent(), never in a click.
void Widget::yieldTouchToParent() {
    if (!_pressedTouch) return;
    _yielded = true;
    setHighlighted(false);
}

void Widget::pushDownEvent() {
    RefGuard guard(this);
    if (_touchCallback) _touchCallback(this, TouchEventType::BEGAN);
}

void Widget::moveEvent() {
    RefGuard guard(this);
    if (_touchCallback) _touchCallback(this, TouchEventType::MOVED);
}

void Widget::releaseUpEvent() {
    RefGuard guard(this);
    if (_touchCallback) _touchCallback(this, TouchEventType::ENDED);
    // A touch callback that cleared or replaced the click callback decides for this click too.
    if (_clickCallback) {
        // A copy is called, so the click callback may replace or clear _clickCallback while it
        // runs.
        ccWidgetClickCallback click = _clickCallback;
        click(this);
    }
}

void Widget::cancelUpEvent() {
    RefGuard guard(this);
    if (_touchCallback) _touchCallback(this, TouchEventType::CANCELED);
}

void Widget::dropHeldTouch() {
    if (!_pressedTouch) return;
    Touch* touch = _pressedTouch;
    // Cleared before the release, so the member never points at a touch that the release
    // destroyed.
    _pressedTouch = nullptr;
    touch->release();
}

void Widget::cancelHeldTouch() {
    if (!_pressedTouch) return;
    RefGuard guard(this);
    Touch* touch = _pressedTouch;
    // An ancestor's handler may make the widget drop its own reference, so this extra one keeps
    // the touch alive until propagation returns.
    touch->retain();
    _touchEndPosition = touch->getLocation();
    if (_propagateTouchEvents) propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    touch->release();
    dropHeldTouch();
    setHighlighted(false);
    cancelUpEvent();
}

// --- Size -------------------------------------------------------------------------------------

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (ignore == _ignoreSize) return;
    _ignoreSize = ignore;
    // Turning the flag off brings back the last size stored in _customSize.
    Node::setContentSize(ignore ? getVirtualRendererSize() : _customSize);
    onSizeChanged();
}

void Widget::setContentSize(const Size& size) {
    // Remembered even while content decides the size: setting 80x30 then leaves the widget at its
    // content's size, and ignoreContentAdaptWithSize(false) applies 80x30 later.
    _customSize = size;
    Size next = _ignoreSize ? getVirtualRendererSize() : size;
    if (next == _contentSize) return;
    Node::setContentSize(next);
    onSizeChanged();
}

void Widget::updateContentSizeWithTextureSize(const Size& size) {
    if (_ignoreSize) {
        // While content decides, the texture's size also replaces the remembered custom size.
        _customSize = size;
        Node::setContentSize(size);
    } else {
        Node::setContentSize(_customSize);
    }
    onSizeChanged();
}

// --- Life cycle -------------------------------------------------------------------------------

void Widget::setVisible(bool visible) {
    bool was = _visible;
    Node::setVisible(visible);
    // Only a change from visible to hidden cancels the press, and the callbacks already see the
    // widget hidden.
    if (was && !visible) cancelHeldTouch();
}

void Widget::onEnter() {
    Node::onEnter();
    // Removal with clean-up drops the node's listeners; a widget added again gets its own back.
    if (_touchListener && !_touchListener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
}

void Widget::onExit() {
    // Removed while held: the touch is forgotten, no callback.
    dropHeldTouch();
    _highlighted = false;
    Node::onExit();
}

std::string Widget::getDescription() const { return "<Widget | tag = " + std::to_string(_tag) + ">"; }

}  // namespace engine::ui
