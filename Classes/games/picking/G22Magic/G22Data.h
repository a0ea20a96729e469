#pragma once

#include <functional>
#include <string>
#include <vector>

#include "games/picking/PickingFrame/PickingFrame.h"

/// The magic-box game's stage keys and round plan: rule kinds 1-3 (first family, items 1-7) and
/// 4-6 (second family, items 8-14).
namespace g22 {

/// A uniform integer in [a, b].
using Uniform = std::function<int(int a, int b)>;

/// "GQuestIdx" (group) 1 plays the first family, 2 the second, 3 both.
using Stage = picking::StageKeys;

/// Rounds a set can have: the rule list holds three kinds.
inline constexpr int kMaxRounds = 3;
/// Items a family offers.
inline constexpr int kFamilyItems = 7;

/// Reads the five keys; false with `why` when "GQuestIdx" is outside 1..3 or "StageNum" outside
/// 1..3.
bool readStage(const picking::StageData& data, Stage& out, std::string& why);

/// The first kind of a kind's family (1 or 4).
inline int familyStart(int kind) { return kind < 4 ? 1 : 4; }
/// The first item of a kind's family (1 or 8).
inline int itemStart(int kind) { return kind < 4 ? 1 : 8; }

/// The rule list of a group, shuffled with `shuffle`: 1-3, 4-6, or three of 1-6.
std::vector<int> planRules(int group, const std::function<void(std::vector<int>&)>& shuffle);
/// `count` different items, each drawn from the family of the rule at its index; false with
/// `why` (and no draw at all) when the rules are fewer than `count` or a family would need more
/// items than it has.
bool planItems(const std::vector<int>& rules, int count, const Uniform& uniform, std::vector<int>& items,
               std::string& why);
/// The two other kinds of `kind`'s family, in drawn order.
std::vector<int> otherKinds(int kind, const Uniform& uniform);

/// The x offsets from the box's centre of the display's "A", "To" and "B" for a kind.
struct DisplayX {
    float a, to, b;
};
DisplayX displayX(int kind);
/// The sample picture's kind before the change: 7 for kind 6, else 0.
inline int sampleBefore(int kind) { return kind == 6 ? 7 : 0; }

/// Seconds a new item waits on the belt's left end so that it rides on a seam: from the first
/// segment (index order) whose x lies in [0.5 W, 0.8 W]; 0 when none does. `width` is the play
/// area's, `segment` the segment width, `step` the time of one segment width.
float synTimeDelta(const std::vector<float>& segmentXs, float width, float segment, float step);

}  // namespace g22
