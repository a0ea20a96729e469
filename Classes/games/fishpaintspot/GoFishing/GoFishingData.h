#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The fishing game's rules without a scene: the stage keys, the round files, the tracks, the
/// tap area of a fish and the score.
namespace gofishing {

using StageDataDic = std::map<std::string, std::string>;

/// Tracks a fish can swim in, and so the most fish a round may show.
constexpr int kTrackCount = 6;
/// Rounds the star bar and the score table have room for.
constexpr int kMaxRounds = 3;
constexpr int kShapeCount = 5;

struct StageKeys {
    /// "StageNum" as read; 0 still plays one round.
    int stageNum = 0;
    std::vector<std::string> questIds;
    int picSet = 0;
    bool teach = false;
    /// Why the stage cannot be played, or empty.
    std::string fault;
};

/// Reads "StageNum", "GQuestIdx" (round-file ids joined by "_"), "RId" and "Teach". A "StageNum"
/// past the score table or fewer ids than rounds is a fault.
StageKeys readStageKeys(const StageDataDic& stage);

/// Rounds a stage plays: at least one.
int roundsToPlay(int stageNum);

struct FishEntry {
    std::string fileName;
    bool isError = false;
};

struct Round {
    int quesCount = 0;
    /// The shape numbers of "comboType"; the first two are asked.
    std::vector<int> combo;
    std::vector<FishEntry> fish;
    std::string fault;
};

/// One round file: "quesCount", "comboType" (shape numbers joined by ","), "fishArr" (maps with
/// "fileName", and "isErrorFish" present for a distractor). Faults: a missing key or file name,
/// no fish to catch, fewer than two shape numbers or one outside 1..5, fewer right fish than
/// asked, more distractors and asked fish than tracks.
Round readRound(const engine::ValueMap& file);

/// Checks a round once its fish are known (pictures that would not load left out).
std::string roundFault(int quesCount, int rightFish, int distractors);

/// The picture of shape n (1..5), else empty.
std::string puzName(int n);

struct Track {
    engine::Vec2 start;
    engine::Vec2 end;
    /// 0: enters from the left (picture mirrored), 1: from the right.
    int direction = 0;
};
/// Track 0..5 in a logic area of the size.
Track track(int index, const engine::Size& logic);

/// Where a tap takes the fish standing at `world`.
engine::Rect fishTapArea(const engine::Vec2& world, const engine::Size& logic);

}  // namespace gofishing
