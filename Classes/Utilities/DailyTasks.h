#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <string>

#include "engine/Value.h"

/// The day's three tasks in the user record's `DailyTasks` object: the draw from the task table
/// by calendar month and week, the record of a played stage, and the reading the panel and the
/// stage map's gift check use. Every value is a string; a missing key reads as "0" and is
/// created when written. Main thread only.
namespace dailytasks {

/// The task table: month name ("January".."December") -> week name ("W1".."W4") -> list of
/// entries with "stageID", "objIndex" and "objLv".
inline constexpr const char* kTableFile = "UILayer/DailyTasks.plist";
/// The record's object and the key prefixes of its three slots.
inline constexpr const char* kObject = "DailyTasks";
inline constexpr const char* kSlots[3] = {"first", "second", "third"};

/// One task as the record holds it.
struct Task {
    int stageId = 0;
    int picture = 0;  // number of the task's game picture
    int level = 0;    // 1 normal, 2 hard, 3 boss
    bool done = false;
};

/// The day as the record holds it.
struct Day {
    Task tasks[3];
    bool giftGiven = false;
    int doneCount() const;
    /// All three done and the gift not given yet: the stage map hands it out.
    bool giftDue() const;
};

/// Reads the record's tasks (a record without the object reads as a day of "0"s).
Day read(const rapidjson::Value& record);

/// The draw's "seed with the time, next value modulo n": seeds the 48-bit generator with the
/// current whole second and returns its next value modulo n, on every call.
int dailyTaskRandom(int n);

/// Draws the day: sets "getGift" and the three done flags to "0", then shuffles the positions of
/// the table's list for `month` (1 January .. 12 December) and `week` (1..4) the standard way
/// (position i from 1 to n-1 swapped with random(i + 1)) and writes the entries at the first
/// three positions into the slots. Without a list of at least three entries the slots are
/// cleared to "0" (so no earlier task can be done again), a line is logged and false returned.
/// Does not save. `record` must be an object.
bool draw(rapidjson::Document& record, const engine::ValueMap& table, int month, int week,
          const std::function<int(int)>& random);

/// Marks done every task whose stage id equals `stageId`. Does not save. `record` must be an
/// object.
void recordPlayed(rapidjson::Document& record, int stageId);

/// The stage map's gift check: when all three tasks are done and the gift not yet given, sets
/// "getGift" to "1" and returns true (the gift comes once per draw). Does not save. `record`
/// must be an object.
bool claimGift(rapidjson::Document& record);

/// The signed-in child's record: `recordPlayed` on it; a record that is not loaded is left alone.
/// What the results screen calls after a round (it does not save).
void updateDailyTasksData(int stageId);

}  // namespace dailytasks
