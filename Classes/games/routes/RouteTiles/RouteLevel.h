#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Value.h"

/// The level files of the route games (a dictionary of cell arrays: "CarrotLocationArray",
/// "RabbitLocationArray", "HoleLocationArray", "PoisonCarrotLocationArray", and per game
/// "RandomNumArray" or "DirectionAndNum" and "Direction"), read into plain values and checked
/// by pure functions; the random draws the route games share; the road step between tiles.
namespace routetiles {

/// A board cell: rows from the top, columns from the left.
struct Cell {
    int row = 0;
    int col = 0;
    bool operator==(const Cell& other) const { return row == other.row && col == other.col; }
};

/// A bomb candidate: its cell and "name", the 1-based good item whose number it repeats.
struct PoisonCell {
    Cell cell;
    int name = 0;
};

/// A direction card of game 2: the number in its picture name and the step count it shows.
struct DirectionCard {
    int direction = 0;
    int num = 0;
};

struct RouteLevel {
    std::vector<Cell> carrots;
    std::vector<Cell> rabbit;
    std::vector<Cell> hole;
    std::vector<PoisonCell> poison;
    /// "RandomNumArray" element 0 "poisonNum" and element 1 "beginNum".
    int poisonNum = 0;
    int beginNum = 0;
    bool hasRandomNums = false;
    /// "DirectionAndNum".
    std::vector<DirectionCard> cards;
    /// "Direction": the character's first facing per element (only element 0 is used).
    std::vector<int> facing;
};

/// Parses a level dictionary. Missing keys read as empty lists; values as integers.
RouteLevel parseLevel(const engine::ValueMap& file);

/// What a game needs of a level before it can lay it out.
struct LevelRules {
    int rows = 5;
    int cols = 9;
    /// Exactly one hole cell.
    bool needsHole = true;
    /// "RandomNumArray" with both elements.
    bool needsRandomNums = true;
    /// Bomb candidates on the board and no more bombs than candidates.
    bool placesBombs = true;
    /// Every bomb's "name" points to a good item (levels whose bombs show numbers).
    bool bombNamesNumbers = false;
    /// At least one good item (the way of game 2).
    bool needsCarrots = false;
    /// Two direction cards (a direction 1..4 and a count of 0 up to the board's longer side)
    /// and a first facing.
    bool needsCards = false;
};

/// The first rule the level breaks, in words for the log; empty when it can be played.
std::string checkLevel(const RouteLevel& level, const LevelRules& rules);

/// Appends to `taken` one value of 0..n-1 that it does not hold yet: the free value of rank
/// `draw` modulo the number of free values, in ascending order. One draw per call, never
/// redrawn; nothing happens when every value is taken.
void appendRanked(std::vector<int>& taken, int n, long draw);

/// Every value 0..n-1 once in random order, one `next()` per value.
std::vector<int> randomOrder(int n, const std::function<long()>& next);

/// `count` distinct numbers of 1..n in the order drawn (fewer when n < count), one `next()`
/// each.
std::vector<int> drawLevelBank(int count, int n, const std::function<long()>& next);

/// The direction of a step from one tile to a neighbour.
enum class Step { None, Down, Up, Right, Left };
/// Below, above, right of or left of `from` (tested in that order); None for any tile that is
/// not one of the four neighbours.
Step stepBetween(const Cell& from, const Cell& to);

/// The route games' score after a number of solved stages: 0, then 60, and 20 more for each
/// further one.
int scoreFor(int solvedStages);

/// Reads a stage key as a decimal integer (missing or not a number: 0).
int stageInt(const std::map<std::string, std::string>& stage, const char* key);

}  // namespace routetiles
