#pragma once

#include "engine/Geometry.h"

/// Where a group of 1 to 12 figures stands, relative to its group node (the boat games 21 and
/// 31): figure i of a group of n takes entry (n - 1) x 12 + i. The left group uses the points as
/// they stand, the right group mirrored (x negated).
namespace groupslots {

inline constexpr int kMaxGroup = 12;

/// The place of figure `index` (0-based) in a group of `count` figures; (0, 0) outside the table.
engine::Vec2 place(int count, int index, bool mirrored = false);

}  // namespace groupslots
