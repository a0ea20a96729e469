#pragma once

#include <functional>
#include <string>

#include "engine/Node.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

namespace engine::ui {

/// Base of the UI controls: a node that can take touches on its content rectangle.
///
/// Touch rules: with touch enabled (off by default for the base and for layouts, on for the
/// controls) the widget claims a touch that begins inside its hit area, i.e. the touch point
/// converted into the widget lies inside its content rectangle (so the area grows with the
/// node's scale), and inside every clipping ancestor. A claim swallows the touch by default,
/// even with no callback set (shields and veils rely on it). A hidden widget (or one with a
/// hidden ancestor), a disabled one (or one under a disabled widget) takes no touches; opacity
/// does not matter.
///
/// The touch callback gets BEGAN (0), MOVED (1), then ENDED (2) when the touch is released
/// inside the hit area, or CANCELED (3) otherwise: released outside, cancelled by the input,
/// taken over by a scrolling ancestor, or the widget hidden or disabled while held. A widget
/// removed from the scene while held gets nothing more. A press that its own BEGAN callback
/// cancels (hiding, disabling or removing the widget) holds no claim and swallows nothing. The
/// click callback follows ENDED. The touch dispatcher ignores the director's pause, so clicks
/// arrive while the director is paused.
/// Callbacks may remove the widget, hide it, or change its touch settings. Main thread only.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    /// Where picture names are looked up: files (through the search paths) or the sprite-frame cache.
    enum class TextureResType { LOCAL = 0, PLIST = 1 };
    enum class BrightStyle { NONE = -1, NORMAL = 0, HIGHLIGHT = 1 };

    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ccWidgetClickCallback = std::function<void(Ref* sender)>;

    ENGINE_CREATE_FUNC(Widget)
    ~Widget() override;
    bool init() override;

    // --- Touch --------------------------------------------------------------------------------
    /// Registers (or removes) the widget's touch listener.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    /// On by default: a claimed touch is withheld from the listeners below.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    /// On by default: touch phases are passed up to the ancestor widgets, so that a scroll view
    /// can take over a drag that starts on one of its items.
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    /// A disabled widget takes no touches; one held when disabled gets CANCELED.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    /// Normal or highlighted look; a dark (not bright) widget draws as disabled.
    void setBright(bool bright);
    bool isBright() const { return _bright; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return _brightStyle; }
    /// The pressed look; a scrolling ancestor switches it off when it takes over a drag.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }

    /// Replaces the touch-phase callback (an empty function removes it).
    void addTouchEventListener(ccWidgetTouchCallback callback) { _touchCallback = std::move(callback); }
    /// Replaces the click callback (an empty function removes it).
    void addClickEventListener(ccWidgetClickCallback callback) { _clickCallback = std::move(callback); }

    /// Whether the world point lies in the widget's hit area (its content rectangle).
    virtual bool hitTest(const Vec2& worldPoint) const;
    /// Whether every clipping ancestor (scroll views) contains the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    /// World points of the current or last touch: where it began, last moved, and ended.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }
    /// True from a claimed began until its ended or cancelled.
    bool isPressed() const { return _pressedTouch != nullptr; }

    /// The listener's handlers, public so that subclasses and tests can drive them.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    /// A touch phase of `sender` (this widget or a descendant) passed up the widget ancestors.
    /// The base passes it on to the parent widget; scroll views take over drags here.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    /// The nearest ancestor that is a widget, or null.
    Widget* getWidgetParent() const;
    /// Called by a scrolling ancestor that takes over the held touch: it will end as CANCELED.
    void yieldTouchToParent();

    // --- Size ---------------------------------------------------------------------------------
    /// When on (the default for controls with pictures), the content size follows the picture;
    /// off keeps the size last set with setContentSize (or the picture's at that moment).
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    /// Keeps the size as the custom size; with the size adapting to the picture the content
    /// size stays the picture's.
    void setContentSize(const Size& size) override;
    /// The size last asked for with setContentSize.
    const Size& getCustomSize() const { return _customSize; }
    /// The natural size of what the widget shows (its picture); zero for the base.
    virtual Size getVirtualRendererSize() const { return Size::ZERO; }
    Size getLayoutSize() const { return getContentSize(); }

    // --- Life cycle ---------------------------------------------------------------------------
    void setVisible(bool visible) override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override;

    /// The widget's touch listener (tests, inspection); null with touch off.
    EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

protected:
    template <class T, class... Args>
    friend T* ::engine::createWithInit(Args&&... args);
    Widget();

    /// Look changes; subclasses redraw accordingly.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    /// The content size changed.
    virtual void onSizeChanged() {}
    /// Sets the content size from the picture's when the size adapts to it.
    void updateContentSizeWithTextureSize(const Size& size);

    /// Fire the callbacks (the widget is kept alive around them).
    void pushDownEvent();
    void moveEvent();
    void releaseUpEvent();
    void cancelUpEvent();
    void propagateTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    /// Ends a held touch as CANCELED (hidden or disabled while held).
    void cancelHeldTouch();
    void dropHeldTouch();
    void updateBrightLook();

    bool _touchEnabled = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    BrightStyle _brightStyle = BrightStyle::NONE;
    bool _ignoreSize = false;
    Size _customSize;

    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    Touch* _pressedTouch = nullptr;  // retained while held
    bool _yielded = false;

    ccWidgetTouchCallback _touchCallback;
    ccWidgetClickCallback _clickCallback;
    EventListenerTouchOneByOne* _touchListener = nullptr;  // retained
};

}  // namespace engine::ui
