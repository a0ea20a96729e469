/*
 * Implements the scene tree: parent and child links, transforms, inherited opacity and colour,
 * life-cycle hooks and the drawing walk. Children are kept in one list that is sorted only when
 * somebody needs the order. Joining a running parent enters the child at once and leaving one
 * exits it; both spread down the subtree. Actions, timers and listeners live in the Director's
 * managers, keyed by the node, and are paused while the node is not running. Hooks may change the
 * tree, so the walks that call them go over copies and check the parent again.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace engine {

namespace {
// Shared by all nodes and only ever raised, so no two insertions or reorderings get the same
// number.
uint64_t gNextArrival = 0;
// Not owned: whoever sets it must keep it alive until it is replaced.
Node::VisitObserver* gVisitObserver = nullptr;

// Sine and cosine of a clockwise angle in degrees, exact at multiples of 90.
void sinCosDegrees(float degrees, double& s, double& c) {
    // fmod keeps the sign, so one turn is added to negatives: -90 becomes 270 and 450 becomes 90.
    // The exact cases matter because the sine of pi in floating point is not quite zero, which
    // would tilt upright nodes slightly.
    double turns = std::fmod(static_cast<double>(degrees), 360.0);
    if (turns < 0) turns += 360.0;
    if (turns == 0.0) {
        s = 0.0, c = 1.0;
    } else if (turns == 90.0) {
        s = 1.0, c = 0.0;
    } else if (turns == 180.0) {
        s = 0.0, c = -1.0;
    } else if (turns == 270.0) {
        s = -1.0, c = 0.0;
    } else {
        double r = turns * std::numbers::pi / 180.0;
        s = std::sin(r);
        c = std::cos(r);
    }
}

// The product is worked out as int, so it cannot overflow, and the division rounds down: 200 by
// 128 gives 25600 / 255 = 100. Scaling by 255 changes nothing, which is why 255 stands for "no
// parent influence" throughout.
uint8_t scaleByte(uint8_t value, uint8_t by) {
    return static_cast<uint8_t>(value * by / 255);
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children that are retained elsewhere outlive this node and must not keep a pointer to it.
    for (Node* child : _children) child->_parent = nullptr;
    ENGINE_SAFE_RELEASE_NULL(_userObject);
    // A node destroyed without clean-up must not leave work behind in the director's parts.
    if (Director* director = Director::getInstanceIfExists()) {
        // Reached only if a Director already exists, so destroying a node late in shutdown does
        // not create a new one. The exit hooks are not run here.
        director->getActionManager()->removeTarget(this);
        director->getScheduler()->removeTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

bool Node::init() {
    return true;
}

// --- Tree -------------------------------------------------------------------------------------

namespace {
// Runs before any field of the child is changed, so a refused child keeps its tag, name and z
// order.
bool canAdopt(const Node* parent, const Node* child) {
    if (!child) {
        log("Node::addChild: child is null");
        return false;
    }
    if (child == parent) {
        log("Node::addChild: a node cannot be its own child");
        return false;
    }
    if (child->getParent()) {
        log("Node::addChild: %s already has a parent", child->getDescription().c_str());
        return false;
    }
    return true;
}
}  // namespace

void Node::addChild(Node* child) {
    if (!canAdopt(this, child)) return;
    insertChild(child, child->_localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!canAdopt(this, child)) return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(this, child)) return;
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(this, child)) return;
    child->_name = name;
    insertChild(child, localZOrder);
}

// The common end of the addChild forms; the child has passed canAdopt. The entry hooks come last
// so that they find the order, parent and displayed colour already set.
void Node::insertChild(Node* child, int z) {
    _children.pushBack(child);
    _reorderDirty = true;
    child->_localZOrder = z;
    child->_orderOfArrival = ++gNextArrival;
    child->setParent(this);
    // A parent that does not cascade passes on the neutral value, so the child shows its own
    // opacity.
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Sorts by z and then by arrival. Arrival numbers are unique, so the unstable std::sort still
// gives one fixed result: (z 1, arrival 5), (z 0, arrival 7), (z 1, arrival 6) becomes arrivals 7,
// 5, 6.
void Node::sortAllChildren() const {
    if (!_reorderDirty) return;
    std::sort(_children.begin(), _children.end(), [](const Node* a, const Node* b) {
        if (a->_localZOrder != b->_localZOrder) return a->_localZOrder < b->_localZOrder;
        return a->_orderOfArrival < b->_orderOfArrival;
    });
    _reorderDirty = false;
}

void Node::childrenChanged() {
    _reorderDirty = true;
}

// Returns the live list, not a copy. Adding, removing or sorting children changes it, so a caller
// that does so while iterating needs its own copy.
const Vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return _children;
}

// Looks at direct children only. With duplicate tags the first in drawing order wins, which is why
// the list is sorted before the search.
Node* Node::getChildByTag(int tag) const {
    sortAllChildren();
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    sortAllChildren();
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

// Gives null when the topmost node is not a Scene, as for a subtree that has not been attached
// yet. A Scene without a parent finds itself.
Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) root = root->_parent;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    long index = _children.getIndex(child);
    if (index < 0) return;
    detachChild(child, index, cleanup);
}

// The child keeps its parent through the exit and clean-up hooks, so they can still reach the
// tree. It is unlinked only afterwards, and only if a hook has not already moved it.
void Node::detachChild(Node* child, long /*index*/, bool cleanup) {
    child->retain();  // alive through its exit and clean-up hooks
    if (_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The hooks may have changed the list, so look the child up again.
    if (child->_parent == this) {
        child->setParent(nullptr);
        _children.eraseObject(child);
        // Undoes what the old parent passed down: opacity 128 under a cascading parent showing 100
        // was displayed as 50, and now goes back to 128.
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::WHITE);
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    if (_children.empty()) return;
    Vector<Node*> old = _children;  // keeps every child alive through the hooks
    // First pass: the hooks run for the children while the others are still attached, so one hook
    // can still find its siblings. Unlinking waits for the second pass.
    for (Node* child : old) {
        if (child->_parent != this) continue;
        if (_running) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
    }
    for (Node* child : old) {
        // A hook may already have removed this child or given it to another parent, which then
        // decides its displayed values.
        if (child->_parent != this) continue;
        child->setParent(nullptr);
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::WHITE);
    }
    // Equal lists mean nothing was added, removed or reordered, so all can go at once. A mere sort
    // inside a hook makes them differ too, which only leads to the slower branch.
    if (_children.raw() == old.raw()) {
        _children.clear();
    } else {
        // The hooks changed the list: children added meanwhile stay.
        for (Node* child : old)
            if (child->_parent == nullptr) _children.eraseObject(child);
    }
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// The new arrival number puts the child after its siblings of equal z, even if the z itself is
// unchanged.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++gNextArrival;
    _reorderDirty = true;
}

