#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The answer-box game's stage files and rules, as pure functions over plain records.
namespace trice {

/// The most shapes a round lays out: there are eight resting places.
inline constexpr int kPlaces = 8;

struct Stage {
    int maxPuzCount = 0;
    std::string stageImage;
    std::string sucImage;
    std::vector<int> needTypes;    // "puzzleList" "puzType", in order
    std::vector<int> errorTypes;   // "errorList" "puzType", in order
    std::vector<std::string> names;  // one shape name per "ansPuzList" value 0..9
    std::string fault;
};

/// A stage file: every key present; at most eight shapes; every "puzType" names a shape;
/// "maxPuzCount" from 1 to the number of "puzzleList" entries (else the round cannot be won).
Stage readStage(const engine::ValueMap& root);

/// "g06_item_shape_<v>" for each value 0..9, in order; other values add no name.
std::vector<std::string> shapeNames(const std::vector<int>& values);

/// The answer slots of `n` answers in an area of `width` x `height` (integers, truncating): the
/// lower row's n / 2 slots first, then the upper row's n / 2 + n % 2.
std::vector<engine::Vec2> answerSlots(int n, int width, int height);

/// The delivered types left after taking, for each needed type in order, the first equal one:
/// the wrong answers, in delivery order. Empty: the round is won.
std::vector<int> wrongAnswers(const std::vector<int>& caught, const std::vector<int>& needed);

/// The rounds a game plays: three with "GTpIdx" 1, else one per stage id (at least one).
int roundsFor(int playType, int stageIds);

/// The score of `won` rounds out of `rounds`: every round won gives 100; else 1 gives 60 and 2
/// gives 80; none gives 0.
int scoreFor(int won, int rounds);

}  // namespace trice
