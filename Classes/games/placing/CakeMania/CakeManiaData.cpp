/*
 * Reads the cake game's stage keys and stage file into plain structs, and holds the fixed tables
 * for piece places and study steps. `readStage` checks the file as it goes and reports the first
 * fault in `why`.
 */
#include "games/placing/CakeMania/CakeManiaData.h"

#include <cstdlib>

#include "BaseLayer.h"
#include "games/placing/DragFrame/DragFrame.h"

namespace cakemania {
namespace {
constexpr const char* kGame = "cake game";
}  // namespace

StageKeys readStageKeys(const std::map<std::string, std::string>& stage) {
    StageKeys keys;
    keys.stageIds = dragframe::stageIdNumbers(stage, kGame);
    keys.stageCount = BaseLayer::stageInt(stage, "StageNum", kGame);
    keys.teach = BaseLayer::stageInt(stage, "Teach", kGame) != 0;
    return keys;
}

bool readStage(const engine::ValueMap& file, Stage& out, std::string& why) {
    // Clears what an earlier stage left. After a failure `out` may be partly filled, so use it on
    // true alone.
    out = Stage();
    if (!dragframe::plistText(file, "questionImage", out.questionImage) ||
        !dragframe::plistText(file, "answerImage", out.answerImage)) {
        why = "the stage file lacks \"questionImage\" or \"answerImage\"";
        return false;
    }
    auto errors = file.find("errorArr");
    if (errors == file.end()) return true;  // the right piece alone
    if (errors->second.getType() != engine::Value::Type::VECTOR) {
        why = "\"errorArr\" is no list";
        return false;
    }
    for (const engine::Value& entry : errors->second.asValueVector()) {
        std::string name;
        if (entry.getType() != engine::Value::Type::MAP ||
            !dragframe::plistText(entry.asValueMap(), "puzImage", name)) {
            why = "an \"errorArr\" entry has no \"puzImage\"";
            return false;
        }
        out.wrongImages.push_back(name);
    }
    // The one added is the right piece, which needs a place too. With the seven places listed in
    // `piecePlace`, six wrong pieces fit and a seventh is refused as "8 pieces for 7 places".
    if (static_cast<int>(out.wrongImages.size()) + 1 > kPlaces) {
        why =
            std::to_string(out.wrongImages.size() + 1) + " pieces for " + std::to_string(kPlaces) + " places";
        return false;
    }
    return true;
}

// Places 0 to 3 form one row and 4 to 6 a second, set between them in x. An index out of range
// gives the zero vector.
engine::Vec2 piecePlace(int place) {
    static const float xs[kPlaces] = {0.1338f, 0.3799f, 0.5908f, 0.8154f, 0.2549f, 0.4883f, 0.7041f};
    static const float ys[kPlaces] = {0.1297f, 0.1297f, 0.1297f, 0.1297f, 0.3f, 0.3f, 0.3f};
    if (place < 0 || place >= kPlaces) return engine::Vec2();
    return engine::Vec2(xs[place], ys[place]);
}

// The last two numbers chain the steps: each step's third equals the fourth of the step before
// (11, 12, 13, 14), so change them in pairs. Other step numbers give a default `StudyStep`.
StudyStep studyStep(int step) {
    switch (step) {
        case 1:
            return {1, 1, 0, 11};
        case 2:
            return {2, 2, 11, 12};
        case 3:
            return {3, 3, 12, 13};
        case 4:
            return {4, 0, 13, 14};
        case 5:
            return {0, -1, 14, 0};
        default:
            return {};
    }
}

}  // namespace cakemania
