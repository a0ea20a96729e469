/*
 * Turns the round's text keys and a stage's plist into plain structs, and arranges the pieces for
 * a table with four places. readStage checks that a stage can be judged and won; the game then
 * shuffles the pieces and calls keepRightsOnTable, which makes that promise hold for the pieces
 * actually shown.
 */
#include "games/placing/CakeMania2/CakeMania2Data.h"

#include <algorithm>
#include <cstdlib>

#include "BaseLayer.h"
#include "games/placing/DragFrame/DragFrame.h"

namespace cakemania2 {
namespace {
constexpr const char* kGame = "second cake game";
}  // namespace

StageKeys readStageKeys(const std::map<std::string, std::string>& stage) {
    StageKeys keys;
    keys.stageIds = dragframe::stageIdNumbers(stage, kGame);
    keys.picSetId = BaseLayer::stageInt(stage, "RId", kGame);
    keys.teach = BaseLayer::stageInt(stage, "Teach", kGame) != 0;
    return keys;
}

bool readStage(const engine::ValueMap& file, Stage& out, std::string& why) {
    // Clears what an earlier read left. After a failure the struct may be partly filled, so
    // callers use it only on true.
    out = Stage();
    if (!dragframe::plistText(file, "questionImage", out.questionImage)) {
        why = "the stage file lacks \"questionImage\"";
        return false;
    }
    std::string count;
    // A missing or non-numeric count reads as 0.
    out.answerCount = dragframe::plistText(file, "answerCount", count) ? std::atoi(count.c_str()) : 0;
    if (out.answerCount > kTablePlaces) {
        why = "\"answerCount\" " + std::to_string(out.answerCount) + " exceeds the " +
              std::to_string(kTablePlaces) + " pieces on the table";
        return false;
    }
    // A missing list or one of another type leaves pieces empty, and the size check below then
    // refuses the stage.
    auto pieces = file.find("answerArr");
    if (pieces != file.end() && pieces->second.getType() == engine::Value::Type::VECTOR) {
        for (const engine::Value& entry : pieces->second.asValueVector()) {
            Piece piece;
            std::string right;
            if (entry.getType() != engine::Value::Type::MAP ||
                !dragframe::plistText(entry.asValueMap(), "puzImage", piece.image)) {
                why = "an \"answerArr\" entry has no \"puzImage\"";
                return false;
            }
            // A piece without "isAnswer" counts as wrong.
            piece.isRight =
                dragframe::plistText(entry.asValueMap(), "isAnswer", right) && std::atoi(right.c_str()) != 0;
            out.pieces.push_back(piece);
        }
    }
    if (static_cast<int>(out.pieces.size()) < kTablePlaces) {
        why = "\"answerArr\" holds " + std::to_string(out.pieces.size()) + " pieces for the " +
              std::to_string(kTablePlaces) + " places of the table";
        return false;
    }
    // Counts over the whole list, not just the first four.
    const auto rights = std::count_if(out.pieces.begin(), out.pieces.end(), [](const Piece& p) { return p.isRight; });
    if (out.answerCount > rights) {
        why = "\"answerCount\" " + std::to_string(out.answerCount) + " asks for more than its " +
              std::to_string(rights) + " right pieces";
        return false;
    }
    return true;
}

void keepRightsOnTable(std::vector<Piece>& pieces) {
    const size_t table = std::min(pieces.size(), static_cast<size_t>(kTablePlaces));
    size_t wrong = 0;  // the next place on the table to look for a wrong piece
    // Example: R W W W | R W has a right piece at 4; wrong moves from 0 to 1, and the swap gives R
    // R W W | W W. The index never goes back, since all places before it hold right pieces.
    for (size_t off = table; off < pieces.size(); ++off) {
        if (!pieces[off].isRight) continue;
        while (wrong < table && pieces[wrong].isRight) ++wrong;
        if (wrong == table) return;  // the table holds right pieces only
        std::swap(pieces[wrong], pieces[off]);
    }
}

}  // namespace cakemania2
