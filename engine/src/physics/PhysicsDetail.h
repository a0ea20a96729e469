#pragma once

#include <chipmunk/chipmunk.h>

#include <cmath>
#include <numbers>

#include "engine/Geometry.h"

// Conversions between the engine's types and Chipmunk's.

namespace engine::physics {

inline cpVect toCp(const Vec2& v) {
    return cpv(v.x, v.y);
}

inline Vec2 fromCp(cpVect v) {
    return Vec2(static_cast<float>(v.x), static_cast<float>(v.y));
}

inline bool isFinite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// Node rotation (clockwise degrees) to a Chipmunk angle (counter-clockwise radians), and back.
inline double toCpAngle(float degrees) {
    return -static_cast<double>(degrees) * std::numbers::pi / 180.0;
}

inline float fromCpAngle(double radians) {
    return static_cast<float>(-radians * 180.0 / std::numbers::pi);
}

/// Engine bitmasks are ints with every bit meaningful.
inline cpBitmask toBits(int mask) {
    return static_cast<cpBitmask>(static_cast<unsigned int>(mask));
}

}  // namespace engine::physics
