#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The drag maze's data: the maze files, the stage's gate list and the judging of a maze, as
/// plain structs and pure functions (no scene).
namespace g03 {

/// Food slots of a type-2 maze and obstacle slots of every maze.
constexpr int kFoodSlots = 4;
constexpr int kBarrierSlots = 8;
/// Mazes up to this number have start and end pictures (and, in play type 1, a castle).
constexpr int kLastFlaggedMaze = 35;

/// One wall polyline.
struct Line {
    float width = 0.f;
    std::vector<engine::Vec2> points;
};

/// A food or obstacle slot; `used` false for an empty one (y of 90 or less).
struct Slot {
    bool used = false;
    engine::Vec2 at;
    int picture = 0;  // obstacles: the picture number
};

/// One maze file read into its parts (positions in the maze root's coordinates).
struct Maze {
    std::vector<Line> lines;
    engine::Vec2 startPoint;
    engine::Vec2 endFirst;  // the first point of "end2Pt"
    engine::Vec2 endPoint;
    std::array<Slot, kFoodSlots> foods{};
    std::array<Slot, kBarrierSlots> barriers{};

    /// The castle's foot: the midpoint of the two "end2Pt" points.
    engine::Vec2 castleFoot() const { return (endFirst + endPoint) * 0.5f; }
};

/// Reads a maze dictionary for the play type (type 2 also reads the food). False with `why`
/// for a malformed file: "lines", "start2Pt" or "end2Pt" missing, or a string with fewer
/// fields than it needs. A missing food or obstacle key is an empty slot.
bool readMaze(const engine::ValueMap& file, int playType, Maze& maze, std::string& why);

/// The stage's "GQuestIdx" cut at "_", each piece read as an integer.
std::vector<int> readGateList(const std::string& text);
/// The maze number of a gate list entry: play type 1 draws one of the five mazes 5·g+1 to
/// 5·g+5 (`draw` 1..5), play type 2 plays the entry itself.
int mazeNumberFor(int playType, int entry, int draw);

/// The order in which the foods of a type-2 maze must be eaten: the tags of the slots the maze
/// holds, from 0 up.
std::vector<int> foodOrderOf(const std::array<bool, kFoodSlots>& present);
/// Whether the n-th bite (the last of `eaten`) is the one the order asks for.
bool biteRight(const std::vector<int>& eaten, const std::vector<int>& order);
/// Whether the maze's foods were eaten in full and in order.
bool mazeRight(const std::vector<int>& eaten, const std::vector<int>& order);

/// Score of the stars filled: 3, 2, 1 give 100, 80, 60; anything else 0.
int scoreForStars(int stars);

/// Where the n-th slot of the order strip lies in the panel (h = the panel's height).
inline engine::Vec2 orderSlotAt(int slot, float panelHeight) {
    return engine::Vec2(145.f + 153.f * static_cast<float>(slot), panelHeight / 2 + 7.f);
}

}  // namespace g03
