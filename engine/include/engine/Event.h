#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

/// Something handed to listeners by the event dispatcher.
class Event : public Ref {
public:
    enum class Type { TOUCH, ACCELERATION, CUSTOM };

    explicit Event(Type type) : _type(type) {}
    Type getType() const { return _type; }

    /// Lower listeners of this dispatch get nothing more (the listener being called finishes).
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }

    /// The node of the listener being called; null for fixed-priority listeners or outside a
    /// dispatch.
    Node* getCurrentTarget() const { return _currentTarget; }

private:
    friend class EventDispatcher;
    void setCurrentTarget(Node* target) { _currentTarget = target; }
    void resetForDispatch() { _stopped = false; }

    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

}  // namespace engine
