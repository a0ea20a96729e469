#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The tilt maze's data: map files, the 59 tile types and the rules of the tick, as plain
/// structs and pure functions (no scene).
namespace g13 {

/// Points per cell; a tile of 120 x 120 picture pixels at scale 0.5 covers 2 x 2 cells.
constexpr float kCell = 30.f;
/// Tag of the ball; a tile carries kBallTag + its type; bullets carry kBulletTag.
constexpr int kBallTag = 40000;
constexpr int kBulletTag = 50000;
constexpr int kFirstType = 1;
constexpr int kLastType = 59;

/// Tile types the play refers to by name.
enum TileType {
    kStart = 1,
    kSlow = 2,
    kFast = 3,
    kPushUp = 4,
    kPushDown = 5,
    kPushLeft = 6,
    kPushRight = 7,
    kBlackHole = 17,
    kTeleportFirst = 18,
    kTeleportLast = 22,
    kSpringUp = 31,
    kSpringRight = 34,
    kOneWayFirst = 35,
    kOneWayLast = 38,
    kGoal = 39,
    kBridgeH = 58,
    kBridgeV = 59,
};

/// Directions in the order of the lists: up, down, left, right.
enum Direction { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };

/// One "datas" entry: x_type_variant_cx_cy (the first field is not read).
struct TileEntry {
    int type = 0;
    int variant = 0;
    int cx = 0;
    int cy = 0;
};

/// A map file read into its parts.
struct MapFile {
    bool hasMapIdx = false;
    int mapIdx = 0;
    std::vector<TileEntry> tiles;
    /// Entries that could not be read (fewer than five fields), each described for the log.
    std::vector<std::string> faults;
};

/// Reads a map dictionary; entries of fewer than five fields are left out with a fault line,
/// types outside 1..59 are kept (they build nothing).
MapFile readMap(const engine::ValueMap& map);
/// Reads one entry; false for fewer than five fields.
bool readTileEntry(const std::string& text, TileEntry& entry);

/// How a tile's body is made.
enum class BodyKind { kNone, kPictureBox, kOffsetBox, kPolygon, kEdgeChain, kBridge };

/// What the table gives for one tile type.
struct TileKind {
    int z = 0;
    BodyKind body = BodyKind::kNone;
    /// Skeleton stem ("magnet", "blackhole", "fan", "spring", "end") or null for a picture tile.
    const char* animation = nullptr;
    const char* animationName = nullptr;
    /// Where the animation sits in the picture (pixels from its lower-left corner).
    engine::Vec2 animationAt{60.f, 0.f};
    /// Offset boxes: size and centre in picture pixels.
    engine::Size boxSize;
    engine::Vec2 boxAt;
    int contactTestBitmask = 0xFFFF;
};
/// The kind of a type 1..59; false for any other type.
bool tileKind(int type, TileKind& kind);

/// Vertices of the polygon (41..52) and edge-chain (53..56) tiles, in picture pixels about its
/// centre; empty for other types.
std::vector<engine::Vec2> tileShape(int type);

/// A bridge's four bodies: node position and shape. Rails are edge chains, end bars boxes.
struct BridgePart {
    engine::Vec2 at;
    std::vector<engine::Vec2> chain;  // empty for a box
    engine::Size box;
};
std::array<BridgePart, 4> bridgeParts(bool horizontal);

/// What the builder records of the maze for the play.
struct Records {
    engine::Vec2 startPoint;
    engine::Vec2 goalPoint;
    bool hasStart = false;
    bool hasGoal = false;
    struct Pair {
        engine::Vec2 a, b;
    };
    std::array<Pair, 5> teleportEnds{};
    std::vector<engine::Vec2> stopZones;
    /// [direction][distance 2, 4, 6].
    std::array<std::array<std::vector<engine::Vec2>, 3>, 4> magnetReach;
    std::array<std::array<std::vector<engine::Vec2>, 3>, 4> fanReach;
    std::array<std::vector<engine::Vec2>, 4> cannonCells;
    std::vector<engine::Vec2> bridgeCellsH;
    std::vector<engine::Vec2> bridgeCellsV;

    /// Back to a new maze's state; the start and goal points keep their values.
    void clearLists();
};
/// Records a built tile.
void record(Records& records, const TileEntry& tile);

/// Centre of a cell's tile in points.
inline engine::Vec2 cellCentre(float cx, float cy) { return engine::Vec2(kCell * cx, kCell * cy); }
/// The rounded cell of a point (halves away from zero).
engine::Vec2 roundedCell(const engine::Vec2& p);
/// The four cells around a point, floor and ceiling of each axis in the order the tick tries
/// them: (x0, y0), (x0, y1), (x1, y0), (x1, y1).
std::array<engine::Vec2, 4> nearCells(const engine::Vec2& p);
/// Whether p lies in the 60 x 60 square of the cell (edges included).
bool squareContains(const engine::Vec2& cell, const engine::Vec2& p);

/// The reach rule of a magnet (fan false) or fan for a direction and distance index (0, 1, 2
/// for 2, 4, 6 cells) on the velocity.
engine::Vec2 reachRule(bool fan, int direction, int distance, const engine::Vec2& v);
/// The entry effect of slow, fast and push tiles; `speedSound` tells whether it sounds.
engine::Vec2 entryVelocity(int type, const engine::Vec2& v, bool& speedSound);
/// Whether a one-way wall accepts a contact whose normal points from the ball to the wall.
bool oneWayAccepts(int type, const engine::Vec2& normal);
/// A spring's push for a ball contact (normal from the ball to the spring).
engine::Vec2 springPush(int type, const engine::Vec2& normal, const engine::Vec2& v);

/// The state a bridge takes for the ball at p.
enum class BridgeState { kAcross, kUnder, kOutside, kOwn };
BridgeState bridgeState(const engine::Vec2& cell, const engine::Vec2& p, bool horizontal);

/// The teleporter target for an entry at `last` into pair `pair` (0..4).
engine::Vec2 teleportTarget(const Records& records, int pair, const engine::Vec2& last);

}  // namespace g13
