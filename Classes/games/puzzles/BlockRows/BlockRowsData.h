#pragma once

#include <string>
#include <vector>

#include "engine/Value.h"

/// The round files of the two falling-row games (the bubble row and star elimination), read
/// into plain records by pure functions, and the star bar's score rules. A record whose `fault`
/// is not empty cannot be played; the fault says why in words for the log.
namespace blockrows {

/// The waves of a round: the countdown runs ten of them.
inline constexpr int kWaves = 10;

struct RoundFile {
    std::vector<int> appearNum;          // rows dropped per wave (1..3; other values drop none)
    std::vector<std::string> leftName;   // question pictures
    std::vector<std::string> rightName;  // label pictures
    std::vector<std::string> leftMusic;  // voices (bubble row)
    std::vector<std::string> rightMusic; // read, never played (bubble row)
    std::vector<int> answer;             // asked kinds (star elimination), one per wave
    std::string fault;
};

/// The bubble row's file: all six arrays, at least three pairs, the four pair lists of one
/// length, an `answer` entry and one `appearNum` entry per wave.
RoundFile readBubbleRound(const engine::ValueMap& root);

/// The star elimination's file: all four arrays, two to four kinds (`leftName`), a label per
/// kind, asked kinds in 1..n only, one `appearNum` entry per wave and at least one row to drop.
RoundFile readStarRound(const engine::ValueMap& root);

/// The bubble row's round file number: `questIdx` (1..3), plus 3 for `playType` 2; 0 when either
/// is outside its range.
int bubbleFileNumber(int playType, int questIdx);

/// The rows a round drops: the sum of the `appearNum` entries that drop rows (1..3).
int rowTotal(const std::vector<int>& appearNum);

/// The star elimination's bar: each cleared row adds 102 / rowTotal percent, and the stars come
/// at 30, 60 and 100 percent. The windows are reached by counting rows, so none can be jumped:
/// the score after `cleared` of `total` rows is 100 from ceil(100 total / 102) rows, 80 from
/// ceil(60 total / 102), 60 from ceil(30 total / 102), else 0.
int starScore(int cleared, int total);
/// The bar's percent after `cleared` of `total` rows (102 when all are cleared).
float starProgress(int cleared, int total);

}  // namespace blockrows
