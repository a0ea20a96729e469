#pragma once

#include "engine/Event.h"

namespace engine {

/// One accelerometer sample in units of gravity; timestamp in seconds.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc = {}) : Event(Type::ACCELERATION), _acc(acc) {}
    const Acceleration& getAcceleration() const { return _acc; }
    void setAcceleration(const Acceleration& acc) { _acc = acc; }

private:
    Acceleration _acc;
};

}  // namespace engine
