#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The spot-the-difference game's rules without a scene: the stage keys, the question draw, the
/// choice and reading of a round file, the time bar and the score.
namespace magic {

using StageDataDic = std::map<std::string, std::string>;
/// A number from 0 to n - 1 (`lrand48` modulo n).
using Draw = std::function<int(int n)>;

/// Tap-area tags allow no more differences in one round.
constexpr int kMaxDifferences = 100;
constexpr int kRounds = 3;
/// The time bar's start, the fall of one 0.2 s tick, the cost of a wrong tap on the panel.
constexpr float kFullTime = 100.f;
constexpr double kTickFall = 0.08;
constexpr float kWrongTapCost = 2.f;
constexpr float kLowTime = 30.f;

struct StageKeys {
    int gameType = 0;
    int level = 0;
    int stageNum = 0;
    int picSet = 0;
    bool teach = false;
    /// Why the stage cannot be played, or empty.
    std::string fault;
};

/// Reads "GTpIdx", "GQuestIdx", "StageNum", "RId", "Teach" as leading decimal integers; a play
/// type or a level outside 1..3 is a fault.
StageKeys readStageKeys(const StageDataDic& stage);

/// Four distinct numbers from 0 to k - 1, each ordered choice equally likely: each draw picks
/// among the values not drawn yet.
std::vector<int> drawQuestions(int k, const Draw& draw);

/// The round file's path: the teaching file "0_<type>", else "<type>_<n>" by the type, the level,
/// the round (1..3) and the question id of that round.
std::string roundFilePath(const std::string& month, int gameType, int level, bool teaching, int round, int question);

struct Difference {
    int x = 0;
    int y = 0;
};

struct RoundFile {
    std::vector<Difference> differences;
    std::string leftPicture;
    std::string rightPicture;
    std::string fault;
};

/// A round file: "location" (dictionaries of "x" and "y") and "picture" (its first entry's
/// "leftPicture" and "rightPicture"). Faults: no or an empty location list, more than 100
/// differences, no picture entry or a missing picture name (type 3 needs only the left one).
RoundFile readRoundFile(const engine::ValueMap& file, int gameType);

/// Why the differences cannot be found on a picture of `picture`'s size: "the difference at (x, y)
/// lies outside the W x H picture" for the first outside it; "" when all lie on it.
std::string differenceOutside(const std::vector<Difference>& differences, engine::Size picture);

/// The full path of a round picture.
std::string picturePath(const std::string& month, const std::string& name);

/// The time bar after one tick: it falls while the round is not solved and time is left.
float tick(float timeLeft, bool solved);

/// The panel as drawn at scale 0.5 around its position.
engine::Rect panelRect(const engine::Vec2& position, const engine::Size& contentSize);

}  // namespace magic
