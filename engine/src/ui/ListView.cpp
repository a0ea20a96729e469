/*
 * Stacks widgets in a row or column inside a scroll view's inner container. The _items list holds
 * the order and the container holds the same widgets as children; changes go through both and end
 * in doLayout, which resizes the container, places the items and clamps the scroll position.
 * Jumping and scrolling to an item share one position calculation. Touches are passed to the
 * scroll view first and then reported as selection events.
 */
#include "engine/ui/ListView.h"

#include <cmath>
#include <limits>

#include "ui/UiDetail.h"

namespace engine::ui {

namespace {
// The absolute scale makes a mirrored item, with a negative scale, take up as much room as a plain
// one.
Size scaledSize(const Node* node) {
    const Size& s = node->getContentSize();
    return Size(s.width * std::fabs(node->getScaleX()), s.height * std::fabs(node->getScaleY()));
}
}  // namespace

ListView::ListView() = default;

bool ListView::init() {
    if (!ScrollView::init()) return false;
    setDirection(Direction::VERTICAL);
    return true;
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, static_cast<long>(_items.size())); }

void ListView::insertCustomItem(Widget* item, long index) {
    if (!item || item->getParent()) return;
    // A negative index inserts at the front, and one past the end appends.
    std::size_t at = index < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(index), _items.size());
    _items.insert(at, item);
    _inner->addChild(item);
    // Must follow addChild, because the layout drops items whose parent is not the inner
    // container.
    doLayout();
}

void ListView::removeItem(long index) {
    Widget* item = getItem(index);
    if (!item) return;
    // The list and the container may hold the last references, and item is still used between the
    // two removals.
    detail::RefGuard guard(item);
    _items.erase(static_cast<std::size_t>(index));
    if (item->getParent() == _inner) _inner->removeChild(item, true);
    // With three items and index 2 selected, a removal leaves two, so 2 is out of range and the
    // selection is cleared.
    if (_selectedIndex >= static_cast<long>(_items.size())) _selectedIndex = -1;
    doLayout();
}

// On an empty list this asks for index -1, which getItem answers with null, so nothing happens.
void ListView::removeLastItem() { removeItem(static_cast<long>(_items.size()) - 1); }

void ListView::removeAllItems() {
    _items.clear();
    _selectedIndex = -1;
    ScrollView::removeAllChildrenWithCleanup(true);
    doLayout();
}

Widget* ListView::getItem(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= _items.size()) return nullptr;
    return _items.at(static_cast<std::size_t>(index));
}

long ListView::getIndex(Widget* item) const { return _items.getIndex(item); }

void ListView::setGravity(Gravity gravity) {
    _gravity = gravity;
    doLayout();
}

void ListView::setItemsMargin(float margin) {
    _itemsMargin = margin;
    doLayout();
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    doLayout();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    doLayout();
}

void ListView::doLayout() {
    // The flag stops recursion: resizing or moving the container below can lead back here through
    // size changes.
    if (_layingOut || !_inner) return;
    _layingOut = true;
    // Items taken out of the container behind the list's back are no longer items.
    for (std::size_t i = _items.size(); i-- > 0;)
        if (_items.at(i)->getParent() != _inner) _items.erase(i);

    const bool horizontal = _direction == Direction::HORIZONTAL;
    float total = 0.f;
    for (Widget* item : _items) total += horizontal ? scaledSize(item).width : scaledSize(item).height;
    // Margins lie only between items: three items of 50 with a margin of 10 need 170. The
    // container then gets at least the size of the view.
    if (_items.size() > 1) total += _itemsMargin * static_cast<float>(_items.size() - 1);
    Size wanted = horizontal ? Size(std::max(total, _contentSize.width), _contentSize.height)
                             : Size(_contentSize.width, std::max(total, _contentSize.height));
    if (wanted != getInnerContainerSize()) setInnerContainerSize(wanted);
    const Size inner = getInnerContainerSize();

    // The y axis points up, so a column starts at the top and counts down. In a height of 200,
    // with items of 50 and a margin of 10, the first item's bottom is at 150 and the second's at
    // 90.
    float cursor = horizontal ? 0.f : inner.height;
    for (Widget* item : _items) {
        const Size s = scaledSize(item);
        const Vec2 a = item->getAnchorPoint();
        Vec2 position;
        if (horizontal) {
            position.x = cursor + a.x * s.width;
            cursor += s.width + _itemsMargin;
            switch (_gravity) {
                // Positions refer to the anchor, so its share of the size is put back: in a height
                // of 100, an item of 40 anchored at 0.5 gets y = 80 and its top edge touches 100.
                case Gravity::TOP: position.y = inner.height - (1.f - a.y) * s.height; break;
                case Gravity::BOTTOM: position.y = a.y * s.height; break;
                default: position.y = inner.height * 0.5f - (0.5f - a.y) * s.height; break;
            }
        } else {
            cursor -= s.height;
            position.y = cursor + a.y * s.height;
            cursor -= _itemsMargin;
            switch (_gravity) {
                case Gravity::LEFT: position.x = a.x * s.width; break;
                case Gravity::RIGHT: position.x = inner.width - (1.f - a.x) * s.width; break;
                default: position.x = inner.width * 0.5f - (0.5f - a.x) * s.width; break;
            }
        }
        item->setPosition(position);
    }
    // The container may have shrunk, leaving the old scroll position out of range.
    setInnerContainerPosition(clampToRange(getInnerContainerPosition()));
    _layingOut = false;
}

