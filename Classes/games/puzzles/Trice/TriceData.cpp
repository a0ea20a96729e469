/*
 * Turns an answer-box stage file into a checked Stage record and holds the arithmetic of the
 * rounds: slot layout, wrong answers, round count and score. readStage stops at the first problem
 * and describes it in `fault`, so a caller has to find `fault` empty before it uses the other
 * fields. A shape type is an index into the names built from "ansPuzList", not the value written
 * there. The functions keep no state between calls.
 */
#include "games/puzzles/Trice/TriceData.h"

#include <algorithm>
#include <cstdlib>

namespace trice {
namespace {

const engine::Value* find(const engine::ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// atoi gives 0 for text that is no number, so a "maxPuzCount" of "abc" becomes 0 and fails the
// range check in readStage.
int number(const engine::Value& value) {
    return std::atoi(value.asString().c_str());
}

/// The "puzType" of every entry of the array under `key`.
bool readTypes(const engine::ValueMap& root, const char* key, std::vector<int>& out, std::string& fault) {
    const engine::Value* list = find(root, key);
    if (!list || list->getType() != engine::Value::Type::VECTOR) {
        fault = std::string("the stage file has no \"") + key + "\" array";
        return false;
    }
    for (const engine::Value& entry : list->asValueVector()) {
        const engine::Value* type = entry.getType() == engine::Value::Type::MAP ? find(entry.asValueMap(), "puzType") : nullptr;
        if (!type) {
            fault = std::string("an entry of \"") + key + "\" has no \"puzType\"";
            return false;
        }
        out.push_back(number(*type));
    }
    return true;
}

}  // namespace

// A value outside 0..9 leaves no gap, so the names after it move down: {3, 12, 5} gives two names,
// and type 1 then means shape 5.
std::vector<std::string> shapeNames(const std::vector<int>& values) {
    std::vector<std::string> names;
    for (int v : values)
        if (v >= 0 && v <= 9) names.push_back("g06_item_shape_" + std::to_string(v));
    return names;
}

Stage readStage(const engine::ValueMap& root) {
    Stage stage;
    for (const char* key : {"maxPuzCount", "stageImage", "sucImage", "ansPuzList"}) {
        if (!find(root, key)) {
            stage.fault = std::string("the stage file has no \"") + key + "\"";
            return stage;
        }
    }
    stage.maxPuzCount = number(*find(root, "maxPuzCount"));
    stage.stageImage = find(root, "stageImage")->asString();
    stage.sucImage = find(root, "sucImage")->asString();
    const engine::Value* kinds = find(root, "ansPuzList");
    if (kinds->getType() != engine::Value::Type::VECTOR) {
        stage.fault = "\"ansPuzList\" is no array";
        return stage;
    }
    std::vector<int> values;
    for (const engine::Value& v : kinds->asValueVector()) values.push_back(number(v));
    stage.names = shapeNames(values);
    if (!readTypes(root, "puzzleList", stage.needTypes, stage.fault) ||
        !readTypes(root, "errorList", stage.errorTypes, stage.fault))
        return stage;
    // Picture shapes and distractors share the places, so the limit is on their sum: 5 and 3 fit,
    // 6 and 3 are refused. The layer indexes an eight-entry place list by shape number and relies
    // on this.
    const size_t shapes = stage.needTypes.size() + stage.errorTypes.size();
    if (shapes > static_cast<size_t>(kPlaces)) {
        stage.fault = std::to_string(shapes) + " shapes for " + std::to_string(kPlaces) + " places";
        return stage;
    }
    auto named = [&](int type) { return type >= 0 && static_cast<size_t>(type) < stage.names.size(); };
    if (!std::all_of(stage.needTypes.begin(), stage.needTypes.end(), named) ||
        !std::all_of(stage.errorTypes.begin(), stage.errorTypes.end(), named)) {
        stage.fault = "a \"puzType\" names no shape of \"ansPuzList\"";
        return stage;
    }
    // Also catches an empty "puzzleList": all_of accepts an empty list, but then no count from 1
    // upward fits.
    if (stage.maxPuzCount < 1 || static_cast<size_t>(stage.maxPuzCount) > stage.needTypes.size())
        stage.fault = "\"maxPuzCount\" " + std::to_string(stage.maxPuzCount) + " for " +
                      std::to_string(stage.needTypes.size()) + " shapes of the picture";
    return stage;
}

std::vector<engine::Vec2> answerSlots(int n, int width, int height) {
    std::vector<engine::Vec2> slots;
    if (n <= 0) return slots;
    // The odd answer goes to the upper row. For 5 answers in 400 x 210, t is 70: the lower row has
    // x 133 and 266 at y 65, the upper row 100, 200 and 300 at y 135. A single answer stands alone
    // in the upper row.
    const int lower = n / 2, upper = n / 2 + n % 2, t = height / 3;
    for (int i = 0; i < lower; ++i)
        slots.emplace_back(static_cast<float>((i + 1) * (width / (lower + 1))), static_cast<float>(t - 5));
    for (int j = 0; j < upper; ++j)
        slots.emplace_back(static_cast<float>((j + 1) * (width / (upper + 1))), static_cast<float>(2 * t - 5));
    return slots;
}

std::vector<int> wrongAnswers(const std::vector<int>& caught, const std::vector<int>& needed) {
    std::vector<int> left = caught;
    // Each needed type removes at most one equal delivery, so repeats count. Caught {2, 2, 5}
    // against needed {2, 5, 7} leaves {2}: the second 2 has no partner, and the undelivered 7 is
    // no error.
    for (int type : needed) {
        auto it = std::find(left.begin(), left.end(), type);
        if (it != left.end()) left.erase(it);
    }
    return left;
}

int roundsFor(int playType, int stageIds) {
    if (playType == 1) return 3;
    return std::max(stageIds, 1);
}

int scoreFor(int won, int rounds) {
    if (won <= 0) return 0;
    // Tested before the steps below, so winning a short game in full gives 100: 1 of 1 is 100,
    // while 1 of 3 is 60 and 2 of 3 is 80.
    if (won >= rounds) return 100;
    return won == 1 ? 60 : won == 2 ? 80 : 100;
}

}  // namespace trice