// Setting the same z is ignored, so the node keeps its place among equals. With a parent the
// change goes through reorderChild, since the parent's list must be sorted again.
void Node::setLocalZOrder(int z) {
    if (_localZOrder == z) return;
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

void Node::setUserObject(Ref* object) {
    if (object == _userObject) return;
    // The new object is retained before the old one is released, because that release might
    // destroy the last other holder of the new one.
    ENGINE_SAFE_RETAIN(object);
    ENGINE_SAFE_RELEASE(_userObject);
    _userObject = object;
}

// --- Transform --------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
}

// The anchor is a fraction of the content size: (0.5, 0.5) of 200 x 100 gives (100, 50).
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchor = ignore;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
}

void Node::setScale(float scale) {
    _scaleX = scale;
    _scaleY = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}
void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}
void Node::setRotation(float degrees) {
    _rotation = degrees;
}

AffineTransform Node::getNodeToParentTransform() const {
    // Scale, then rotate (clockwise) about the anchor, which sits at the position (or, when the
    // anchor is ignored, the lower-left corner sits at the position).
    double s, c;
    sinCosDegrees(_rotation, s, c);
    Vec2 anchor = getAnchorPointInPoints();
    // Adding the anchor here cancels its subtraction below, so at scale 1 and rotation 0 the
    // translation is just the position.
    Vec2 at = _ignoreAnchor ? _position + anchor : _position;
    AffineTransform t;
    t.a = static_cast<float>(c * _scaleX);
    t.b = static_cast<float>(-s * _scaleX);
    t.c = static_cast<float>(s * _scaleY);
    t.d = static_cast<float>(c * _scaleY);
    // Picks the translation that carries the anchor to `at`. Size 200 x 100, middle anchor,
    // position (300, 200) and 90 degrees give a = 0, b = -1, c = 1, d = 0, so tx = 300 - 50 = 250
    // and ty = 200 + 100 = 300. The anchor (100, 50) then lands on (300, 200).
    t.tx = at.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = at.y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

// Starts with the node's own transform and appends each ancestor's, nearest first; the order
// matters because concatenation does not commute. Nothing is cached, so the cost grows with the
// depth of the node.
AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().invert();
}

