#pragma once

#include <vector>

#include "engine/Event.h"

namespace engine {

class Touch;

/// One phase of one or more touches. The touches are the dispatcher's to read during the
/// dispatch; they are the same objects through every phase of a finger.
class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };

    EventTouch() : Event(Type::TOUCH) {}
    explicit EventTouch(EventCode code, std::vector<Touch*> touches = {})
        : Event(Type::TOUCH), _code(code), _touches(std::move(touches)) {}

    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode code) { _code = code; }
    /// The touches of this event, in the order the input gave them.
    const std::vector<Touch*>& getTouches() const { return _touches; }
    /// Not retained: the caller keeps the touches alive for the dispatch.
    void setTouches(std::vector<Touch*> touches) { _touches = std::move(touches); }

private:
    EventCode _code = EventCode::BEGAN;
    std::vector<Touch*> _touches;
};

}  // namespace engine
