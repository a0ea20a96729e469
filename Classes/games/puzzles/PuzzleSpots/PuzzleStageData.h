#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The stage files and stage keys of the two shape puzzles, read into plain records by pure
/// functions. A record whose `fault` is not empty cannot be played; the fault says why in words
/// for the log.
namespace puzzlespots {

/// The keys of the stage's data both puzzles read.
struct StageKeys {
    int stageCount = 0;             // "StageNum"
    int picSetId = 0;               // "RId"
    bool teach = false;             // "Teach" is not 0
    int playType = 0;               // "GTpIdx"
    std::vector<std::string> ids;   // "GQuestIdx" split at "_", in file order
    std::string fault;
};

/// One spot of a stage file (and, in the story puzzle, its piece).
struct SpotEntry {
    int type = 0;                       // "puzType"
    float scale = 0.f;                  // "scaleVal" (story puzzle)
    std::string image;                  // "puzImage" (story puzzle)
    engine::Vec2 center;                // "centerPos", pixels of the stage picture
    std::vector<engine::Vec2> outline;  // "spotPos", pixels of the stage picture
};

/// A stage file. The shape puzzle reads "stageImage", "sucImage", "answerBoxType" and the spots;
/// the story puzzle also the list panel, the pieces and the figure's path.
struct StageFile {
    std::string stageImage;
    std::string sucImage;
    int answerBoxType = 0;
    std::string listImage;                 // "stagePuzListImage"
    std::vector<SpotEntry> spots;
    std::vector<engine::Vec2> figurePath;  // "sucPosArr" "pos" x 0.01
    std::vector<float> figureTimes;        // "sucPosArr" "time" x 0.001
    std::string fault;
};

/// The most pieces the story puzzle's list has places for.
inline constexpr int kListPlaces = 24;
/// The tray of the shape puzzle holds types 1..4.
inline constexpr int kTrayTypes = 4;
/// The scales a story puzzle piece may be shown at in the list ("scaleVal").
inline constexpr float kLeastPieceScale = 0.05f;
inline constexpr float kMostPieceScale = 2.f;
/// The longest step of the story figure's walk, in ms ("sucPosArr" "time").
inline constexpr float kLongestWalkStepMs = 30000.f;

/// Reads "StageNum", "RId", "Teach", "GQuestIdx" and "GTpIdx". A missing key, no stage to play,
/// or "StageNum" past the ids of "GQuestIdx" is a fault.
StageKeys readStageKeys(const std::map<std::string, std::string>& stage, const char* game);

/// "x,y" as a point; false when the text has no comma or a half is no finite number.
bool parsePoint(const std::string& text, engine::Vec2& out);

/// The shape puzzle's stage: every key present, at least one spot, every outline point an
/// "x,y" and every outline enclosing an area; with a tray (answerBoxType 1 or 2) every spot's
/// type is a tray place (1..4), and without a tray the stage cannot be completed, so it is a
/// fault too.
StageFile readShapeStage(const engine::ValueMap& root);

/// The story puzzle's stage: every key present, one to 24 pieces, every point an "x,y", every
/// outline enclosing an area, every "scaleVal" a shown scale; with "sucImage" "1" a path of at
/// least two points on the picture (0..100 a side), each step 0..30 s.
StageFile readStoryStage(const engine::ValueMap& root);

/// Why the spots cannot be laid on a stage picture of `picture` pixels: the first centre or
/// outline point off it; "" when every one lies on it.
std::string spotsOffPicture(const std::vector<SpotEntry>& spots, const engine::Size& picture);

/// A pixel of a picture's own image (from its lower-left corner, y up) as a point of the
/// picture's parent: the picture sits at `position` with the on-screen size `box` and the
/// content size `content`, centred.
engine::Vec2 picturePoint(const engine::Vec2& pixel, const engine::Vec2& position, const engine::Size& box,
                          const engine::Size& content);


}  // namespace puzzlespots