// Finds where the container must sit so that a point of the item meets a point of the view. For an
// item centre at y 250 and the middle of a view 100 high, that is 50 - 250 = -200, then clamped. A
// direction that does not scroll keeps its value, as does everything when the index is invalid.
Vec2 ListView::innerPositionFor(long itemIndex, const Vec2& ratio, const Vec2& itemAnchor) const {
    Vec2 position = getInnerContainerPosition();
    Widget* item = getItem(itemIndex);
    if (!item) return position;
    const Size s = scaledSize(item);
    const Vec2 a = item->getAnchorPoint();
    Vec2 point(item->getPositionX() - a.x * s.width + itemAnchor.x * s.width,
               item->getPositionY() - a.y * s.height + itemAnchor.y * s.height);
    if (scrollsHorizontally()) position.x = ratio.x * _contentSize.width - point.x;
    if (scrollsVertically()) position.y = ratio.y * _contentSize.height - point.y;
    return clampToRange(position);
}

void ListView::jumpToItem(long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint) {
    if (!getItem(itemIndex)) return;
    // A scroll still running would otherwise carry the container away from the new place.
    stopAutoScroll();
    setInnerContainerPosition(innerPositionFor(itemIndex, positionRatioInView, itemAnchorPoint));
}

void ListView::scrollToItem(long itemIndex, const Vec2& positionRatioInView, const Vec2& itemAnchorPoint, float time) {
    if (!getItem(itemIndex)) return;
    startAutoScroll(innerPositionFor(itemIndex, positionRatioInView, itemAnchorPoint), time, true);
}

Widget* ListView::getCenterItemInCurrentView() const {
    // Turns the middle of the view into container coordinates: a view 100 high with the container
    // at -200 gives 50 + 200 = 250.
    Vec2 centre = Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f) - getInnerContainerPosition();
    Widget* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Widget* item : _items) {
        const Size s = scaledSize(item);
        const Vec2 a = item->getAnchorPoint();
        Vec2 middle(item->getPositionX() + (0.5f - a.x) * s.width, item->getPositionY() + (0.5f - a.y) * s.height);
        float d = middle.distance(centre);
        // On equal distance the earlier item wins, and an empty list returns null.
        if (d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    }
    return best;
}

void ListView::dispatchListEvent(EventType type) {
    if (!_listCallback) return;
    detail::RefGuard guard(this);
    // A copy, so that the handler can replace the list's callback while it runs.
    ccListViewCallback callback = _listCallback;
    callback(this, type);
}

void ListView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    detail::RefGuard guard(this);
    // Read before the base call, which can end the drag and reset the flag.
    bool wasMoving = _dragMoving;
    ScrollView::interceptTouchEvent(event, sender, touch);
    if (event == TouchEventType::BEGAN) {
        // The item is the ancestor of the sender that sits in the inner container.
        Node* node = sender;
        while (node && node->getParent() != _inner) node = node->getParent();
        // A sender outside the inner container walks up to null and gives -1, so no selection
        // starts.
        long index = node ? getIndex(dynamic_cast<Widget*>(node)) : -1;
        if (index >= 0) {
            _selectedIndex = index;
            dispatchListEvent(EventType::ON_SELECTED_ITEM_START);
        }
    } else if (event == TouchEventType::ENDED && !wasMoving && _selectedIndex >= 0) {
        dispatchListEvent(EventType::ON_SELECTED_ITEM_END);
    }
}

void ListView::removeChild(Node* child, bool cleanup) {
    long index = _items.getIndex(dynamic_cast<Widget*>(child));
    if (index >= 0) {
        // An item must leave _items along with the container, and removeItem also lays out the
        // rest.
        removeItem(index);
        return;
    }
    ScrollView::removeChild(child, cleanup);
}

void ListView::removeAllChildrenWithCleanup(bool cleanup) {
    _items.clear();
    _selectedIndex = -1;
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    doLayout();
}

std::string ListView::getDescription() const {
    return "<ListView | tag = " + std::to_string(_tag) + ", items = " + std::to_string(_items.size()) + ">";
}

}  // namespace engine::ui