// Given in the parent's coordinates and covering this node's content size only; children that
// stick out are not counted.
Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// The same point measured from the anchor instead of the lower-left corner: with size 200 x 100
// and a middle anchor, (120, 50) becomes (20, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// A null touch gives a default Vec2, which cannot be told from a real touch at that point.
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

// --- Appearance -------------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    _visible = visible;
}

// Follows the rule of visit, where a hidden node hides its whole subtree.
bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

// Keeps the node's own value apart from the displayed one, so it is not lost when a parent fades
// and comes back.
void Node::setOpacity(uint8_t opacity) {
    _realOpacity = opacity;
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : 255);
}

void Node::setColor(const Color3B& color) {
    _realColor = color;
    updateDisplayedColor(_parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::WHITE);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (_cascadeOpacity == enabled) return;
    _cascadeOpacity = enabled;
    // Turning the cascade on recomputes this node, which then passes its value down. Turning it
    // off has to reset the children explicitly, because updateDisplayedOpacity no longer reaches
    // them.
    if (enabled) {
        updateDisplayedOpacity(_parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : 255);
    } else {
        for (Node* child : _children) child->updateDisplayedOpacity(255);
    }
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (_cascadeColor == enabled) return;
    _cascadeColor = enabled;
    if (enabled) {
        updateDisplayedColor(_parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::WHITE);
    } else {
        for (Node* child : _children) child->updateDisplayedColor(Color3B::WHITE);
    }
}

// Recursion stops at nodes that do not cascade. With a parent showing 128, a child of 200 shows
// 100, and if that child cascades too, its own child of 255 also shows 100.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = scaleByte(_realOpacity, parentOpacity);
    if (_cascadeOpacity)
        for (Node* child : _children) child->updateDisplayedOpacity(_displayedOpacity);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor = Color3B(scaleByte(_realColor.r, parentColor.r), scaleByte(_realColor.g, parentColor.g),
                              scaleByte(_realColor.b, parentColor.b));
    if (_cascadeColor)
        for (Node* child : _children) child->updateDisplayedColor(_displayedColor);
}

// --- Life cycle -------------------------------------------------------------------------------

void Node::onEnter() {
    // Must be set before resume(), which does nothing for a node that is not running.
    _running = true;
    resume();
    getEventDispatcher()->resumeEventListenersForTarget(this);
    // A child's hook may add or remove siblings: walk a snapshot, skip what left meanwhile.
    Vector<Node*> children = _children;
    // The running test covers a child that a hook removed and added again: insertChild has already
    // entered it, and a second onEnter would be wrong.
    for (Node* child : children)
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    pause();
    getEventDispatcher()->pauseEventListenersForTarget(this);
    // Cleared before the children exit, so a child added by one of their hooks is not entered into
    // a tree that is leaving.
    _running = false;
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->onExit();
}

