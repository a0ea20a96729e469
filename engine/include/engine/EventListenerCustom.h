#pragma once

#include <functional>
#include <string>

#include "engine/EventCustom.h"
#include "engine/EventListener.h"

namespace engine {

/// Gets custom events of one name.
class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    /// A new autoreleased listener, or null.
    static EventListenerCustom* create(const std::string& eventName, Callback callback);

    const std::string& getEventName() const { return _eventName; }
    Callback onCustomEvent;

    bool init(const std::string& eventName, Callback callback) {
        _eventName = eventName;
        onCustomEvent = std::move(callback);
        return true;
    }

protected:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}

private:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);

    std::string _eventName;
};

}  // namespace engine
