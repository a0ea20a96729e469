#pragma once

#include <functional>

#include "engine/EventAcceleration.h"
#include "engine/EventListener.h"

namespace engine {

/// Gets accelerometer samples (see Device::setAccelerometerEnabled).
class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    /// A new autoreleased listener, or null.
    static EventListenerAcceleration* create(Callback callback);

    Callback onAccelerationEvent;

    bool init(Callback callback) {
        onAccelerationEvent = std::move(callback);
        return true;
    }

protected:
    EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}

private:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
};

}  // namespace engine