// Drops the actions, timers and listeners of the whole subtree. Merely exiting only pauses them,
// so a node removed without clean-up can be added again and carry on.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    Vector<Node*> children = _children;
    for (Node* child : children)
        if (child->_parent == this) child->cleanup();
}

// --- Actions ----------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: action is null (%s)", getDescription().c_str());
        return nullptr;
    }
    // Outside a running scene the action is added paused and starts when onEnter resumes the node.
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    getActionManager()->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    getActionManager()->removeActionByTag(tag, this);
}
void Node::stopAllActionsByTag(int tag) {
    getActionManager()->removeAllActionsByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return getActionManager()->getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Timers -----------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The callback holds a bare pointer to the node. It must not outlive it, which the destructor
    // ensures by removing the node from the scheduler.
    getScheduler()->scheduleUpdate(static_cast<Ref*>(this), priority, !_running,
                                   [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // Refused here, since calling an empty std::function later would throw far from the place that
    // scheduled it.
    if (!callback) {
        log("Node::schedule: empty callback for key \"%s\"", key.c_str());
        return;
    }
    getScheduler()->schedule(std::move(callback), static_cast<Ref*>(this), interval, repeat, delay, !_running,
                             key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.f, kRepeatForever, 0.f, key);
}

// A repeat count of 0, where the shorter schedule forms pass kRepeatForever.
void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Scheduler* scheduler = getScheduler();
    scheduler->unschedule(key, this);
    // The update key also stands for the timer made by scheduleUpdate, which the scheduler tracks
    // separately, so both are removed. isScheduled checks the same two places.
    if (key == kUpdateKey) scheduler->unscheduleUpdate(this);
}

void Node::unscheduleAllCallbacks() {
    getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* scheduler = getScheduler();
    if (scheduler->isScheduled(key, this)) return true;
    return key == kUpdateKey && scheduler->isUpdateScheduled(this);
}

// Stops timers and actions of this node alone; its children go on, and so do its event listeners,
// which onExit pauses separately.
void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resume() {
    // A node out of the running scene stays paused until it enters.
    if (!_running) return;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

Scheduler* Node::getScheduler() const {
    return Director::getInstance()->getScheduler();
}
ActionManager* Node::getActionManager() const {
    return Director::getInstance()->getActionManager();
}
EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

// --- Drawing ----------------------------------------------------------------------------------

void Node::draw(RenderContext&) {}

// Draws in z order with the node itself between its children: z values -1, 0 and 2 give the child
// at -1, then this node, then 0 and 2. A hidden node returns before the observer is told, so its
// subtree is not reported either.
void Node::visit(RenderContext& context) {
    if (!_visible) return;
    sortAllChildren();
    // Held in a local so that willVisit and didVisit go to the same observer even if it is
    // replaced during the walk.
    VisitObserver* observer = gVisitObserver;
    if (observer) observer->willVisit(context, *this);
    // Index walk: a draw hook may not change the tree, but a stale size must not crash.
    std::size_t i = 0;
    for (; i < _children.size(); ++i) {
        Node* child = _children.at(i);
        // The list is sorted, so the first child with z of 0 or more ends the part behind the
        // node; `i` stays there for the second loop.
        if (child->_localZOrder >= 0) break;
        child->visit(context);
    }
    draw(context);
    for (; i < _children.size(); ++i) _children.at(i)->visit(context);
    if (observer) observer->didVisit(context, *this);
}

// One observer serves all nodes, and null turns observing off.
void Node::setVisitObserver(VisitObserver* observer) {
    gVisitObserver = observer;
}
Node::VisitObserver* Node::getVisitObserver() {
    return gVisitObserver;
}

std::string Node::getDescription() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "<Node | tag = %d", _tag);
    std::string text = buffer;
    // The name is added outside the fixed buffer, so a long one is not cut. Tag 7 and name hero
    // give "<Node | tag = 7, name = hero>".
    if (!_name.empty()) text += ", name = " + _name;
    return text + ">";
}

}  // namespace engine
