#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventTouch;
class Node;
class Touch;

/// Hands events to listeners. Listeners registered with a node follow the scene graph: what is
/// drawn on top (higher z, then later added) is offered the event first. Listeners of nodes that
/// are hidden (or have a hidden ancestor), paused or not in the running scene get nothing.
/// Adding or removing listeners inside a handler is safe; the change affects later events only,
/// except that a removed listener gets nothing more.
///
/// Order of one dispatch: fixed priorities below 0 (ascending), then scene-graph listeners in
/// reverse drawing order of the running scene (a node's negative-z children are drawn before
/// it, the others after it; listeners of one node in order of registration), then fixed
/// priorities above 0. Both kinds of touch listener share that one order.
///
/// Touches: a one-by-one listener gets moved/ended/cancelled only for touches it claimed in
/// began; an all-at-once listener gets later phases only of touches whose began it got. A
/// swallowing claim withholds the touch from every listener below, in this and later phases.
/// A listener that is no longer live when its own began returns (removed, disabled, its node
/// hidden or out of the running scene) claims nothing and swallows nothing. A claimed
/// touch whose listener or node goes away is not offered to anyone else.
///
/// The director's pause does not stop dispatch. Main thread only; dispatching from inside a
/// handler is allowed.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    /// Registers the listener (retained) with the node's scene-graph priority.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers a listener outside the scene graph; lower priorities go first, before (negative)
    /// or after (positive) the scene-graph listeners. Priority 0 is not allowed.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    /// A custom-event listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventListenerCustom*, Event*)> callback);
    /// A custom-event listener with fixed priority 1, called with the event.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    /// Unregisters and releases the listener; safe inside any handler, its own included.
    /// A listener that is not registered is ignored.
    void removeEventListener(EventListener* listener);
    /// Removes every listener of the custom event name.
    void removeCustomEventListeners(const std::string& eventName);
    /// Removes the node's listeners (and its descendants' when recursive).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    /// The node's listeners get nothing until resumed (the node left the running scene).
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();

    /// Dispatches synchronously.
    void dispatchEvent(Event* event);
    /// Dispatches a custom event by name with user data.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    /// Told of every listener that takes a touch as it begins: a one-by-one listener whose began
    /// says yes or that went away in that handler (it acted on the touch, though it holds no
    /// claim), an all-at-once listener handed it; `node` is the listener's node (null for a fixed priority). For tools
    /// that check where a finger went (a script's tap that nothing took). One observer at a
    /// time; an empty one stops it.
    using TouchTakenObserver = std::function<void(Touch* touch, Node* node)>;
    void setTouchTakenObserver(TouchTakenObserver observer);

    /// Listeners registered for the node (tests, inspection).
    std::vector<EventListener*> getListenersForTarget(Node* target) const;
    /// Number of registered listeners.
    std::size_t getListenerCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
