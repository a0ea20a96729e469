#pragma once

#include <map>
#include <string>
#include <vector>

#include "Utilities/TextFormat.h"
#include "engine/Geometry.h"

namespace engine {
class Node;
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace engine

/// What the picking games share beneath their layer (`PickingGameLayer`): stage keys, sounds,
/// the play area, the skip button, the teaching hand and the intro frame. Main thread only.
namespace picking {

using StageData = std::map<std::string, std::string>;

/// The stage key as a leading decimal integer; a missing key reads as 0 and logs one line
/// naming the game and the key.
int stageNumber(const StageData& stage, const char* key, const char* game);

/// The five keys every stage of these games carries.
struct StageKeys {
    /// "GTpIdx".
    int playType = 0;
    /// "GQuestIdx": the group of rules, questions or card sets.
    int group = 0;
    /// "StageNum".
    int rounds = 0;
    /// "RId".
    int pictureSet = 0;
    /// "Teach" non-zero.
    bool teaching = false;
};
/// Reads the five keys with `stageNumber`.
StageKeys readStageKeys(const StageData& stage, const char* game);
/// True when lo <= value <= hi; else false with `why` = "<key> <value> <what>".
bool inRange(int value, int lo, int hi, const char* key, const char* what, std::string& why);

/// "<month>/<folder><relative>" for the current month.
std::string monthPath(const std::string& folder, const std::string& relative);
/// printf into a string.
using ::format;

/// One effect at pitch 1, centred, gain 1; `force` plays it whatever the effect switch says.
unsigned int playEffect(const std::string& path, bool force);

/// The least size of a picture a finger touches or drops on, shown at `scale`: 20 x 20 points
/// on the screen (a 1 x 1 picture shows nothing a finger can find).
engine::Size touchLeast(float scale);

/// 1024 x 640 for a landscape view, else 640 x 1024.
engine::Size playAreaSize(const engine::Size& visible);
/// 1136 x 768 for a landscape view, else 768 x 1136.
engine::Size designSize(const engine::Size& visible);
/// A plain layer of the play-area size centred in the visible area, added to the game layer.
engine::Node* addPlayArea(engine::Node* game, const engine::Size& visible, const engine::Size& area);
/// The picture at the visible area's centre, scale 0.5, z 0, on the game layer (null when it
/// cannot be loaded).
engine::Node* addBackground(engine::Node* game, const std::string& path, const engine::Size& visible);

/// The skip button (named "skipButton") at (0.95 x visible width, visible height - 130),
/// scale 0.5, z 100 on the game layer, with the looping skip animation at its centre.
engine::ui::Button* addSkipButton(engine::Node* game, const engine::Size& visible);
/// The teaching hand, loaded at scale 1 and shown at 0.5 (null when the files are missing).
engine::SkeletonAnimation* makeTeachingHand();
/// The gray frame that swallows every touch during an intro, at `where` in `parent` with the
/// intro animation playing "std" then "stop" on track 0, `skeletonOffsetY` from its centre at
/// scale 0.5. Named "introFrame".
engine::ui::Button* addIntroFrame(engine::Node* parent, const engine::Vec2& where, const std::string& json,
                                  const std::string& atlas, float skeletonOffsetY);

}  // namespace picking
