/*
 * Keeps the three daily tasks inside the user's JSON record: drawing them from a month and week
 * table, marking them done and handing out one gift. The draw fills the three slots and clears
 * their done flags and the gift flag; playing a stage then sets the flag of the matching slot, and
 * the gift can be claimed once all three are set. The record holds the state as text, and read()
 * turns it into a Day of numbers and flags. The functions change the document they are given and
 * keep no state of their own.
 */
#include "Utilities/DailyTasks.h"

#include <numeric>
#include <utility>
#include <vector>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace dailytasks {

namespace {

// These names are the month keys looked up in the task table, so their spelling must match it.
const char* const kCalendarMonths[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

std::string key(int slot, const char* field) {
    return std::string(kSlots[slot]) + field;
}

/// The week's list of the table, or null when the month or the week is missing.
const engine::ValueVector* weekList(const engine::ValueMap& table, const std::string& month,
                                    const std::string& week) {
    auto m = table.find(month);
    // The type is checked along with the presence, so a malformed table ends as a missing week.
    // The pointer returned refers into the table and is good only while the table is unchanged.
    if (m == table.end() || m->second.getType() != engine::Value::Type::MAP) return nullptr;
    const engine::ValueMap& weeks = m->second.asValueMap();
    auto w = weeks.find(week);
    if (w == weeks.end() || w->second.getType() != engine::Value::Type::VECTOR) return nullptr;
    return &w->second.asValueVector();
}

std::string field(const engine::Value& entry, const char* name) {
    // Falls back to the text "0", the same value an undrawn slot gets, so a damaged entry still
    // leaves every key filled.
    if (entry.getType() != engine::Value::Type::MAP) return "0";
    const engine::ValueMap& map = entry.asValueMap();
    auto it = map.find(name);
    return it == map.end() ? "0" : it->second.asString();
}

}  // namespace

int Day::doneCount() const {
    int done = 0;
    for (const Task& task : tasks) done += task.done ? 1 : 0;
    return done;
}

bool Day::giftDue() const {
    return doneCount() == 3 && !giftGiven;
}

Day read(const rapidjson::Value& record) {
    const rapidjson::Value* tasks = userdoc::member(&record, kObject);
    Day day;
    for (int slot = 0; slot < 3; ++slot) {
        Task& task = day.tasks[slot];
        task.stageId = userdoc::leadingInt(tasks, key(slot, "ID").c_str());
        task.picture = userdoc::leadingInt(tasks, key(slot, "Index").c_str());
        task.level = userdoc::leadingInt(tasks, key(slot, "Lv").c_str());
        task.done = userdoc::leadingInt(tasks, key(slot, "Suc").c_str()) == 1;
    }
    day.giftGiven = userdoc::leadingInt(tasks, "getGift") == 1;
    return day;
}

int dailyTaskRandom(int n) {
    // Seeds anew from the wall clock on each call, so the result depends only on n and the current
    // second. n is the divisor and must not be 0; draw asks with 2 or more.
    engine::random::seed48(static_cast<long>(engine::clock::wallSeconds()));
    return static_cast<int>(engine::random::next48() % n);
}

bool draw(rapidjson::Document& record, const engine::ValueMap& table, int month, int week,
          const std::function<int(int)>& random) {
    auto& alloc = record.GetAllocator();
    rapidjson::Value& tasks = userdoc::objectMember(record, kObject, alloc);
    // The flags are reset before the table is looked at, so yesterday's progress is gone even when
    // the draw fails.
    userdoc::setText(tasks, "getGift", "0", alloc);
    for (int slot = 0; slot < 3; ++slot) userdoc::setText(tasks, key(slot, "Suc").c_str(), "0", alloc);

    const std::string monthName = month >= 1 && month <= 12 ? kCalendarMonths[month - 1] : "";
    const std::string weekName = week >= 1 && week <= 4 ? s_WeekStr[week - 1] : "";
    const engine::ValueVector* list = weekList(table, monthName, weekName);
    if (!list || list->size() < 3) {
        engine::log("daily tasks: %s %s holds %zu tasks, three are needed; no tasks today", monthName.c_str(),
                    weekName.c_str(), list ? list->size() : std::size_t{0});
        // Overwrites the old tasks as well, since otherwise they would remain in the record with
        // their done flags cleared.
        for (int slot = 0; slot < 3; ++slot)
            for (const char* name : {"ID", "Index", "Lv"}) userdoc::setText(tasks, key(slot, name).c_str(), "0", alloc);
        return false;
    }

    // Shuffles positions rather than entries: the table stays untouched and the three slots get
    // three different entries. With four entries and random answers 0, 2, 1 the order goes from 0
    // 1 2 3 to 1 0 2 3, stays so, and ends as 1 3 2 0, so the slots take entries 1, 3 and 2.
    std::vector<int> order(list->size());
    std::iota(order.begin(), order.end(), 0);
    for (std::size_t i = 1; i < order.size(); ++i) {
        int j = random(static_cast<int>(i + 1));
        // An answer outside 0 to i is ignored, which keeps the order a valid permutation whatever
        // generator is passed in.
        if (j >= 0 && static_cast<std::size_t>(j) <= i) std::swap(order[i], order[static_cast<std::size_t>(j)]);
    }
    for (int slot = 0; slot < 3; ++slot) {
        const engine::Value& entry = (*list)[static_cast<std::size_t>(order[static_cast<std::size_t>(slot)])];
        userdoc::setText(tasks, key(slot, "ID").c_str(), field(entry, "stageID"), alloc);
        userdoc::setText(tasks, key(slot, "Index").c_str(), field(entry, "objIndex"), alloc);
        userdoc::setText(tasks, key(slot, "Lv").c_str(), field(entry, "objLv"), alloc);
    }
    return true;
}

void recordPlayed(rapidjson::Document& record, int stageId) {
    auto& alloc = record.GetAllocator();
    rapidjson::Value& tasks = userdoc::objectMember(record, kObject, alloc);
    // Checks all slots without stopping at the first match. Playing the same stage again only
    // writes "1" once more.
    for (int slot = 0; slot < 3; ++slot)
        if (userdoc::leadingInt(&tasks, key(slot, "ID").c_str()) == stageId)
            userdoc::setText(tasks, key(slot, "Suc").c_str(), "1", alloc);
}

bool claimGift(rapidjson::Document& record) {
    // The stored gift flag makes a second claim return false until the next draw sets it back to
    // "0".
    if (!read(record).giftDue()) return false;
    auto& alloc = record.GetAllocator();
    userdoc::setText(userdoc::objectMember(record, kObject, alloc), "getGift", "1", alloc);
    return true;
}

void updateDailyTasksData(int stageId) {
    rapidjson::Document* record = Global::getInstance()->getUserDataManager()->getUserInfoDoc();
    // Members can only be added to a JSON object, so a record that is not loaded is left alone and
    // the play is just logged.
    if (!record->IsObject()) {
        engine::log("daily tasks: no user record loaded; stage %d not recorded", stageId);
        return;
    }
    recordPlayed(*record, stageId);
}

}  // namespace dailytasks
