#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace engine {

class Event;
class EventListener;
class EventListenerCustom;
class Node;

/// Hands events to listeners. Listeners registered with a node follow the scene graph: what is
/// drawn on top (higher z, then later added) is offered the event first. Listeners of nodes that
/// are hidden (or have a hidden ancestor), paused or not in the running scene get nothing.
/// Adding or removing listeners inside a handler is safe; the change affects later events only,
/// except that a removed listener gets nothing more.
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
    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    /// Removes the node's listeners (and its descendants' when recursive).
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);
    void removeAllEventListeners();

    /// Dispatches synchronously.
    void dispatchEvent(Event* event);
    /// Dispatches a custom event by name with user data.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    /// Listeners registered for the node (tests, inspection).
    std::vector<EventListener*> getListenersForTarget(Node* target) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
