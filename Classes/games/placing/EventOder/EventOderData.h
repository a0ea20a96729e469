#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The story order game's data without a scene: the stage keys, the stage file and the frame
/// layout.
namespace eventoder {

/// Places of the picture list: 0..2 on screen, the rest below it.
constexpr int kListPlaces = 24;

struct StageKeys {
    int stageCount = 0;                // "StageNum"
    std::vector<std::string> stageIds;  // "GQuestIdx" cut at "_", in order
    int picSetId = 0;                  // "RId"
};
/// Reads "StageNum", "GQuestIdx" and "RId" (decimal text; a missing key is logged and reads 0).
StageKeys readStageKeys(const std::map<std::string, std::string>& stage);
/// Stages a round plays: "StageNum", at least one.
int stagesToPlay(int stageCount);

struct Stage {
    int imageCount = 0;               // "ImageCount": the frames
    int questionCount = 0;            // "questionCount": the frames the child fills
    std::vector<std::string> images;  // "ImageArr": entry k belongs to frame k
};
/// Reads a stage file. False with `why` when the board cannot be played: a frame count other
/// than 4 or 5 (no layout), a questionCount outside 1..ImageCount, fewer pictures than frames,
/// or more pictures for the list than its 24 places.
bool readStage(const engine::ValueMap& file, Stage& out, std::string& why);

/// Where frame i of a board of `imageCount` frames stands in a design area of `logic`, for
/// frames `frameHeight` high once scaled; empty for a frame count without a layout.
std::vector<engine::Vec2> framePlaces(int imageCount, const engine::Size& logic, float frameHeight);

/// The list places: 0..2 at x `listX` at 0.75, 0.5 and 0.25 of the height, 3..23 below the
/// screen at (0.85 W, -0.5 H).
std::vector<engine::Vec2> listPlaces(float listX, const engine::Size& logic);

}  // namespace eventoder
