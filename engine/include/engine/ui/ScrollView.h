#pragma once

#include <deque>
#include <functional>

#include "engine/ui/Layout.h"

namespace engine::ui {

/// A view onto a larger inner container that the user drags along the scroll direction(s).
/// Children added to the scroll view go into the inner container (`getInnerContainer`), whose
/// lower-left corner moves between (view - inner) and (0, 0) on each scrolling axis; the inner
/// container is at least as large as the view, and starts (and returns, whenever its size
/// changes) with its top-left corner at the view's top-left corner. Children are clipped to
/// the view and take touches only inside it.
///
/// Dragging: touch is on; a drag that starts on the view, or on a widget inside it (once it
/// has moved more than a few points, the widget's touch then ends as CANCELED), moves the inner
/// container with the finger. With bounce on, it can be pulled past an end and springs back on
/// release; with inertia on, a quick release keeps it gliding. Gliding, springing back and the
/// timed `scrollTo...` calls run on the frame clock (they stop while the director is paused).
/// The `jumpTo...` calls move at once. Main thread only.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    enum class EventType {
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        SCROLLING,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
        CONTAINER_MOVED,
        SCROLLING_BEGAN,
        SCROLLING_ENDED,
        AUTOSCROLL_ENDED
    };
    using ccScrollViewCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(ScrollView)
    bool init() override;

    virtual void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }

    Layout* getInnerContainer() const { return _inner; }
    /// Sets the inner size (at least the view's size) and puts its top-left at the view's.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    /// Moves the inner container's lower-left corner (not limited to the scroll range).
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    // --- Children go into the inner container ----------------------------------------------
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // --- Behaviour ----------------------------------------------------------------------------
    void setBounceEnabled(bool enabled) { _bounceEnabled = enabled; }
    bool isBounceEnabled() const { return _bounceEnabled; }
    void setInertiaScrollEnabled(bool enabled) { _inertiaEnabled = enabled; }
    bool isInertiaScrollEnabled() const { return _inertiaEnabled; }

    // --- Scroll bars --------------------------------------------------------------------------
    void setScrollBarEnabled(bool enabled) { _scrollBarEnabled = enabled; }
    bool isScrollBarEnabled() const { return _scrollBarEnabled; }
    /// Both bars' distance from the view's corner: the vertical bar is `x` from the right edge
    /// and starts `y` above the bottom; the horizontal bar is `y` above the bottom edge and
    /// starts `x` from the left.
    void setScrollBarPositionFromCorner(const Vec2& position);
    void setScrollBarPositionFromCornerForVertical(const Vec2& position) { _verticalBarCorner = position; }
    void setScrollBarPositionFromCornerForHorizontal(const Vec2& position) { _horizontalBarCorner = position; }
    /// The vertical bar's position (the combined setter sets both bars).
    Vec2 getScrollBarPositionFromCorner() const { return _verticalBarCorner; }
    const Vec2& getScrollBarPositionFromCornerForVertical() const { return _verticalBarCorner; }
    const Vec2& getScrollBarPositionFromCornerForHorizontal() const { return _horizontalBarCorner; }
    void setScrollBarWidth(float width) { _scrollBarWidth = width; }
    float getScrollBarWidth() const { return _scrollBarWidth; }
    void setScrollBarColor(const Color3B& color) { _scrollBarColor = color; }
    const Color3B& getScrollBarColor() const { return _scrollBarColor; }
    void setScrollBarOpacity(uint8_t opacity) { _scrollBarOpacity = opacity; }
    uint8_t getScrollBarOpacity() const { return _scrollBarOpacity; }
    /// When on (the default), the bars are drawn only while the view is dragged or gliding.
    void setScrollBarAutoHideEnabled(bool enabled) { _scrollBarAutoHide = enabled; }
    bool isScrollBarAutoHideEnabled() const { return _scrollBarAutoHide; }

    // --- Moving -------------------------------------------------------------------------------
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToTopLeft();
    void jumpToBottomRight();
    /// 0 is the top, 100 the bottom.
    void jumpToPercentVertical(float percent);
    /// 0 is the left end, 100 the right end.
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    /// Timed moves; `attenuated` eases out. A time of 0 or less moves at once.
    void scrollToTop(float time, bool attenuated);
    void scrollToBottom(float time, bool attenuated);
    void scrollToLeft(float time, bool attenuated);
    void scrollToRight(float time, bool attenuated);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    void stopAutoScroll();
    bool isAutoScrolling() const { return _autoScrolling; }
    /// How far the view is scrolled: 0 at the top / left, 100 at the bottom / right.
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;
    /// The lowest and highest inner positions of the scroll range.
    Vec2 getMinInnerPosition() const;
    Vec2 getMaxInnerPosition() const;

    /// Replaces the scroll event callback.
    void addEventListener(ccScrollViewCallback callback) { _scrollCallback = std::move(callback); }

    // --- Touch --------------------------------------------------------------------------------
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    /// True while a finger follows the view (from its began until release).
    bool isDragging() const { return _dragTouch != nullptr; }
    /// Switching touch off in the middle of a drag ends the drag where it is.
    void setTouchEnabled(bool enabled) override;
    void onExit() override;

    using Layout::visit;
    void visit(RenderContext& context) override;
    std::string getDescription() const override;
    ~ScrollView() override;

protected:
    template <class T, class... Args>
    friend T* ::engine::createWithInit(Args&&... args);
    ScrollView();

    void onSizeChanged() override;
    /// A drag starts with this touch (from the view itself or from a widget inside it).
    virtual void handlePressLogic(Touch* touch, Widget* fromChild);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(Touch* touch);
    /// The inner position the finger asks for now (bounce resistance applied).
    Vec2 dragTarget(const Vec2& point) const;
    Vec2 clampToRange(const Vec2& position) const;
    bool scrollsHorizontally() const { return _direction == Direction::HORIZONTAL || _direction == Direction::BOTH; }
    bool scrollsVertically() const { return _direction == Direction::VERTICAL || _direction == Direction::BOTH; }
    /// Glides to `target` in `time` seconds (at once for 0).
    void startAutoScroll(const Vec2& target, float time, bool attenuated);
    void autoScrollStep(float dt);
    /// Called when a timed move reaches its target.
    virtual void onAutoScrollEnded() {}
    void dispatchScrollEvent(EventType type);
    void endDrag();

    Layout* _inner = nullptr;  // a child of the view
    Direction _direction = Direction::VERTICAL;
    bool _bounceEnabled = false;
    bool _inertiaEnabled = true;

    bool _scrollBarEnabled = true;
    bool _scrollBarAutoHide = true;
    Vec2 _verticalBarCorner;
    Vec2 _horizontalBarCorner;
    float _scrollBarWidth = 4.f;
    Color3B _scrollBarColor{52, 65, 87};
    uint8_t _scrollBarOpacity = 100;

    // Drag state
    Touch* _dragTouch = nullptr;  // retained while dragging
    WeakRef<Widget> _dragSender;  // the widget inside the view the drag began on
    bool _dragMoving = false;     // past the threshold
    Vec2 _dragStartPoint;
    Vec2 _dragStartInner;
    double _dragStartTime = 0.0;
    struct Sample {
        double time;
        Vec2 point;
    };
    std::deque<Sample> _samples;

    // Timed move
    bool _autoScrolling = false;
    Vec2 _autoStart;
    Vec2 _autoTarget;
    float _autoTime = 0.f;
    float _autoElapsed = 0.f;
    bool _autoAttenuated = true;

    ccScrollViewCallback _scrollCallback;
};

}  // namespace engine::ui
