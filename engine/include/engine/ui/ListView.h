#pragma once

#include <functional>

#include "engine/Vector.h"
#include "engine/ui/ScrollView.h"

namespace engine::ui {

/// A scroll view that lines its items up along its direction (vertical by default): from the
/// top down, or from the left, with `itemsMargin` between neighbours and each item placed
/// across the direction by the gravity. The inner container is as long as the items (at
/// least the view). Items are laid out again at once whenever items, margin, gravity,
/// direction or the view's size change; an item that changes its own size later needs
/// `doLayout()`. Items are counted by their scaled content size and placed by their anchor.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };
    enum class EventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };
    using ccListViewCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(ListView)
    bool init() override;

    /// Appends the item (retained by the list and the inner container).
    void pushBackCustomItem(Widget* item);
    /// Inserts the item before position `index` (at the end when past it).
    void insertCustomItem(Widget* item, long index);
    void removeItem(long index);
    void removeLastItem();
    void removeAllItems();
    /// The item at `index`, or null.
    Widget* getItem(long index) const;
    const Vector<Widget*>& getItems() const { return _items; }
    std::size_t getItemCount() const { return _items.size(); }
    /// Position of the item, or -1.
    long getIndex(Widget* item) const;

    void setGravity(Gravity gravity);
    Gravity getGravity() const { return _gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }
    void setDirection(Direction direction) override;

    /// Places the items again.
    void doLayout();
    void refreshView() { doLayout(); }

    /// Moves at once so that the item's point at `itemAnchorPoint` (fractions of its size) lies
    /// at `positionRatioInView` (fractions of the view), as far as the scroll range allows.
    void jumpToItem(long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint);
    /// The same as a timed move.
    void scrollToItem(long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint, float time = 1.f);
    /// The item nearest to the view's centre, or null with no items.
    Widget* getCenterItemInCurrentView() const;
    /// Index of the item a touch last began on (-1 for none).
    long getCurSelectedIndex() const { return _selectedIndex; }

    /// Replaces the item-selection callback: START when a touch begins on an item, END when it
    /// ends there without scrolling.
    void addEventListener(ccListViewCallback callback) { _listCallback = std::move(callback); }
    using ScrollView::addEventListener;

    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* ::engine::createWithInit(Args&&... args);
    ListView();
    void onSizeChanged() override;
    /// Where the inner container must be for the item's point to sit at the view point.
    Vec2 innerPositionFor(long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) const;
    void dispatchListEvent(EventType type);

    Vector<Widget*> _items;
    Gravity _gravity = Gravity::CENTER_VERTICAL;
    float _itemsMargin = 0.f;
    long _selectedIndex = -1;
    bool _layingOut = false;
    ccListViewCallback _listCallback;
};

}  // namespace engine::ui
