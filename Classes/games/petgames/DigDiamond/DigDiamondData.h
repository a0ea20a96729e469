#pragma once

#include <string>

#include "pet/PetRecord.h"

/// The dig game's rules as plain functions: which tile the pet can dig, what a drawn content
/// value holds, how the gem bar ticks and where a flying gem lands on it.
namespace dig {

constexpr int kRows = 4;
constexpr int kColumns = 7;
constexpr int kTiles = kRows * kColumns;
constexpr int kPetStartTile = 26;
/// Dug tiles kept before the oldest is made new.
constexpr int kQueueLimit = 10;
constexpr int kIdleSeconds = 5;

/// A tile next to the pet's: the index differs by 7 or 1. Rows are not compared, so the end of
/// one row and the start of the next count as neighbours.
bool isNeighbour(int tile, int petTile);

enum class Content { Gem, Earth, Rock };
/// 1..30 gem, 31..90 earth, 91..100 rock (0, not drawn yet, reads as earth).
Content contentOf(int value);
/// A gem's picture number 1..4.
inline int gemPicture(int value) { return value % 4 + 1; }
/// The draw of a tile's content from a non-negative random integer: 1..100.
inline int drawContent(int random) { return random % 100 + 1; }

/// One second of the bar: at 98 or less it grows by 2; at 100..102 it is set to 103 and the
/// box opens; above that (only gems move it) nothing changes.
struct BarTick {
    int percent = 0;
    bool changed = false;
    bool opensBox = false;
};
BarTick barTick(int percent);

/// Where a flying gem lands: along the bar by the percent (up to 100), else the bar's right end.
float gemTargetX(float frameX, float drawnBarWidth, int percent);

/// The usage record "petOreIn" of the game's opening.
std::string oreUsageRecord(const pet::UsageContext& context);

}  // namespace dig
