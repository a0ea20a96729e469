/*
 * Prepares the numbers an answer panel shows. readStageKeys() yields the question ids,
 * nextQuestionId() picks one, readVariant() turns its bank entry into fields, and panelValues()
 * mixes the right answer with the wrong ones. Random choices come in as functions and nothing is
 * stored between calls, so the same draws give the same panel.
 */
#include "games/arithmetic/AnswerPanel/AnswerPanelData.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "Utilities/Utilities.h"
#include "engine/Log.h"

namespace answerpanel {
namespace {

std::string keyText(const std::map<std::string, std::string>& stage, const char* key) {
    auto it = stage.find(key);
    return it == stage.end() ? std::string() : it->second;
}

// An absent key becomes an empty text, which atoi reads as 0 without a log line.
int keyInt(const std::map<std::string, std::string>& stage, const char* key) {
    return std::atoi(keyText(stage, key).c_str());
}

}  // namespace

StageKeys readStageKeys(const std::map<std::string, std::string>& stage) {
    StageKeys keys;
    keys.playType = keyInt(stage, "GTpIdx");
    // Empty pieces are skipped, since atoi would turn them into id 0: "5__7" gives 5 and 7.
    for (const std::string& piece : split(keyText(stage, "GQuestIdx"), "_"))
        if (!piece.empty()) keys.questionIds.push_back(std::atoi(piece.c_str()));
    int stageNum = keyInt(stage, "StageNum");
    // At least one stage is played: a missing StageNum reads as 0, becomes 1 and is logged.
    keys.stageNum = std::clamp(stageNum, 1, kMaxStageNum);
    if (keys.stageNum != stageNum)
        engine::log("answer panel: StageNum \"%s\" played as %d", keyText(stage, "StageNum").c_str(), keys.stageNum);
    keys.pictureSet = keyInt(stage, "RId");
    keys.teaching = keyInt(stage, "Teach") != 0;
    return keys;
}

const char* describe(QuestionFault fault) {
    switch (fault) {
        case QuestionFault::None: return "none";
        case QuestionFault::NoQuestionIds: return "the stage names no question";
        case QuestionFault::EmptyBank: return "the question bank is missing or empty";
        case QuestionFault::UnknownId: return "the question id is not in the bank";
        case QuestionFault::NoVariants: return "the question has no variants";
        case QuestionFault::ShortVariant: return "the variant has too few fields";
    }
    // Reached by a value outside the enumerators. With no default case, the compiler can warn when
    // a new fault has no text.
    return "unknown";
}

int nextQuestionId(const std::vector<int>& ids, int previous, const std::function<int(int, int)>& uniform) {
    if (ids.empty()) return -1;
    // Drawing again can end only if some id differs from the previous one. With {4, 7} after 4 the
    // result is 7; with {4, 4} after 4 it is 4 again.
    bool another = std::any_of(ids.begin(), ids.end(), [previous](int id) { return id != previous; });
    int last = static_cast<int>(ids.size()) - 1;
    int id = ids[static_cast<std::size_t>(uniform(0, last))];
    while (another && id == previous) id = ids[static_cast<std::size_t>(uniform(0, last))];
    return id;
}

QuestionFault readVariant(const engine::ValueMap& bank, int id, std::size_t fieldsNeeded,
                          const std::function<int(int, int)>& uniform, std::vector<int>& fields) {
    // Cleared first, so no old fields survive a fault. After ShortVariant the list does hold the
    // fields that were read.
    fields.clear();
    if (bank.empty()) return QuestionFault::EmptyBank;
    auto entry = bank.find(std::to_string(id));
    if (entry == bank.end()) return QuestionFault::UnknownId;
    // The emptiness test also keeps the range 0..size - 1 below valid.
    if (entry->second.getType() != engine::Value::Type::VECTOR || entry->second.asValueVector().empty())
        return QuestionFault::NoVariants;
    const engine::ValueVector& variants = entry->second.asValueVector();
    const engine::Value& variant = variants[static_cast<std::size_t>(uniform(0, static_cast<int>(variants.size()) - 1))];
    for (const std::string& piece : split(variant.asString(), "_")) fields.push_back(std::atoi(piece.c_str()));
    if (fields.size() < fieldsNeeded) return QuestionFault::ShortVariant;
    return QuestionFault::None;
}

// Draws three different values within 3 of count, none below 1. Count must be 0 or more for three
// to exist: 1 leaves exactly 2, 3 and 4, while -1 would leave just 1 and 2 and the loop would not
// end.
std::vector<int> wrongValuesNear(int count, const std::function<int(int, int)>& uniform) {
    std::vector<int> wrong;
    while (wrong.size() < 3) {
        int a = uniform(count - 3, count + 3);
        if (a == count || a < 1 || std::find(wrong.begin(), wrong.end(), a) != wrong.end()) continue;
        wrong.push_back(a);
    }
    return wrong;
}

std::vector<int> panelValues(std::vector<int> wrong, int right, int rightIndex,
                             const std::function<int(int)>& below, int questionId) {
    // Clashes are removed before the right answer goes in, so it appears once on the panel.
    wrong = wrongValuesApart(std::move(wrong), right, questionId);
    // Shuffles the first three entries at most; later ones keep their places.
    for (int k = 1; k <= 2 && k < static_cast<int>(wrong.size()); ++k)
        std::swap(wrong[static_cast<std::size_t>(k)], wrong[static_cast<std::size_t>(below(k + 1))]);
    // An index equal to the size is allowed and appends. Wrong {3, 5, 6} in that order, right 4
    // and index 1 give {3, 4, 5, 6}.
    rightIndex = std::clamp(rightIndex, 0, static_cast<int>(wrong.size()));
    wrong.insert(wrong.begin() + rightIndex, right);
    return wrong;
}

// Replaces wrong values equal to the right one with the next higher number not in the list. The
// search sees earlier replacements, so right 4 with {4, 4, 5} becomes {6, 7, 5}.
std::vector<int> wrongValuesApart(std::vector<int> wrong, int right, int questionId) {
    for (std::size_t i = 0; i < wrong.size(); ++i) {
        if (wrong[i] != right) continue;
        int value = right + 1;
        while (std::find(wrong.begin(), wrong.end(), value) != wrong.end()) ++value;
        engine::log("answer panel: question %d offers the right answer %d as a wrong one; %d shown instead", questionId,
                    right, value);
        wrong[i] = value;
    }
    return wrong;
}

}  // namespace answerpanel
