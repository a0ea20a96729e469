/*
 * Turns a maze dictionary into a Maze and judges what the player does in it. readMaze takes the
 * walls first, then the start and end, then the food and obstacle slots, and last checks that the
 * points to be reached lie inside the design area. The helpers pass failure up as false with a
 * reason in why, and the first failure ends the reading. Judging rests on the slot numbers:
 * foodOrderOf lists the wanted order, biteRight checks the latest bite against it and mazeRight
 * the whole list.
 */
#include "games/physics/G03Maze/G03Data.h"

#include <cmath>
#include <cstdlib>

#include "Utilities/Utilities.h"
#include "games/physics/PhysicsFrame/PhysicsFrame.h"

using engine::Vec2;
using physicsframe::format;

namespace g03 {

namespace {

// The numbers of an "_"-separated string; false when it holds fewer than `need`.
bool numbers(const std::string& text, std::size_t need, std::vector<std::string>& fields) {
    fields = split(text, "_");
    return fields.size() >= need;
}

float number(const std::string& field) { return physicsframe::leadingFloat(field); }

// A food (fields 2) or obstacle (fields 3) slot; an empty slot needs only x_y.
bool readSlot(const engine::ValueMap& file, const std::string& key, std::size_t fields, Slot& slot, std::string& why) {
    auto it = file.find(key);
    slot = Slot();
    if (it == file.end()) return true;
    std::vector<std::string> parts;
    const std::string text = it->second.asString();
    if (!numbers(text, 2, parts)) {
        why = format("\"%s\" holds \"%s\", not x_y", key.c_str(), text.c_str());
        return false;
    }
    if (std::strtod(parts[1].c_str(), nullptr) <= 90.0) return true;
    if (parts.size() < fields) {
        why = format("\"%s\" holds \"%s\", fewer than %zu fields", key.c_str(), text.c_str(), fields);
        return false;
    }
    slot.used = true;
    slot.at = Vec2(number(parts[0]), number(parts[1]));
    if (fields > 2) slot.picture = physicsframe::leadingInt(parts[2]);
    return true;
}

// Reads four numbers as two points, so "10_20_30_40" gives (10, 20) and (30, 40). Unlike a slot,
// the key must be present. Both points are written only after the checks have passed.
bool readPair(const engine::ValueMap& file, const char* key, Vec2& first, Vec2& second, std::string& why) {
    auto it = file.find(key);
    if (it == file.end()) {
        why = format("no \"%s\"", key);
        return false;
    }
    std::vector<std::string> parts;
    const std::string text = it->second.asString();
    if (!numbers(text, 4, parts)) {
        why = format("\"%s\" holds \"%s\", fewer than four numbers", key, text.c_str());
        return false;
    }
    first = Vec2(number(parts[0]), number(parts[1]));
    second = Vec2(number(parts[2]), number(parts[3]));
    return true;
}

// The widest wall a maze draws, and the design area everything a child reaches lies in.
constexpr float kWidestWall = 100.f;
constexpr float kAreaWidth = 1136.f, kAreaHeight = 768.f;

// Text can parse to infinity or to a value that is not a number; such a coordinate must not reach
// the geometry.
bool finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// False, with the reason, when a point the child must reach lies off the design area.
bool reachable(const Vec2& p, const std::string& what, std::string& why) {
    // The edges count as inside: x from 0 to 1136 and y from 0 to 768.
    if (finite(p) && p.x >= 0.f && p.x <= kAreaWidth && p.y >= 0.f && p.y <= kAreaHeight) return true;
    why = format("%s (%g, %g) lies off the screen", what.c_str(), static_cast<double>(p.x), static_cast<double>(p.y));
    return false;
}

}  // namespace

// The maze is reset first and filled step by step, so after a false return it may hold part of the
// file; use it only when the result is true.
bool readMaze(const engine::ValueMap& file, int playType, Maze& maze, std::string& why) {
    maze = Maze();
    auto lines = file.find("lines");
    if (lines == file.end() || lines->second.getType() != engine::Value::Type::VECTOR) {
        why = "no \"lines\"";
        return false;
    }
    int index = 0;
    for (const engine::Value& value : lines->second.asValueVector()) {
        if (value.getType() != engine::Value::Type::MAP) {
            why = format("line %d is not a dictionary", index);
            return false;
        }
        const engine::ValueMap& entry = value.asValueMap();
        Line line;
        auto width = entry.find("linewidth");
        auto points = entry.find("points");
        if (width == entry.end() || points == entry.end() || points->second.getType() != engine::Value::Type::VECTOR) {
            why = format("line %d lacks \"linewidth\" or \"points\"", index);
            return false;
        }
        line.width = number(width->second.asString());
        // The finite test is needed beside the two comparisons, since both are false for a value
        // that is not a number and would let it through.
        if (!std::isfinite(line.width) || line.width <= 0.f || line.width > kWidestWall) {
            why = format("line %d is %g wide, not above 0 and at most %g", index, static_cast<double>(line.width),
                         static_cast<double>(kWidestWall));
            return false;
        }
        for (const engine::Value& point : points->second.asValueVector()) {
            std::vector<std::string> parts;
            const std::string text = point.asString();
            if (!numbers(text, 2, parts)) {
                why = format("line %d has the point \"%s\", not x_y", index, text.c_str());
                return false;
            }
            line.points.emplace_back(number(parts[0]), number(parts[1]));
            if (!finite(line.points.back())) {
                why = format("line %d has the point \"%s\", not a number", index, text.c_str());
                return false;
            }
        }
        maze.lines.push_back(std::move(line));
        ++index;
    }
    Vec2 unused;
    // Only the second point of "start2Pt" is kept. Of "end2Pt" both are kept, because castleFoot
    // needs the first one too.
    if (!readPair(file, "start2Pt", unused, maze.startPoint, why)) return false;
    if (!readPair(file, "end2Pt", maze.endFirst, maze.endPoint, why)) return false;
    // For other play types the food slots keep their reset state, unused, so the food check
    // further down passes over them.
    if (playType == 2)
        for (int i = 0; i < kFoodSlots; ++i)
            if (!readSlot(file, format("FoodPt%d", i + 1), 2, maze.foods[static_cast<std::size_t>(i)], why)) return false;
    for (int k = 0; k < kBarrierSlots; ++k)
        if (!readSlot(file, format("Barrier%d", k + 1), 3, maze.barriers[static_cast<std::size_t>(k)], why)) return false;
    // The checks stop at the first point that fails, so why names that one and is not overwritten
    // by a later one.
    if (!reachable(maze.startPoint, "the start", why) || !reachable(maze.endPoint, "the end", why)) return false;
    for (int i = 0; i < kFoodSlots; ++i)
        if (maze.foods[static_cast<std::size_t>(i)].used &&
            !reachable(maze.foods[static_cast<std::size_t>(i)].at, format("food %d", i + 1), why))
            return false;
    for (int k = 0; k < kBarrierSlots; ++k)
        if (maze.barriers[static_cast<std::size_t>(k)].used &&
            !reachable(maze.barriers[static_cast<std::size_t>(k)].at, format("obstacle %d", k + 1), why))
            return false;
    return true;
}

// Keeps the order of the text and drops no repeats: "3_7_3" gives 3, 7, 3.
std::vector<int> readGateList(const std::string& text) {
    std::vector<int> list;
    for (const std::string& piece : split(text, "_")) list.push_back(physicsframe::leadingInt(piece));
    return list;
}

// In play type 1, entry 3 with draw 2 gives maze 17. The draw is not checked here, so the caller
// has to keep it within 1 to 5; in other types it has no effect.
int mazeNumberFor(int playType, int entry, int draw) { return playType == 1 ? entry * 5 + draw : entry; }

// Slots 0, 2 and 3 present give the order 0, 2, 3: a gap is skipped, but the numbers stay those of
// the slots.
std::vector<int> foodOrderOf(const std::array<bool, kFoodSlots>& present) {
    std::vector<int> order;
    for (int i = 0; i < kFoodSlots; ++i)
        if (present[static_cast<std::size_t>(i)]) order.push_back(i);
    return order;
}

// Looks at the latest bite alone, so it has to be asked after each one. With the order 0, 2, 3,
// eaten 0, 2 is right, and so is 1, 2, whose first bite was wrong. The size tests come first
// because they keep both indexes in range when nothing has been eaten or more than the order
// holds.
bool biteRight(const std::vector<int>& eaten, const std::vector<int>& order) {
    const std::size_t n = eaten.size();
    return n > 0 && n <= order.size() && eaten[n - 1] == order[n - 1];
}

// Compares length and content, so a correct but unfinished list is not yet right; with no foods
// wanted, an empty list is.
bool mazeRight(const std::vector<int>& eaten, const std::vector<int>& order) { return eaten == order; }

int scoreForStars(int stars) {
    switch (stars) {
        case 3: return 100;
        case 2: return 80;
        case 1: return 60;
        default: return 0;
    }
}

}  // namespace g03
