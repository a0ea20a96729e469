/*
 * Holds the maze's tile tables and movement rules as functions on plain values. readMap turns the
 * map's strings into entries; tileKind, tileShape and bridgeParts then describe the body and
 * animation each type needs, while record files the tiles that matter during play into the
 * caller's Records. The remaining functions answer questions about a position or velocity from
 * those cells. Positions are in units and cells are steps of kCell, so both must not be mixed in
 * one call.
 */
#include "games/physics/G13GravityMaze/G13Data.h"

#include <cmath>

#include "Utilities/Utilities.h"
#include "games/physics/PhysicsFrame/PhysicsFrame.h"

using engine::Size;
using engine::Vec2;

namespace g13 {

namespace {

constexpr float kPi = 3.14159265358979323846f;

float radians(float degrees) { return degrees * kPi / 180.f; }

// Points of an arc of `radius` about `centre`, every 10 degrees from `from` to `to` (both
// included), in the direction from one to the other.
void arc(std::vector<Vec2>& out, const Vec2& centre, float radius, int from, int to) {
    // The loop ends only when the angle equals `to`, so the two ends must differ by a multiple of
    // 10. From 180 to 0 gives 19 points.
    const int step = to >= from ? 10 : -10;
    for (int a = from;; a += step) {
        out.emplace_back(centre.x + radius * std::cos(radians(static_cast<float>(a))),
                         centre.y + radius * std::sin(radians(static_cast<float>(a))));
        if (a == to) break;
    }
}

const char* const kMagnetNames[4] = {"attract1", "attract2", "attract3", "attract4"};
const char* const kFanNames[4] = {"rotate1", "rotate2", "rotate3", "rotate4"};
const char* const kSpringNames[4] = {"flex1", "flex2", "flex3", "flex4"};

// Cell offsets of each direction, up, down, left, right.
const Vec2 kStep[4] = {Vec2(0.f, 1.f), Vec2(0.f, -1.f), Vec2(-1.f, 0.f), Vec2(1.f, 0.f)};

}  // namespace

bool readTileEntry(const std::string& text, TileEntry& entry) {
    // The first field is skipped and anything after the fifth is ignored: a_12_0_3_5 reads as type
    // 12, variant 0, cell (3, 5). With too few fields the entry is left untouched.
    const std::vector<std::string> fields = split(text, "_");
    if (fields.size() < 5) return false;
    entry.type = physicsframe::leadingInt(fields[1]);
    entry.variant = physicsframe::leadingInt(fields[2]);
    entry.cx = physicsframe::leadingInt(fields[3]);
    entry.cy = physicsframe::leadingInt(fields[4]);
    return true;
}

// Both parts of the map are optional. An absent or null index leaves hasMapIdx unset, and a
// missing list gives no tiles. A bad entry is noted in faults and the reading goes on.
MapFile readMap(const engine::ValueMap& map) {
    MapFile file;
    auto idx = map.find("mapIdx");
    if (idx != map.end() && !idx->second.isNull()) {
        file.hasMapIdx = true;
        file.mapIdx = idx->second.asInt();
    }
    auto datas = map.find("datas");
    if (datas == map.end() || datas->second.getType() != engine::Value::Type::VECTOR) return file;
    int index = 0;
    for (const engine::Value& value : datas->second.asValueVector()) {
        TileEntry entry;
        const std::string text = value.asString();
        if (readTileEntry(text, entry))
            file.tiles.push_back(entry);
        else
            file.faults.push_back(physicsframe::format("entry %d \"%s\" has fewer than five fields", index, text.c_str()));
        // Counts the rejected entries too, so a fault names the position in the map's own list.
        ++index;
    }
    return file;
}

bool tileKind(int type, TileKind& kind) {
    // An unknown type returns before `kind` is touched. For a known one it is reset first, so a
    // caller may reuse one object without values left from the tile before.
    if (type < kFirstType || type > kLastType) return false;
    kind = TileKind();
    // The tests form a ladder, each upper bound relying on the ones before it: `type <= 11` here
    // means 8 to 11. The array indexes below depend on that too, so a new type has to go in at its
    // place in the order.
    if (type <= 7) {
        kind.z = 5;  // start, slow, fast and push tiles
    } else if (type <= 11) {
        kind.body = BodyKind::kPictureBox;  // stopper blocks
    } else if (type <= 15) {
        kind.body = BodyKind::kPictureBox;
        kind.animation = "magnet";
        kind.animationName = kMagnetNames[type - 12];
    } else if (type == 16) {
        kind.z = 15;  // cover tile
    } else if (type == kBlackHole) {
        kind.z = 5;
        kind.animation = "blackhole";
        kind.animationName = "rotate";
        kind.animationAt = Vec2(60.f, 5.f);
    } else if (type <= kTeleportLast) {
        kind.z = 5;
    } else if (type <= 26) {
        kind.body = BodyKind::kPictureBox;
        kind.animation = "fan";
        kind.animationName = kFanNames[type - 23];
    } else if (type <= 30) {
        kind.body = BodyKind::kPictureBox;  // cannons
    } else if (type <= 34) {
        kind.body = BodyKind::kPictureBox;
        kind.animation = "spring";
        kind.animationName = kSpringNames[type - 31];
        if (type >= 33) kind.animationAt = Vec2(60.f, 30.f);
    } else if (type <= kOneWayLast) {
        kind.body = BodyKind::kOffsetBox;
        const bool across = type <= 36;
        kind.boxSize = across ? Size(120.f, 20.f) : Size(20.f, 120.f);
        // The bar is 20 thick and centred 50 from the tile's middle, so it covers 40 to 60 and
        // ends flush with the tile's edge.
        const Vec2 at[4] = {Vec2(0.f, 50.f), Vec2(0.f, -50.f), Vec2(-50.f, 0.f), Vec2(50.f, 0.f)};
        kind.boxAt = at[type - kOneWayFirst];
        kind.contactTestBitmask = 53 + (type - kOneWayFirst);
    } else if (type == kGoal) {
        kind.z = 5;
        kind.animation = "end";
        kind.animationName = "rotate";
    } else if (type == 40) {
        kind.body = BodyKind::kPictureBox;
    } else if (type <= 52) {
        kind.body = BodyKind::kPolygon;
    } else if (type <= 56) {
        kind.body = BodyKind::kEdgeChain;
    } else if (type == 57) {
        kind.z = 5;
    } else {
        kind.body = BodyKind::kBridge;
    }
    return true;
}

std::vector<Vec2> tileShape(int type) {
    std::vector<Vec2> points;
    if (type >= 41 && type <= 44) {
        std::vector<Vec2> base;
        // The base shape is a half disc standing on the tile's lower edge, from (-60, -60) over
        // (0, 0) to (60, -60). The other three types are turns of it by 180 and 90 degrees either
        // way, which keep the order of the points, where a mirror image would reverse it.
        arc(base, Vec2(0.f, -60.f), 60.f, 180, 0);
        for (const Vec2& p : base) {
            switch (type) {
                case 41: points.push_back(p); break;
                case 42: points.emplace_back(-p.x, -p.y); break;
                case 43: points.emplace_back(-p.y, p.x); break;
                default: points.emplace_back(p.y, -p.x); break;
            }
        }
        return points;
    }
    switch (type) {
        case 45: return {Vec2(-60.f, -60.f), Vec2(-60.f, 60.f), Vec2(60.f, -60.f)};
        case 46: return {Vec2(-60.f, -60.f), Vec2(-60.f, 60.f), Vec2(60.f, 60.f)};
        case 47: return {Vec2(-60.f, 60.f), Vec2(60.f, 60.f), Vec2(60.f, -60.f)};
        case 48: return {Vec2(60.f, 60.f), Vec2(60.f, -60.f), Vec2(-60.f, -60.f)};
        // Types 49 to 52 are quarter discs filling the tile: ten arc points of radius 120, closed
        // by the corner that is the arc's centre.
        case 49: arc(points, Vec2(-60.f, -60.f), 120.f, 90, 0); points.emplace_back(-60.f, -60.f); break;
        case 50: arc(points, Vec2(-60.f, 60.f), 120.f, 0, -90); points.emplace_back(-60.f, 60.f); break;
        case 51: arc(points, Vec2(60.f, 60.f), 120.f, 180, 270); points.emplace_back(60.f, 60.f); break;
        case 52: arc(points, Vec2(60.f, -60.f), 120.f, 180, 90); points.emplace_back(60.f, -60.f); break;
        case 53:
            // Types 53 to 56 are the hollow counterparts, the part of the tile outside the quarter
            // disc. The arc starts 10 degrees late because its first point would coincide with the
            // corner appended last: here 180 degrees would give (-60, 60) again.
            arc(points, Vec2(60.f, 60.f), 120.f, 190, 270);
            points.emplace_back(-60.f, -60.f), points.emplace_back(-60.f, 60.f);
            break;
        case 54:
            arc(points, Vec2(60.f, -60.f), 120.f, 170, 90);
            points.emplace_back(-60.f, 60.f), points.emplace_back(-60.f, -60.f);
            break;
        case 55:
            arc(points, Vec2(-60.f, -60.f), 120.f, 80, 0);
            points.emplace_back(60.f, 60.f), points.emplace_back(-60.f, 60.f);
            break;
        case 56:
            arc(points, Vec2(-60.f, 60.f), 120.f, -10, -90);
            points.emplace_back(60.f, -60.f), points.emplace_back(60.f, 60.f);
            break;
        default: break;
    }
    // Types without a shape of their own come back with an empty list.
    return points;
}

std::array<BridgePart, 4> bridgeParts(bool horizontal) {
    // Angles whose sines shape the two curved walls: 11 points, 12 units apart, span a tile of
    // 120. The first wall bulges by about 20.5 units in the middle, the second by about 25.4.
    static const float a[11] = {0, 6, 11, 15, 18, 20, 18, 15, 11, 6, 0};
    static const float b[11] = {0, 7, 13, 18, 22, 25, 22, 18, 13, 7, 0};
    std::array<BridgePart, 4> parts;
    for (int i = 0; i <= 10; ++i) {
        const float sa = 60.f * std::sin(radians(a[i]));
        const float sb = 60.f * std::sin(radians(b[i]));
        const float t = 12.f * static_cast<float>(i);
        if (horizontal) {
            parts[0].chain.emplace_back(-60.f + t, sa);
            parts[1].chain.emplace_back(-60.f + t, sb);
        } else {
            // The y values are shifted to offset the part's `at`: with +58 the first wall runs
            // from -62 to 58, and with -58 the second runs from -58 to 62.
            parts[0].chain.emplace_back(60.f + sa, -120.f + t);
            parts[1].chain.emplace_back(-60.f + sb, t);
        }
    }
    parts[0].at = Vec2(0.f, 58.f);
    parts[1].at = Vec2(0.f, -58.f);
    if (horizontal) {
        parts[2].at = Vec2(58.f, 0.f), parts[3].at = Vec2(-58.f, 0.f);
        // The straight parts are 4 thick and centred at 58, so their outer side lies on the tile's
        // edge at 60.
        parts[2].box = parts[3].box = Size(4.f, 120.f);
    } else {
        parts[2].at = Vec2(0.f, 58.f), parts[3].at = Vec2(0.f, -58.f);
        parts[2].box = parts[3].box = Size(120.f, 4.f);
    }
    return parts;
}

void Records::clearLists() {
    // The reset matters for record, which takes a zero coordinate in `a` as a free slot; ends left
    // from an earlier map would send new ones to `b`. Start and goal are not lists and keep their
    // values.
    for (Pair& pair : teleportEnds) pair = Pair();
    stopZones.clear();
    for (auto& direction : magnetReach)
        for (auto& list : direction) list.clear();
    for (auto& direction : fanReach)
        for (auto& list : direction) list.clear();
    for (auto& list : cannonCells) list.clear();
    bridgeCellsH.clear();
    bridgeCellsV.clear();
}

void record(Records& records, const TileEntry& tile) {
    const Vec2 cell(static_cast<float>(tile.cx), static_cast<float>(tile.cy));
    const int type = tile.type;
    if (type == kStart) {
        records.startPoint = cellCentre(cell.x, cell.y);
        records.hasStart = true;
    } else if (type == kGoal) {
        records.goalPoint = cellCentre(cell.x, cell.y);
        records.hasGoal = true;
    } else if (type >= 8 && type <= 11) {
        // Two cells are one whole tile, as squareContains uses a square two cells wide. A stopper
        // of type 8 at (4, 6) gets its zone at (4, 8), the square directly above.
        records.stopZones.push_back(cell + kStep[type - 8] * 2.f);
    } else if ((type >= 12 && type <= 15) || (type >= 23 && type <= 26)) {
        const bool fan = type >= 23;
        const int direction = type - (fan ? 23 : 12);
        auto& lists = fan ? records.fanReach[direction] : records.magnetReach[direction];
        // Stores the squares 2, 4 and 6 cells away under distance 0, 1 and 2, the index reachRule
        // expects. A magnet of type 15 at (4, 6) reaches (6, 6), (8, 6) and (10, 6).
        for (int d = 0; d < 3; ++d) lists[d].push_back(cell + kStep[direction] * (2.f * (d + 1)));
    } else if (type >= kTeleportFirst && type <= kTeleportLast) {
        Records::Pair& pair = records.teleportEnds[type - kTeleportFirst];
        // The first tile of a pair fills `a` and the next one `b`. A zero coordinate marks `a` as
        // free, so teleport tiles need cells that are non-zero on both axes.
        if (pair.a.x == 0.f || pair.a.y == 0.f)
            pair.a = cell;
        else
            pair.b = cell;
    } else if (type >= 27 && type <= 30) {
        records.cannonCells[type - 27].push_back(cell);
    } else if (type == kBridgeH) {
        records.bridgeCellsH.push_back(cell);
    } else if (type == kBridgeV) {
        records.bridgeCellsV.push_back(cell);
    }
}

Vec2 roundedCell(const Vec2& p) { return Vec2(std::round(p.x / kCell), std::round(p.y / kCell)); }

// The four grid points around p. When a coordinate falls exactly on the grid, floor and ceil agree
// and the same cell appears more than once.
std::array<Vec2, 4> nearCells(const Vec2& p) {
    const float x0 = std::floor(p.x / kCell), x1 = std::ceil(p.x / kCell);
    const float y0 = std::floor(p.y / kCell), y1 = std::ceil(p.y / kCell);
    return {Vec2(x0, y0), Vec2(x0, y1), Vec2(x1, y0), Vec2(x1, y1)};
}

bool squareContains(const Vec2& cell, const Vec2& p) {
    const float left = kCell * cell.x - kCell, bottom = kCell * cell.y - kCell;
    // The borders belong to the square, so a point on the edge between two neighbours is in both.
    return p.x >= left && p.x <= left + 2.f * kCell && p.y >= bottom && p.y <= bottom + 2.f * kCell;
}

// Enforces a least speed along one axis and leaves a faster ball as it is; the nearer the square,
// the higher the speed. Magnets push towards themselves, fans away. For the upward magnet at
// distance 1, a vertical speed of 10 becomes -60, while -80 stays.
Vec2 reachRule(bool fan, int direction, int distance, const Vec2& v) {
    const float s = distance == 0 ? 90.f : distance == 1 ? 60.f : 30.f;
    Vec2 out = v;
    if (!fan) {
        switch (direction) {
            case kUp: if (out.y > -s) out.y = -s; break;
            case kDown: if (out.y < s) out.y = s; break;
            case kLeft: if (out.x < s) out.x = s; break;
            default: if (out.x > -s) out.x = -s; break;
        }
    } else {
        switch (direction) {
            case kUp: if (out.y < s) out.y = s; break;
            case kDown: if (out.y > -s) out.y = -s; break;
            case kLeft: if (out.x > -30.f) out.x = -30.f; break;  // the left fan blows at 30 at every distance
            default: if (out.x < s) out.x = s; break;
        }
    }
    return out;
}

Vec2 entryVelocity(int type, const Vec2& v, bool& speedSound) {
    // Cleared first, so the caller's old value cannot survive a tile without a sound.
    speedSound = false;
    switch (type) {
        case kSlow: return v * 0.6f;
        case kFast: speedSound = true; return v * 1.4f;
        // The push is added only when the ball is at rest on that axis or already moving that way;
        // a ball coming against it keeps its velocity. The sound flag is set in either case.
        case kPushUp: speedSound = true; return v.y >= 0.f ? v + Vec2(0.f, 300.f) : v;
        case kPushDown: speedSound = true; return v.y <= 0.f ? v + Vec2(0.f, -300.f) : v;
        case kPushLeft: speedSound = true; return v.x <= 0.f ? v + Vec2(-300.f, 0.f) : v;
        case kPushRight: speedSound = true; return v.x >= 0.f ? v + Vec2(300.f, 0.f) : v;
        default: return v;
    }
}

// Decides by the sign of the contact normal on the tile's own axis. A normal with no part along
// that axis is refused, and other types accept every contact.
bool oneWayAccepts(int type, const Vec2& n) {
    switch (type) {
        case 35: return n.y < 0.f;
        case 36: return n.y > 0.f;
        case 37: return n.x > 0.f;
        case 38: return n.x < 0.f;
        default: return true;
    }
}

// Adds to the velocity rather than replacing it, and only when the normal shows contact with the
// springing side: type 31 turns (50, -100) into (50, 200). Contacts on the other sides leave the
// velocity unchanged.
Vec2 springPush(int type, const Vec2& n, const Vec2& v) {
    switch (type) {
        case 31: return n.y < 0.f ? v + Vec2(0.f, 300.f) : v;
        case 32: return n.y > 0.f ? v + Vec2(0.f, -300.f) : v;
        case 33: return n.x > 0.f ? v + Vec2(-300.f, 0.f) : v;
        case 34: return n.x < 0.f ? v + Vec2(300.f, 0.f) : v;
        default: return v;
    }
}

BridgeState bridgeState(const Vec2& cell, const Vec2& p, bool horizontal) {
    // The neighbouring squares are tested before the bridge's own, so a point on a shared edge
    // already counts as being at that neighbour. For a horizontal bridge at (4, 4), a ball over
    // (6, 4) or (2, 4) is going across, and one over (4, 6) or (4, 2) under.
    const bool side = squareContains(cell + Vec2(2.f, 0.f), p) || squareContains(cell - Vec2(2.f, 0.f), p);
    const bool end = squareContains(cell - Vec2(0.f, 2.f), p) || squareContains(cell + Vec2(0.f, 2.f), p);
    if (side) return horizontal ? BridgeState::kAcross : BridgeState::kUnder;
    if (end) return horizontal ? BridgeState::kUnder : BridgeState::kAcross;
    if (!squareContains(cell, p)) return BridgeState::kOutside;
    return BridgeState::kOwn;
}

Vec2 teleportTarget(const Records& records, int pair, const Vec2& last) {
    // An index outside the pairs throws here.
    const Records::Pair& ends = records.teleportEnds.at(static_cast<std::size_t>(pair));
    // Comparing floats exactly works because cells are stored from whole numbers. Any cell other
    // than `a` leads to `a`, so `last` should be one of the pair's two ends.
    return last == ends.a ? ends.b : ends.a;
}

}  // namespace g13
