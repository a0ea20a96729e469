#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Value.h"

/// The second cake game's data without a scene: the stage keys and the stage file.
namespace cakemania2 {

/// Pieces on the table; a stage has at least this many.
constexpr int kTablePlaces = 4;
/// Stages of a round, whatever "StageNum" says.
constexpr int kStages = 3;

struct StageKeys {
    std::vector<int> stageIds;  // "GQuestIdx" cut at "_"
    int picSetId = 0;           // "RId"
    bool teach = false;         // "Teach" other than 0
};
/// Reads "GQuestIdx", "RId" and "Teach" (decimal text; a missing key is logged, reads 0).
StageKeys readStageKeys(const std::map<std::string, std::string>& stage);

struct Piece {
    std::string image;  // the name part of "g42_p%d_item_%s.png"
    bool isRight = false;
};
struct Stage {
    int answerCount = 0;        // pieces selected before the stage is judged
    std::string questionImage;  // the name part of the question and success pictures
    std::vector<Piece> pieces;  // "answerArr", in order
};
/// Reads a stage file. False with `why` without "questionImage", with fewer than four pieces in
/// "answerArr", an entry without "puzImage", an "answerCount" above the four on the table (such a
/// stage could never be judged) or above its right pieces (it could never be won). An
/// "answerCount" of 0 judges at the first selection.
bool readStage(const engine::ValueMap& file, Stage& out, std::string& why);

/// Only the first `kTablePlaces` pieces come onto the table: swaps right pieces beyond them with
/// wrong ones among them, in order, so that the table holds every right piece it has room for.
void keepRightsOnTable(std::vector<Piece>& pieces);

}  // namespace cakemania2
