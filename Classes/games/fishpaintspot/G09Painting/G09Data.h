#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"

/// The painting game's rules without a scene: the stage keys, the pens, the stroke stamps and
/// where a sticker may stand.
namespace g09 {

using StageDataDic = std::map<std::string, std::string>;

/// Pens 0..6 and the eraser 7.
constexpr int kPenCount = 8;
constexpr int kEraser = 7;
constexpr int kStickerCount = 19;
constexpr int kStickerChoices = 4;
constexpr int kStickerTagBase = 10000;
constexpr int kSealGroups = 8;

/// The colour each pen paints; the eraser paints the paper's colour.
extern const engine::Color3B kColors[kPenCount];

struct StageKeys {
    int typeIdx = 0;
    std::vector<int> shapeIds;
    int stageNum = 0;
    int picSet = 0;
    int teach = 0;
    /// Why the stage cannot be played, or empty.
    std::string fault;
};

/// Reads "GTpIdx", "GQuestIdx" (line-picture numbers joined by "_"), "StageNum", "RId" and
/// "Teach"; a value that is no number reads as 0. Pieces of "GQuestIdx" that are no positive
/// number are left out; a colouring round (type 1) without a line picture is a fault.
StageKeys readStageKeys(const StageDataDic& stage);

/// x of a resting pen k: 60 points apart from 270, the eraser 6 points further.
float penX(int pen);

/// What is added to a point of the play area to get it in canvas pixels, for a canvas laid over
/// the whole board (a sprite at scale 1, anchored at its centre).
engine::Vec2 canvasOffset(const engine::Vec2& boardPosition, const engine::Size& boardSize);

/// The stamps of a move from `prev` to `cur`: one point apart starting at `cur`, `prev` itself
/// left out; none for a move of 1 point or less.
std::vector<engine::Vec2> strokeStamps(const engine::Vec2& cur, const engine::Vec2& prev);

/// All four corners of a sticker (centre, unscaled size, scale) inside the board's box.
bool fitsOnBoard(const engine::Vec2& centre, const engine::Size& size, float scale, const engine::Rect& board);

}  // namespace g09
