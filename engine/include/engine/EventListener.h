#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"

namespace engine {

class Node;

/// Base of every listener. A listener is registered once with an event dispatcher, either on a
/// node (scene-graph priority) or with a fixed priority, and is retained while registered.
class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, TOUCH_ALL_AT_ONCE, ACCELERATION, CUSTOM };

    Type getType() const { return _type; }

    /// A disabled listener stays registered and gets nothing until enabled again.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// Paused by the dispatcher while its node is out of the running scene.
    bool isPaused() const { return _paused; }
    bool isRegistered() const { return _registered; }

    /// The node it was registered with; null for fixed priority or when not registered.
    Node* getAssociatedNode() const { return _node; }
    /// 0 for scene-graph listeners.
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;

    Type _type;
    bool _enabled = true;
    bool _paused = false;
    bool _registered = false;
    Node* _node = nullptr;
    WeakRef<Node> _nodeRef;  // a node destroyed while registered drops the listener
    int _fixedPriority = 0;
    uint64_t _registrationOrder = 0;
};

}  // namespace engine
