#pragma once

#include <string>

#include "engine/Event.h"

namespace engine {

/// An event known by name, with an optional pointer of the sender's choosing (not owned; any
/// value may be carried in it).
class EventCustom : public Event {
public:
    explicit EventCustom(std::string eventName) : Event(Type::CUSTOM), _eventName(std::move(eventName)) {}
    const std::string& getEventName() const { return _eventName; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    std::string _eventName;
    void* _userData = nullptr;
};

}  // namespace engine
