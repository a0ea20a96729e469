#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Value.h"

/// The stage map's data, read into plain values by pure functions: the date week, the stage
/// table "<month>/StageLockList.plist", the unlock rule and the month star counter. Data out of
/// range is clamped or skipped with one log line, never indexed out of bounds.
namespace stagemap {

/// Entry of the school-year months (September = 0) that follows calendar month 1..12: August
/// gives September, December January.
int dateMonthIndex(int calendarMonth);
/// Week of the month by the day: 1 for 1..11, 2 for 12..18, 3 for 19..25, 4 from 26.
int dateWeek(int day);

/// One entry of the stage table.
struct LockEntry {
    /// mapIndex unlocked by one star; -1 none.
    int starLock = -1;
    /// mapIndex unlocked by three stars; -1 none.
    int maxStarLock = -1;
    /// "curWeek", 1..4.
    int week = 1;
    /// ("posX", "posY") / 100.
    engine::Vec2 position;
    /// "stageType" present.
    bool hasType = false;
    /// "objIndex".
    int icon = 0;
    /// "objlv": 1 normal, 2 hard, 3 boss (1 when absent).
    int kind = 1;
    /// "stageType" without "objlv".
    bool kindMissing = false;
};

/// The leading decimal integer of a text (optional sign); 0 without one.
int leadingNumber(const std::string& text);

/// Reads `nodeCount` entries from the table. Missing entries read as defaults (week 1, at the
/// page's corner); lock targets that are not a mapIndex of the month read as -1. Each kind of
/// fault is logged once.
std::vector<LockEntry> readLockList(const engine::ValueVector& table, int nodeCount);

/// What the unlock rule looks at of one node.
struct NodeProgress {
    int stars = 0;
    int starLock = -1;
    int maxStarLock = -1;
    int week = 1;
};

/// The nodes unlocked by the rule: node 0; the one-star target of every node with a star; the
/// three-star target of every node with three stars; only from nodes of weeks up to `openWeek`.
/// Targets outside the list are skipped.
std::vector<bool> unlockedNodes(const std::vector<NodeProgress>& nodes, int openWeek);

/// The "PlayerPos" to use: the stored one when it is a mapIndex of the month, else 0.
int clampPlayerPos(int stored, int nodeCount);

/// The month's star maximum by its entry (September = 0); 81 outside 0..11.
int monthStarMaximum(int monthIndex);
/// "<stars>/<maximum>".
std::string starCounterText(const std::string& stars, int monthIndex);

/// The month-end event of a month entry (September 5 ... August 16); 0 outside 0..11.
int monthEndEvent(int monthIndex);
/// Entry of the month name in the school-year months, or -1.
int monthIndexOf(const std::string& month);

/// True for a month that comes with the app (September) and so has no package to download
/// again.
bool shipsWithApp(int monthIndex);

/// True when the name is one of the twelve month folders (the only names whose folder and zip
/// the missing-content frame may delete).
bool isMonthFolderName(const std::string& month);

}  // namespace stagemap
