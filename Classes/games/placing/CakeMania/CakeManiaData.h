#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The cake game's data without a scene: the stage keys, the stage file, the piece places and
/// the teaching page's steps.
namespace cakemania {

/// Places of the pieces: four in the lower row, three in the upper one.
constexpr int kPlaces = 7;

struct StageKeys {
    std::vector<int> stageIds;  // "GQuestIdx" cut at "_"
    int stageCount = 0;         // "StageNum"
    bool teach = false;         // "Teach" other than 0
};
/// Reads "GQuestIdx", "StageNum" and "Teach" (decimal text; a missing key is logged, reads 0).
StageKeys readStageKeys(const std::map<std::string, std::string>& stage);

struct Stage {
    std::string questionImage;
    std::string answerImage;
    std::vector<std::string> wrongImages;  // "errorArr" entries' "puzImage", in order
};
/// Reads a stage file. False with `why` without "questionImage" or "answerImage", with an
/// "errorArr" that is no list, an entry without "puzImage", or more pieces than seven places.
bool readStage(const engine::ValueMap& file, Stage& out, std::string& why);

/// Place j of the pieces (0..6) as fractions of the design area's width and height.
engine::Vec2 piecePlace(int place);

/// One step of the teaching page: its voice and tips picture numbers (0 for none / unchanged),
/// the item scaled back to 0.5 and the item grown to 0.8 (tags, 0 for none).
struct StudyStep {
    int voice = 0;
    int tips = -1;  // -1: unchanged
    int shrink = 0;
    int grow = 0;
};
/// Steps 1..5 of the teaching page (5 waits for the tap); an empty step for other numbers.
StudyStep studyStep(int step);

}  // namespace cakemania
