#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The shape-fishing game's rules without a scene: the stage keys, the stage files, the seven
/// slots, the hit rectangle of a fish and the score.
namespace g36 {

using StageDataDic = std::map<std::string, std::string>;
/// `randomBelow`: a number from 0 to n - 1.
using RandomBelow = std::function<int(int n)>;

/// Places a stage has for its fish.
constexpr int kSlotCount = 7;
/// Stages a round plays, whatever "StageNum" says.
constexpr int kStageCount = 3;

struct StageKeys {
    std::vector<int> questIds;
    int picSet = 0;
    bool teach = false;
    /// Why the round cannot be played, or empty.
    std::string fault;
};

/// Reads "GQuestIdx" (stage-file numbers joined by "_"), "RId" and "Teach"; fewer than three ids
/// is a fault.
StageKeys readStageKeys(const StageDataDic& stage);

struct StageFile {
    std::vector<std::string> combo;
    std::vector<std::string> answers;
    std::vector<std::string> errors;
    int answerCount = 0;
    int errorCount = 0;
    int quesCount = 0;
    std::string fault;
};

/// One stage file ("comboType", "answerCount", "answerArr", "errorCount", "errorArr",
/// "quesCount", every value text). Faults: a missing key, fewer than two shapes, a list shorter
/// than its count, more fish than the seven slots, nothing to tap or more to tap than right fish.
StageFile readStageFile(const engine::ValueMap& file);

/// Checks a stage once its fish are built (pictures that would not load left out).
std::string fishFault(int quesCount, int rightFish);

/// Slot k (0..6) of the fish layer.
engine::Vec2 slot(int k, const engine::Size& logic);

/// Where a tap takes a fish standing at `world` with a scaled box of `box`: all of the box.
engine::Rect fishHitRect(const engine::Vec2& world, const engine::Size& box);

/// 0, 60, 80 or 100 for 0..3 stages solved.
int scoreFor(int solved);

/// The standard shuffle: for i from 1 to the last index, swap entry i with entry random(i + 1).
template <class T>
void shuffle(std::vector<T>& list, const RandomBelow& random) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        int j = random(static_cast<int>(i) + 1);
        if (j >= 0 && static_cast<std::size_t>(j) <= i) std::swap(list[i], list[static_cast<std::size_t>(j)]);
    }
}

}  // namespace g36
