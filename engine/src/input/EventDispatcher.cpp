/*
 * Routes touch, custom and acceleration events to registered listeners. Listeners are filed by
 * kind and event name, and those tied to a node also by node. A dispatch collects the matching
 * ones into a snapshot: negative fixed priorities, then nodes from front to back, then positive
 * priorities. It checks each again just before its turn, so handlers may remove listeners or nodes
 * midway. A touch claimed when it begins stays with its listener through moves and end, and a
 * swallowing claim withholds it from listeners further down. Registration holds one reference per
 * listener, given back on removal.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/Director.h"
#include "engine/EventAcceleration.h"
#include "engine/EventCustom.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouch.h"
#include "engine/EventTouch.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"

namespace engine {

namespace {

// Listener lists are keyed by kind, and by name for custom events.
using ListenerKey = std::pair<EventListener::Type, std::string>;

bool containsTouch(const std::vector<Touch*>& touches, const Touch* touch) {
    return std::find(touches.begin(), touches.end(), touch) != touches.end();
}

// Each list entry owns one reference to its touch, which takeTouch or releaseTouches gives back,
// so a duplicate must not get in.
void addTouch(std::vector<Touch*>& touches, Touch* touch) {
    if (containsTouch(touches, touch)) return;
    touch->retain();
    touches.push_back(touch);
}

// True when the touch was in the list.
bool takeTouch(std::vector<Touch*>& touches, Touch* touch) {
    auto it = std::find(touches.begin(), touches.end(), touch);
    if (it == touches.end()) return false;
    touches.erase(it);
    touch->release();
    return true;
}

// Keeps listeners alive while a loop over them may release some.
Vector<EventListener*> hold(const std::vector<EventListener*>& listeners) {
    Vector<EventListener*> held;
    for (EventListener* listener : listeners) held.pushBack(listener);
    return held;
}

void releaseTouches(std::vector<Touch*>& touches) {
    std::vector<Touch*> old;
    old.swap(touches);
    for (Touch* touch : old) touch->release();
}

// Numbers the visible part of the tree in drawing order (children come sorted by z, then
// arrival; a node's negative-z children are drawn before it, the others after it). Only nodes
// in `wanted` are recorded.
void numberInDrawingOrder(const Node* node, const std::unordered_set<const Node*>& wanted,
                          std::unordered_map<const Node*, int>& order, int& counter) {
    // A hidden node hides its whole subtree, so listeners in it get no number and collect leaves
    // them out.
    if (!node->isVisible()) return;
    const auto& children = node->getChildren();
    const std::size_t count = children.size();
    std::size_t i = 0;
    for (; i < count && children.at(i)->getLocalZOrder() < 0; ++i) {
        numberInDrawingOrder(children.at(i), wanted, order, counter);
    }
    // A parent with one child at z -1 and one at z 0 gives that first child 0, itself 1 and the
    // other child 2. The counter also moves for nodes that are not wanted, which leaves gaps but
    // keeps the order.
    if (wanted.count(node)) order[node] = counter;
    ++counter;
    for (; i < count; ++i) numberInDrawingOrder(children.at(i), wanted, order, counter);
}

}  // namespace

// A registered listener sits in byKey, which holds its one reference, and, if it has a node, also
// in byNode, which holds none. registerListener and unregisterListener must keep the two maps and
// `count` in step.
struct EventDispatcher::Impl {
    std::map<ListenerKey, std::vector<EventListener*>> byKey;  // one reference per listener
    // Keyed by address without holding the node; the weak reference in each listener tells whether
    // that node still exists.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode;
    uint64_t nextRegistration = 1;
    std::size_t count = 0;
    TouchTakenObserver touchTaken;

    // The listeners one dispatch offers the event to, held for the whole dispatch so that
    // handlers may remove them or their nodes.
    struct Snapshot {
        Vector<EventListener*> listeners;
        Vector<Node*> nodes;          // holds the nodes alive
        // Kept apart from the listener's `_node`, which is cleared when a handler removes the
        // listener.
        std::vector<Node*> nodeOf;    // the node of each listener, or null
    };

    // Custom listeners get one list per event name, the others one per kind. unregisterListener
    // works the key out again, so an event name must not change during registration, or the entry
    // would not be found.
    static ListenerKey keyOf(const EventListener* listener) {
        if (listener->getType() == EventListener::Type::CUSTOM) {
            return {listener->getType(), static_cast<const EventListenerCustom*>(listener)->getEventName()};
        }
        return {listener->getType(), std::string()};
    }

    // Whether the listener may be called now.
    static bool isLive(const EventListener* listener, Node* node) {
        // Asked right before a listener's turn, because an earlier handler may have removed,
        // disabled or paused it or hidden its node. During a dispatch `node` comes from the
        // snapshot, which keeps it alive.
        if (!listener->_registered || !listener->_enabled || listener->_paused) return false;
        if (!node) return true;
        return node->isRunning() && node->isVisibleInTree();
    }

    void registerListener(EventListener* listener, Node* node, int fixedPriority) {
        listener->retain();
        listener->_registered = true;
        listener->_node = node;
        listener->_nodeRef = WeakRef<Node>(node);
        listener->_fixedPriority = fixedPriority;
        listener->_registrationOrder = nextRegistration++;
        // On a node that is not running yet the listener starts paused, until
        // resumeEventListenersForTarget clears the flag.
        listener->_paused = node ? !node->isRunning() : false;
        byKey[keyOf(listener)].push_back(listener);
        if (node) byNode[node].push_back(listener);
        ++count;
    }

    void unregisterListener(EventListener* listener) {
        if (!listener->_registered) return;
        // The cleared flag makes a repeated call do nothing and tells a dispatch under way to skip
        // this listener, which its snapshot still holds.
        listener->_registered = false;
        auto keyIt = byKey.find(keyOf(listener));
        if (keyIt != byKey.end()) {
            auto& list = keyIt->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            if (list.empty()) byKey.erase(keyIt);
        }
        if (listener->_node) {
            auto nodeIt = byNode.find(listener->_node);
            if (nodeIt != byNode.end()) {
                auto& list = nodeIt->second;
                list.erase(std::remove(list.begin(), list.end(), listener), list.end());
                if (list.empty()) byNode.erase(nodeIt);
            }
        }
        listener->_node = nullptr;
        listener->_nodeRef = WeakRef<Node>();
        if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
            // Claims end with the registration: the touches are given back without an ended or
            // cancelled call.
            releaseTouches(static_cast<EventListenerTouchOneByOne*>(listener)->_claimed);
        } else if (listener->getType() == EventListener::Type::TOUCH_ALL_AT_ONCE) {
            releaseTouches(static_cast<EventListenerTouchAllAtOnce*>(listener)->_tracked);
        }
        --count;
        // This comes last because it may destroy the listener.
        listener->release();
    }

    // Listeners whose node died while they were registered.
    void purgeOrphans(const std::vector<EventListener*>& listeners) {
        // Unregistering edits the registered lists, so callers pass a copy. `_node` serves only as
        // a map key on this path, because the node it points to is gone.
        std::vector<EventListener*> orphans;
        for (EventListener* listener : listeners) {
            if (listener->_node && listener->_nodeRef.expired()) orphans.push_back(listener);
        }
        Vector<EventListener*> held = hold(orphans);
        for (EventListener* listener : held) {
            log("EventDispatcher: dropping a listener whose node was destroyed while registered");
            unregisterListener(listener);
        }
    }

    // The live listeners of the node (stale entries of a dead node at the same address are
    // dropped).
    std::vector<EventListener*> listenersOf(const Node* node) {
        auto it = byNode.find(node);
        if (it == byNode.end()) return {};
        std::vector<EventListener*> copy = it->second;
        purgeOrphans(copy);
        it = byNode.find(node);
        return it == byNode.end() ? std::vector<EventListener*>() : it->second;
    }

    template <class Fn>
    void forTarget(Node* target, bool recursive, Fn&& fn) {
        if (!target) return;
        // The listeners are held because fn may unregister them, which can drop their last
        // reference.
        Vector<EventListener*> held = hold(listenersOf(target));
        for (EventListener* listener : held) fn(listener);
        if (!recursive) return;
        std::vector<Node*> children(target->getChildren().begin(), target->getChildren().end());
        for (Node* child : children) forTarget(child, true, fn);
    }

    // The listeners of the given kinds in dispatch order.
    void collect(const std::vector<ListenerKey>& keys, Snapshot& out) {
        auto gather = [&] {
            std::vector<EventListener*> found;
            for (const auto& key : keys) {
                auto it = byKey.find(key);
                if (it != byKey.end()) found.insert(found.end(), it->second.begin(), it->second.end());
            }
            return found;
        };
        // The purge comes before any use of `_node`, or a new node at a dead one's address would
        // inherit its listeners. The lists are gathered again because the purge changes them.
        purgeOrphans(gather());
        const std::vector<EventListener*> all = gather();

        // Three bands make up the order. Given priorities -5 and 1 and a listener on a node, -5
        // hears the event first and can stop it, then the node's listener, then 1. Priority 0 is
        // refused at registration, so `after` gets only positive values.
        std::vector<EventListener*> before, graph, after;
        for (EventListener* listener : all) {
            if (listener->_node) {
                graph.push_back(listener);
            } else if (listener->_fixedPriority < 0) {
                before.push_back(listener);
            } else {
                after.push_back(listener);
            }
        }
        auto byPriority = [](const EventListener* a, const EventListener* b) {
            if (a->_fixedPriority != b->_fixedPriority) return a->_fixedPriority < b->_fixedPriority;
            return a->_registrationOrder < b->_registrationOrder;
        };
        std::sort(before.begin(), before.end(), byPriority);
        std::sort(after.begin(), after.end(), byPriority);

        if (!graph.empty()) {
            std::unordered_set<const Node*> wanted;
            std::unordered_map<const Node*, int> order;
            for (EventListener* listener : graph) wanted.insert(listener->_node);
            Scene* scene = Director::getInstance()->getRunningScene();
            int counter = 0;
            if (scene) numberInDrawingOrder(scene, wanted, order, counter);
            std::vector<std::pair<int, EventListener*>> placed;
            for (EventListener* listener : graph) {
                auto it = order.find(listener->_node);
                // A node without a number is hidden or outside the running scene, so its listener
                // is left out of this dispatch. With no running scene, that goes for all listeners
                // on nodes.
                if (it != order.end()) placed.emplace_back(it->second, listener);
            }
            std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
                // Numbers 0, 1, 2 are visited as 2, 1, 0, so the node drawn on top is asked first.
                // Listeners on the same node go in registration order.
                if (a.first != b.first) return a.first > b.first;  // drawn later goes first
                return a.second->_registrationOrder < b.second->_registrationOrder;
            });
            graph.clear();
            for (const auto& entry : placed) graph.push_back(entry.second);
        }

        for (auto* part : {&before, &graph, &after}) {
            for (EventListener* listener : *part) {
                out.listeners.pushBack(listener);
                out.nodes.pushBack(listener->_node);
                out.nodeOf.push_back(listener->_node);
            }
        }
    }

    void dispatchTouch(EventTouch* event);
    void deliverTouch(EventTouch* event, const std::vector<Touch*>& touches);
    void forgetTouches(const std::vector<Touch*>& touches);
    void dispatchOther(Event* event);
};

// The touches are held for the whole dispatch, because listeners give up their references along
// the way while handlers still use the raw pointers.
void EventDispatcher::Impl::dispatchTouch(EventTouch* event) {
    const auto code = event->getEventCode();
    const std::vector<Touch*> touches = event->getTouches();
    if (touches.empty()) return;
    Vector<Touch*> heldTouches;
    for (Touch* touch : touches) heldTouches.pushBack(touch);
    deliverTouch(event, touches);
    if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
        // Listeners that were skipped (paused, hidden, stopped) let go of the finished touches too.
        forgetTouches(touches);
    }
}

void EventDispatcher::Impl::forgetTouches(const std::vector<Touch*>& touches) {
    for (auto type : {EventListener::Type::TOUCH_ONE_BY_ONE, EventListener::Type::TOUCH_ALL_AT_ONCE}) {
        auto it = byKey.find({type, std::string()});
        if (it == byKey.end()) continue;
        // The live list can be walked directly: no handler runs here, and dispatchTouch still
        // holds the touches, so a release cannot destroy one.
        for (EventListener* listener : it->second) {
            auto& list = type == EventListener::Type::TOUCH_ONE_BY_ONE
                             ? static_cast<EventListenerTouchOneByOne*>(listener)->_claimed
                             : static_cast<EventListenerTouchAllAtOnce*>(listener)->_tracked;
            for (Touch* touch : touches) takeTouch(list, touch);
        }
    }
}

// Goes listener by listener and takes each through the event's touches. What a listener claimed or
// tracked at began decides which touches it gets in the later phases; the lists that record this
// live in the listeners and so last from one event to the next.
void EventDispatcher::Impl::deliverTouch(EventTouch* event, const std::vector<Touch*>& touches) {
    const auto code = event->getEventCode();

    Snapshot snapshot;
    collect({{EventListener::Type::TOUCH_ONE_BY_ONE, {}}, {EventListener::Type::TOUCH_ALL_AT_ONCE, {}}}, snapshot);

    // Touches not yet withheld by a swallowing claim above.
    std::vector<bool> open(touches.size(), true);
    // If the event has two touches and the front listener claims and swallows the first, `open`
    // becomes false, true and the listeners behind it see only the second.
    for (std::size_t n = 0; n < snapshot.listeners.size(); ++n) {
        EventListener* base = snapshot.listeners.at(n);
        Node* node = snapshot.nodeOf[n];
        if (!isLive(base, node)) continue;

        if (base->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
            auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
            for (std::size_t i = 0; i < touches.size(); ++i) {
                if (!open[i]) continue;
                // Checked for each touch, since the handler for the previous one may have removed
                // or hidden this listener. It ends this listener's turn, not the dispatch.
                if (!isLive(listener, node)) break;
                Touch* touch = touches[i];
                bool claimed = false;
                event->setCurrentTarget(node);
                switch (code) {
                    case EventTouch::EventCode::BEGAN:
                        if (containsTouch(listener->_claimed, touch)) {
                            claimed = true;  // the same touch began twice: keep the claim
                            if (touchTaken) touchTaken(touch, node);
                        } else if (listener->onTouchBegan) {
                            const bool yes = listener->onTouchBegan(touch, event);
                            const bool live = isLive(listener, node);
                            // One that went away in its own began acted on the touch too.
                            if ((yes || !live) && touchTaken) touchTaken(touch, node);
                            // A listener that hid, disabled or detached itself in its own began
                            // holds no claim: the touch goes on to the listeners below.
                            if (yes && live) {
                                addTouch(listener->_claimed, touch);
                                claimed = true;
                            }
                        }
                        break;
                    case EventTouch::EventCode::MOVED:
                        // Only a claim made at began brings the later phases, so a touch that
                        // started elsewhere and moves over this node is not offered.
                        if (containsTouch(listener->_claimed, touch)) {
                            claimed = true;
                            if (listener->onTouchMoved) listener->onTouchMoved(touch, event);
                        }
                        break;
                    case EventTouch::EventCode::ENDED:
                        // The claim is dropped before the handler runs, so a handler that removes
                        // the listener or starts another dispatch finds it already gone.
                        // dispatchTouch keeps the touch itself alive.
                        if (takeTouch(listener->_claimed, touch)) {
                            claimed = true;
                            if (listener->onTouchEnded) listener->onTouchEnded(touch, event);
                        }
                        break;
                    case EventTouch::EventCode::CANCELLED:
                        if (takeTouch(listener->_claimed, touch)) {
                            claimed = true;
                            if (listener->onTouchCancelled) listener->onTouchCancelled(touch, event);
                        }
                        break;
                }
                // A listener gone during its own handler swallows nothing.
                if (claimed && listener->_registered && listener->_swallow) open[i] = false;
                // A stop ends the dispatch for the remaining touches as well as the remaining
                // listeners. For ended and cancelled, forgetTouches still clears what they had
                // claimed.
                if (event->isStopped()) return;
            }
        } else {
            auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
            // This kind gets its touches together in one call and never swallows. `mine` is its
            // share of the event: the open touches at began, and later those of them it has
            // tracked.
            std::vector<Touch*> mine;
            for (std::size_t i = 0; i < touches.size(); ++i) {
                if (!open[i]) continue;
                if (code == EventTouch::EventCode::BEGAN) {
                    addTouch(listener->_tracked, touches[i]);
                    mine.push_back(touches[i]);
                } else if (containsTouch(listener->_tracked, touches[i])) {
                    mine.push_back(touches[i]);
                }
            }
            if (mine.empty()) continue;
            if (code == EventTouch::EventCode::ENDED || code == EventTouch::EventCode::CANCELLED) {
                for (Touch* touch : mine) takeTouch(listener->_tracked, touch);
            }
            event->setCurrentTarget(node);
            if (code == EventTouch::EventCode::BEGAN && touchTaken)
                for (Touch* touch : mine) touchTaken(touch, node);
            switch (code) {
                case EventTouch::EventCode::BEGAN:
                    if (listener->onTouchesBegan) listener->onTouchesBegan(mine, event);
                    break;
                case EventTouch::EventCode::MOVED:
                    if (listener->onTouchesMoved) listener->onTouchesMoved(mine, event);
                    break;
                case EventTouch::EventCode::ENDED:
                    if (listener->onTouchesEnded) listener->onTouchesEnded(mine, event);
                    break;
                case EventTouch::EventCode::CANCELLED:
                    if (listener->onTouchesCancelled) listener->onTouchesCancelled(mine, event);
                    break;
            }
            if (event->isStopped()) return;
        }
    }
}

// Whatever is not custom is handled as acceleration, so touch events must be sent to dispatchTouch
// beforehand, as dispatchEvent does.
void EventDispatcher::Impl::dispatchOther(Event* event) {
    Snapshot snapshot;
    EventCustom* custom = nullptr;
    if (event->getType() == Event::Type::CUSTOM) {
        custom = static_cast<EventCustom*>(event);
        collect({{EventListener::Type::CUSTOM, custom->getEventName()}}, snapshot);
    } else {
        collect({{EventListener::Type::ACCELERATION, {}}}, snapshot);
    }
    for (std::size_t n = 0; n < snapshot.listeners.size(); ++n) {
        EventListener* base = snapshot.listeners.at(n);
        Node* node = snapshot.nodeOf[n];
        if (!isLive(base, node)) continue;
        event->setCurrentTarget(node);
        if (custom) {
            auto* listener = static_cast<EventListenerCustom*>(base);
            if (listener->onCustomEvent) listener->onCustomEvent(custom);
        } else {
            auto* listener = static_cast<EventListenerAcceleration*>(base);
            auto* accel = static_cast<EventAcceleration*>(event);
            // Each listener gets its own copy, so a handler that writes to the sample does not
            // change what the next one receives.
            Acceleration sample = accel->getAcceleration();
            if (listener->onAccelerationEvent) listener->onAccelerationEvent(&sample, event);
        }
        if (event->isStopped()) return;
    }
}

EventDispatcher::EventDispatcher() : _impl(std::make_unique<Impl>()) {}

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log("EventDispatcher: a scene-graph listener needs a listener and a node");
        return;
    }
    // A listener stores one node, one priority and one flag, so it can have only one registration
    // at a time and must be removed before it is added elsewhere.
    if (listener->_registered) {
        log("EventDispatcher: listener is already registered, ignored");
        return;
    }
    _impl->registerListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    if (!listener) return;
    if (fixedPriority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners, ignored");
        return;
    }
    if (listener->_registered) {
        log("EventDispatcher: listener is already registered, ignored");
        return;
    }
    _impl->registerListener(listener, nullptr, fixedPriority);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, std::function<void(EventListenerCustom*, Event*)> callback) {
    // Created without a callback because the wrapper below needs the listener's pointer. It
    // captures that pointer without a reference: the listener owns the wrapper, so a reference in
    // it would keep the listener alive for good.
    EventListenerCustom* listener = EventListenerCustom::create(eventName, nullptr);
    if (!listener) return nullptr;
    listener->onCustomEvent = [listener, callback = std::move(callback)](EventCustom* event) {
        if (callback) callback(listener, event);
    };
    // Priority 1 places it after negative priorities and listeners on nodes. The dispatcher's
    // reference keeps the listener alive until it is removed.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    if (!listener) return nullptr;
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    _impl->unregisterListener(listener);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = _impl->byKey.find({EventListener::Type::CUSTOM, eventName});
    if (it == _impl->byKey.end()) return;
    // A held copy is needed because unregistering removes entries from this vector and erases the
    // key with the last one.
    Vector<EventListener*> held = hold(it->second);
    for (EventListener* listener : held) _impl->unregisterListener(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    _impl->forTarget(target, recursive, [this](EventListener* l) { _impl->unregisterListener(l); });
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    // This marks the listeners present now; one added later takes its flag from whether its node
    // is running.
    _impl->forTarget(target, recursive, [](EventListener* l) { l->_paused = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    // Clearing the flag is not enough for a call: isLive still refuses a listener whose node is
    // hidden or not running.
    _impl->forTarget(target, recursive, [](EventListener* l) { l->_paused = false; });
}

void EventDispatcher::setTouchTakenObserver(TouchTakenObserver observer) {
    _impl->touchTaken = std::move(observer);
}

void EventDispatcher::removeAllEventListeners() {
    // Each pass unregisters the listeners of the first key, which erases that key, so the next
    // pass starts on another one.
    while (!_impl->byKey.empty()) {
        Vector<EventListener*> held = hold(_impl->byKey.begin()->second);
        for (EventListener* listener : held) _impl->unregisterListener(listener);
    }
    _impl->byNode.clear();
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    event->resetForDispatch();
    // The target as it stands after the reset is put back at the end, so the node of the last
    // listener called does not remain on the event.
    Node* outerTarget = event->getCurrentTarget();
    if (event->getType() == Event::Type::TOUCH) {
        _impl->dispatchTouch(static_cast<EventTouch*>(event));
    } else {
        _impl->dispatchOther(event);
    }
    event->setCurrentTarget(outerTarget);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives on the stack, so handlers must not keep a pointer to it after they return.
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

std::vector<EventListener*> EventDispatcher::getListenersForTarget(Node* target) const {
    // Although const, this may unregister listeners left by a dead node at the same address. The
    // returned pointers carry no reference.
    return _impl->listenersOf(target);
}

std::size_t EventDispatcher::getListenerCount() const { return _impl->count; }

}  // namespace engine
