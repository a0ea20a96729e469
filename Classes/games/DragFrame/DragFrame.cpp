/*
 * Building blocks for drag-and-drop games: geometry helpers, a drag that follows one touch, a
 * switch for a touch listener, and a list of drop boxes. A drag runs from begin through hold and
 * move to release, and calls carrying another touch are turned away, so a second finger can't
 * disturb it. The released point can go to DropBoxes::boxAt and then fill, or the node can be sent
 * back with returnToPlace.
 */
#include "games/DragFrame/DragFrame.h"

#include <utility>

#include "Utilities/Global.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Touch.h"

namespace dragframe {

DesignArea designArea() {
    DesignArea area;
    area.visible = engine::Director::getInstance()->getVisibleSize();
    area.logic = Global::getInstance()->getLogicSize();
    // A logic size with a zero or negative side is replaced as a whole, so both sides stay usable.
    if (area.logic.width <= 0 || area.logic.height <= 0) area.logic = engine::Size(1024.f, 640.f);
    area.difference = engine::Size(area.visible.width - area.logic.width, area.visible.height - area.logic.height);
    return area;
}

// Takes the node's position as the middle of the box, so it fits nodes anchored at their centre.
// Without a parent the position already counts as world space.
engine::Rect worldBox(const engine::Node* node) {
    engine::Size size = node->getBoundingBox().size;
    engine::Vec2 centre = node->getPosition();
    if (const engine::Node* parent = node->getParent()) centre = parent->convertToWorldSpace(centre);
    return engine::Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

bool boxContains(const engine::Node* node, const engine::Vec2& worldPoint) {
    return node && worldBox(node).containsPoint(worldPoint);
}

TouchDrag::~TouchDrag() {
    reset();
}

bool TouchDrag::begin(engine::Touch* newTouch) {
    if (touch || !newTouch) return false;
    touch = newTouch;
    // Keeps the touch object alive until reset gives the reference back; the two must stay paired.
    touch->retain();
    item = nullptr;
    return true;
}

bool TouchDrag::owns(const engine::Touch* other) const {
    return other && other == touch;
}

void TouchDrag::hold(engine::Node* node, const engine::Vec2& home) {
    // Held without a reference, so the node has to outlive the drag.
    item = node;
    homePoint = home;
}

bool TouchDrag::move(engine::Touch* other) {
    if (!owns(other)) return false;
    if (item) item->setPosition(item->getPosition() + other->getDelta());
    return true;
}

bool TouchDrag::release(engine::Touch* other, engine::Vec2& point, engine::Node*& heldNode) {
    if (!owns(other)) return false;
    // Point and node are copied out before reset clears them. heldNode is null when the touch
    // never picked anything up.
    point = other->getLocation();
    heldNode = item;
    reset();
    return true;
}

void TouchDrag::reset() {
    if (touch) touch->release();
    touch = nullptr;
    item = nullptr;
}

// The listener pointer doubles as the on/off state, so asking for the current state again does
// nothing and the listener is not added twice.
void TouchSwitch::set(engine::Node* owner, bool on) {
    if (on && !listener) {
        listener = make();
        if (listener) owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    } else if (!on && listener) {
        owner->getEventDispatcher()->removeEventListener(listener);
        listener = nullptr;
    }
}

int DropBoxes::add(engine::Node* boxNode) {
    boxes.push_back(Box{boxNode, false});
    return size() - 1;
}

engine::Node* DropBoxes::node(int index) const {
    return index >= 0 && index < size() ? boxes[static_cast<size_t>(index)].node : nullptr;
}

// Where boxes overlap, the one added first wins. accepts is asked only about unfilled boxes under
// the point, and a refusal lets the search go on; -1 means none fits.
int DropBoxes::boxAt(const engine::Vec2& worldPoint, const Accepts& accepts) const {
    for (int i = 0; i < size(); ++i) {
        const Box& box = boxes[static_cast<size_t>(i)];
        if (box.filled || !boxContains(box.node, worldPoint)) continue;
        if (accepts && !accepts(i)) continue;
        return i;
    }
    return -1;
}

bool DropBoxes::fill(int index) {
    if (index < 0 || index >= size() || boxes[static_cast<size_t>(index)].filled) return false;
    boxes[static_cast<size_t>(index)].filled = true;
    return true;
}

bool DropBoxes::isFilled(int index) const {
    return index >= 0 && index < size() && boxes[static_cast<size_t>(index)].filled;
}

bool DropBoxes::allFilled() const {
    // Without boxes the answer is false, so an empty list never passes for a completed one.
    if (boxes.empty()) return false;
    for (const Box& box : boxes)
        if (!box.filled) return false;
    return true;
}

engine::Action* returnToPlace(engine::Node* node, const engine::Vec2& home, float seconds, std::function<void()> done) {
    engine::MoveTo* glide = engine::MoveTo::create(seconds, home);
    // An empty callback is not wrapped in a CallFunc; the glide then runs alone.
    if (!done) return node->runAction(glide);
    return node->runAction(engine::Sequence::create(glide, engine::CallFunc::create(std::move(done))));
}

}  // namespace dragframe
