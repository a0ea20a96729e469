#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The shape-fishing game's rules without a scene: the stage keys, the stage files, the seven
/// slots, the hit rectangle of a fish and the score.
namespace g36 {

using StageDataDic = std::map<std::string, std::string>;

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

}  // namespace g36
