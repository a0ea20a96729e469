#pragma once

#include <algorithm>
#include <cmath>

#include "engine/ActionInterval.h"
#include "engine/Ref.h"

namespace engine::detail {

/// Keeps an action alive while it runs code that may stop or release it (call steps).
class KeepAlive {
public:
    explicit KeepAlive(Ref* object) : _object(object) { _object->retain(); }
    ~KeepAlive() { _object->release(); }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    Ref* _object;
};

/// The action if it is an interval action that runs forever, else null.
inline ActionInterval* asForever(FiniteTimeAction* action) {
    auto* interval = dynamic_cast<ActionInterval*>(action);
    return (interval && interval->isForever()) ? interval : nullptr;
}

/// a + (b - a) * t, exact at t = 0 and t = 1.
inline float lerp(float a, float b, float t) {
    return t == 1.f ? b : a + (b - a) * t;
}

/// Rounds and clamps to a byte.
inline uint8_t toByte(float value) {
    if (!(value > 0.f)) return 0;
    if (value >= 255.f) return 255;
    return static_cast<uint8_t>(std::lround(value));
}

}  // namespace engine::detail
