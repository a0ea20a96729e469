#pragma once

#include <array>
#include <cstdint>

#include "engine/Color.h"
#include "engine/Geometry.h"

/// The snake's rules as pure functions (no scene): speed, steering, wrap-around, growth, stars
/// and score.
namespace g10 {

/// Units the head advances a step.
constexpr float kStepLength = 23.f;
/// Largest turn of one accepted touch, in degrees.
constexpr float kMaxTurn = 20.f;
/// Eaten length per new body segment.
constexpr int kLengthPerSegment = 10;

/// The step timer's period for the stage's speed level.
float stepIntervalFor(int speedLevel);

/// The heading after a touch that asks for `wanted` (not normalised): within 20 degrees it is
/// taken as it is, else the heading turns 20 degrees towards it. A touch at the head itself
/// (zero length) keeps the heading.
engine::Vec2 steer(const engine::Vec2& direction, const engine::Vec2& wanted);

/// Wraps a target across the screen's edges: x at or below 0 gains the width, at or above it
/// loses it; the same for y.
engine::Vec2 wrap(const engine::Vec2& p, const engine::Size& screen);

/// The star icon (0, 1, 2) that growing from `before` to `after` lights, or -1; one at most.
int starLit(int before, int after);
/// Score of the eaten length: 100 from 80, 80 from 55, 60 from 20, else 0.
int scoreForLength(int length);
/// The bar's percentage for the eaten length, held to 0..100.
float barPercent(int length);

/// Segments that an eaten worth adds, carrying the remainder over.
struct Growth {
    int segments = 0;
    int remainder = 0;
};
Growth grow(int remainder, int worth, int perSegment = kLengthPerSegment);

/// The dots' colours.
extern const std::array<engine::Color3B, 8> kColors;

}  // namespace g10
