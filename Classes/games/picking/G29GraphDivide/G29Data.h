#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "games/picking/PickingFrame/PickingFrame.h"

/// The figure-splitting game's stage keys and question tables. Question 0 is the teaching
/// question (two figure pieces, no distractor); in questions 1-12 the last piece is the
/// distractor.
namespace g29 {

inline constexpr int kQuestions = 13;
/// Rounds a set can have: the question order holds three questions.
inline constexpr int kMaxRounds = 3;

/// "GQuestIdx" (group) g plays three of the questions 4g-3 .. 4g.
using Stage = picking::StageKeys;

/// Reads the five keys; false with `why` when "GQuestIdx" is outside 1..3 or "StageNum" is
/// outside 1..3 (past the question order).
bool readStage(const picking::StageData& data, Stage& out, std::string& why);

/// The piece numbers of a question ("7_5_0" gives 7, 5, 0); empty for a number outside 0..12.
std::vector<int> pieces(int question);

/// Where a question's pieces go: offsets from the figure centre (one per figure piece) and from
/// the candidate centre (one per piece, the distractor's last).
struct Layout {
    std::vector<engine::Vec2> spots;
    std::vector<engine::Vec2> places;
};
Layout layout(int question);

/// The three questions of a group: 4g-3 .. 4g appended one by one, the list shuffled after an
/// append when `next()` is odd; then the last entry dropped and the rest shuffled once more.
std::vector<int> questionOrder(int group, const std::function<int()>& next,
                               const std::function<void(std::vector<int>&)>& shuffle);

}  // namespace g29
