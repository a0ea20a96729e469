#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Value.h"

/// The data of the answer-panel games (ids 21, 28, 31, 32), parsed into plain values by pure
/// functions: the five stage keys and the question bank ("<month>/<game folder>type_N.plist": a
/// dictionary from decimal question ids to arrays of "_"-joined integer variants).
namespace answerpanel {

/// The most counted rounds a play has: the star bar has three slots.
inline constexpr int kMaxStageNum = 3;

struct StageKeys {
    /// "GTpIdx".
    int playType = 0;
    /// "GQuestIdx" split at "_", empty pieces skipped.
    std::vector<int> questionIds;
    /// "StageNum", held to 1..3 (above 3 counts as 3; 0, negative or not a number as 1).
    int stageNum = 1;
    /// "RId".
    int pictureSet = 0;
    /// "Teach" non-zero.
    bool teaching = false;
};

/// Reads the stage keys; a missing key reads as empty text (0). Logs when "StageNum" is held.
StageKeys readStageKeys(const std::map<std::string, std::string>& stage);

/// Why a question could not be drawn.
enum class QuestionFault { None, NoQuestionIds, EmptyBank, UnknownId, NoVariants, ShortVariant };
/// A short description for the log.
const char* describe(QuestionFault fault);

/// The next question id: a uniform pick from `ids` (by `uniform(a, b)`, both ends included),
/// drawn again while it equals `previous` and the list holds another id. -1 for an empty list.
int nextQuestionId(const std::vector<int>& ids, int previous, const std::function<int(int, int)>& uniform);

/// Picks a variant of question `id` from the bank (index by `uniform`) and converts its fields
/// (atoi each). Needs at least `fieldsNeeded` fields; the result is in `fields`.
QuestionFault readVariant(const engine::ValueMap& bank, int id, std::size_t fieldsNeeded,
                          const std::function<int(int, int)>& uniform, std::vector<int>& fields);

/// Three distinct wrong values near `count`: drawn from count-3..count+3 (by `uniform`),
/// skipping `count`, values below 1 and repeats.
std::vector<int> wrongValuesNear(int count, const std::function<int(int, int)>& uniform);

/// The four values of an answer panel: the three wrong values kept apart from `right` (as
/// wrongValuesApart does, logged with `questionId`), shuffled with `below(n)` (a value in
/// 0..n-1), and `right` put at `rightIndex` (0..3). Every answer-panel game builds its panel here,
/// so a bank that lists the right answer among the wrong ones never makes a right tap wrong.
std::vector<int> panelValues(std::vector<int> wrong, int right, int rightIndex,
                             const std::function<int(int)>& below, int questionId);

/// The wrong values of a question line with none equal to `right`: a value equal to it is
/// replaced by the next number above it that is neither `right` nor another wrong value, and
/// the change is logged with `questionId`, so tapping the right number is never judged wrong.
std::vector<int> wrongValuesApart(std::vector<int> wrong, int right, int questionId);

/// Points for one counted right answer, and the score a play starts with.
inline constexpr int kStartScore = 40;
inline constexpr int kPointsPerRight = 20;

}  // namespace answerpanel
