/*
 * Keeps the snake's arithmetic free of state: the layer owns heading, length and remainder, passes
 * them in and stores what comes back. A step sends its new target through wrap, a touch gets its
 * heading from steer, and an eaten dot goes through starLit, barPercent and grow.
 */
#include "games/physics/G10Snake/G10Data.h"

#include <cmath>

namespace g10 {

namespace {
constexpr float kPi = 3.14159265358979323846f;
float degrees(float radians) { return radians * 180.f / kPi; }
engine::Vec2 unitAt(float deg) { return engine::Vec2(std::cos(deg * kPi / 180.f), std::sin(deg * kPi / 180.f)); }
}  // namespace

const std::array<engine::Color3B, 8> kColors = {
    engine::Color3B(156, 251, 255), engine::Color3B(255, 209, 156), engine::Color3B(211, 44, 35),
    engine::Color3B(154, 58, 167),  engine::Color3B(251, 212, 68),  engine::Color3B(42, 160, 255),
    engine::Color3B(67, 210, 195),  engine::Color3B(211, 90, 9)};

float stepIntervalFor(int speedLevel) {
    switch (speedLevel) {
        case 2: return 0.16f;
        case 3: return 0.12f;
        default: return 0.2f;
    }
}

engine::Vec2 steer(const engine::Vec2& direction, const engine::Vec2& wanted) {
    if (wanted.lengthSquared() == 0.f) return direction;
    const engine::Vec2 want = wanted.getNormalized();
    const float from = degrees(direction.getAngle());
    // The raw difference can pass half a turn: from 170 to -175 it is -345, which the loops bring
    // to 15, the short way round. An exactly opposite wish ends at 180 and so turns by +20.
    float a = degrees(want.getAngle()) - from;
    while (a > 180.f) a -= 360.f;
    while (a <= -180.f) a += 360.f;
    if (a >= -kMaxTurn && a <= kMaxTurn) return want;
    return unitAt(from + (a < 0.f ? -kMaxTurn : kMaxTurn));
}

engine::Vec2 wrap(const engine::Vec2& p, const engine::Size& screen) {
    engine::Vec2 out = p;
    // One correction is enough because a step of 23 is far shorter than a screen side.
    if (out.x <= 0.f)
        out.x += screen.width;
    else if (out.x >= screen.width)
        out.x -= screen.width;
    if (out.y <= 0.f)
        out.y += screen.height;
    else if (out.y >= screen.height)
        out.y -= screen.height;
    return out;
}

int starLit(int before, int after) {
    if (before <= 19 && after >= 20) return 0;
    if (before <= 54 && after >= 55) return 1;
    if (before <= 79 && after >= 80) return 2;
    return -1;
}

int scoreForLength(int length) {
    if (length >= 80) return 100;
    if (length >= 55) return 80;
    if (length >= 20) return 60;
    return 0;
}

float barPercent(int length) {
    if (length < 0) return 0.f;
    return length > 100 ? 100.f : static_cast<float>(length);
}

Growth grow(int remainder, int worth, int perSegment) {
    Growth g;
    if (perSegment <= 0) return g;
    // A remainder of 7 and a worth of 6 make 13: one segment, with 3 carried over.
    const int total = remainder + worth;
    g.segments = total / perSegment;
    g.remainder = total % perSegment;
    return g;
}

}  // namespace g10
