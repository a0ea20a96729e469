#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class LabelAtlas;
class Node;
class SkeletonAnimation;
}  // namespace engine

/// The steps that the addition and subtraction games share: the equation on a board, its
/// numbers popping into place, and a hand counting figures.
namespace countingequation {

/// Seconds between two taps of a counting hand.
inline constexpr double kCountStagger = 0.6;

/// The equation on `board`: the first number, the operator `op`, the second number and the
/// equals sign `equals`, at x -160, -80, 0 and 80 from the board's centre plus (0, `y`), scale
/// 0.5 and transparent; `label` makes each label of the game's number strip from its text.
/// False when it cannot (the strip is missing).
bool buildEquation(engine::Node* board, float y, const std::function<engine::LabelAtlas*(const std::string&)>& label,
                   const char* op, const char* equals, std::array<engine::LabelAtlas*, 4>& labels);

/// A number of the equation pops up at `from` (`value` shown), flies to `place` and rests at
/// `restScale`; then `sign` fades in and `landed` runs.
void popEquationNumber(engine::LabelAtlas* label, engine::LabelAtlas* sign, const engine::Vec2& from,
                       const engine::Vec2& place, int value, float restScale, std::function<void()> landed);

/// A counting hand taps `figures` in turn, kCountStagger apart: shown for 0.5 s at `tapPoint`
/// (read at the tap) + (50, -50) with its "click", then `onTap` (when given) runs. A null hand
/// counts nothing.
void countWithHand(engine::SkeletonAnimation* hand, const std::vector<engine::SkeletonAnimation*>& figures,
                   std::function<engine::Vec2(engine::SkeletonAnimation*, int)> tapPoint,
                   std::function<void(engine::SkeletonAnimation*)> onTap = nullptr);

}  // namespace countingequation
