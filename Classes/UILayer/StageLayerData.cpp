/*
 * Turns the month's stage table and stored progress into plain values that the map can index
 * without checking them again. `readLockList` reduces each lock target to a node index or -1, and
 * `unlockedNodes` follows such links to derive a fresh flag list on each call. No state is kept
 * between calls, and the only side effect is a log line. Apart from `dateMonthIndex`, which takes
 * a calendar month, month numbers here are school-year indices.
 */
#include "UILayer/StageLayerData.h"

#include <cstdlib>

#include "Utilities/Global.h"
#include "engine/Log.h"

namespace stagemap {
namespace {

std::string textOf(const engine::ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? std::string() : it->second.asString();
}

}  // namespace

int dateMonthIndex(int calendarMonth) {
    // August to December map to 0..4 and January to July to 5..11, so 12 gives 4 and 1 gives 5;
    // any other number falls back to 0.
    if (calendarMonth >= 8 && calendarMonth <= 12) return calendarMonth - 8;
    if (calendarMonth >= 1 && calendarMonth <= 7) return calendarMonth + 4;
    return 0;
}

int dateWeek(int day) {
    if (day <= 11) return 1;
    if (day <= 18) return 2;
    if (day <= 25) return 3;
    return 4;
}

int leadingNumber(const std::string& text) {
    return std::atoi(text.c_str());
}

std::vector<LockEntry> readLockList(const engine::ValueVector& table, int nodeCount) {
    // A negative count must not reach the cast, where it would become a huge size.
    std::vector<LockEntry> entries(static_cast<std::size_t>(nodeCount > 0 ? nodeCount : 0));
    if (static_cast<int>(table.size()) < nodeCount)
        engine::log("StageLayer: StageLockList.plist has %d entries for %d stages; the rest stay at their defaults",
                    static_cast<int>(table.size()), nodeCount);
    bool badTarget = false;
    auto target = [&](const std::string& text) {
        // Empty text is caught before parsing because `leadingNumber` would turn it into 0, which
        // is a real node index.
        if (text.empty()) return -1;
        int index = leadingNumber(text);
        if (index == -1) return -1;
        if (index < 0 || index >= nodeCount) {
            badTarget = true;
            return -1;
        }
        return index;
    };
    for (int p = 0; p < nodeCount && p < static_cast<int>(table.size()); ++p) {
        const engine::Value& value = table[static_cast<std::size_t>(p)];
        // A skipped entry keeps its slot with default values, so position p in the result still
        // matches row p of the table.
        if (value.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& entry = value.asValueMap();
        LockEntry& out = entries[static_cast<std::size_t>(p)];
        out.starLock = target(textOf(entry, "Lock"));
        out.maxStarLock = target(textOf(entry, "maxStarLock"));
        out.week = leadingNumber(textOf(entry, "curWeek"));
        // Positions are stored in hundredths: "4550" reads as 45.5.
        out.position = engine::Vec2(static_cast<float>(leadingNumber(textOf(entry, "posX"))) / 100.f,
                                    static_cast<float>(leadingNumber(textOf(entry, "posY"))) / 100.f);
        auto type = entry.find("stageType");
        if (type != entry.end() && type->second.getType() == engine::Value::Type::MAP) {
            const engine::ValueMap& kind = type->second.asValueMap();
            out.hasType = true;
            out.icon = leadingNumber(textOf(kind, "objIndex"));
            if (kind.count("objlv"))
                out.kind = leadingNumber(textOf(kind, "objlv"));
            else
                out.kindMissing = true;
        }
    }
    if (badTarget) engine::log("StageLayer: StageLockList.plist names lock targets past the last stage; they are ignored");
    return entries;
}

std::vector<bool> unlockedNodes(const std::vector<NodeProgress>& nodes, int openWeek) {
    std::vector<bool> unlocked(nodes.size(), false);
    if (!nodes.empty()) unlocked[0] = true;
    auto unlock = [&](int index) {
        if (index >= 0 && index < static_cast<int>(nodes.size())) unlocked[static_cast<std::size_t>(index)] = true;
    };
    for (const NodeProgress& node : nodes) {
        // The week tested is that of the node holding the stars, not of its target, so a week 2
        // node can open a week 3 one when `openWeek` is 2. Unlocks do not chain, since only stars
        // are looked at.
        if (node.week > openWeek) continue;
        if (node.stars >= 1 && node.starLock != -1) unlock(node.starLock);
        if (node.stars == 3 && node.maxStarLock != -1) unlock(node.maxStarLock);
    }
    return unlocked;
}

int clampPlayerPos(int stored, int nodeCount) {
    if (stored >= 0 && stored < nodeCount) return stored;
    // An empty month gives 0 without a log line.
    if (nodeCount > 0) engine::log("StageLayer: PlayerPos %d is not a stage of the month; the marker starts on stage 0", stored);
    return 0;
}

int monthStarMaximum(int monthIndex) {
    static const int kMaxima[12] = {81, 78, 78, 72, 75, 81, 81, 81, 81, 78, 75, 75};
    return monthIndex >= 0 && monthIndex < 12 ? kMaxima[monthIndex] : 81;
}

std::string starCounterText(const std::string& stars, int monthIndex) {
    return stars + "/" + std::to_string(monthStarMaximum(monthIndex));
}

int monthEndEvent(int monthIndex) {
    return monthIndex >= 0 && monthIndex < 12 ? 5 + monthIndex : 0;
}

int monthIndexOf(const std::string& month) {
    for (int i = 0; i < 12; ++i)
        if (s_MonthStr[i] == month) return i;
    return -1;
}

bool shipsWithApp(int monthIndex) {
    return monthIndex == 0;
}

bool isMonthFolderName(const std::string& month) {
    return monthIndexOf(month) >= 0;
}

}  // namespace stagemap
