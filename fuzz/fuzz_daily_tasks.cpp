// Feeds bytes to the daily tasks: as the task table (property-list text) that the day is drawn
// from, or as the user record (JSON) whose tasks are read, recorded and drawn into. Besides not
// crashing, a draw must leave every task value a string.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Utilities/DailyTasks.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

// A table with a week of four tasks for every calendar month.
engine::ValueMap fullTable() {
    engine::ValueVector week;
    for (int i = 1; i <= 4; ++i)
        week.push_back(engine::Value(engine::ValueMap{{"stageID", engine::Value(1000 + i)},
                                                      {"objIndex", engine::Value(std::to_string(i))},
                                                      {"objLv", engine::Value("2")}}));
    engine::ValueMap weeks{{"W1", engine::Value(week)}, {"W2", engine::Value(week)}, {"W3", engine::Value(week)},
                           {"W4", engine::Value(week)}};
    engine::ValueMap table;
    for (const char* month : {"January", "February", "March", "April", "May", "June", "July", "August",
                              "September", "October", "November", "December"})
        table[month] = engine::Value(weeks);
    return table;
}

void checkStrings(const rapidjson::Document& record) {
    const rapidjson::Value* tasks = userdoc::member(&record, dailytasks::kObject);
    std::vector<std::string> keys = {"getGift"};
    for (const char* slot : dailytasks::kSlots)
        for (const char* field : {"Suc", "ID", "Lv", "Index"}) keys.push_back(std::string(slot) + field);
    for (const std::string& key : keys) {
        const rapidjson::Value* value = userdoc::member(tasks, key.c_str());
        if (!value || !value->IsString()) {
            std::fprintf(stderr, "%s is not a string after a draw\n", key.c_str());
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // First byte: what the bytes are, and the month and week drawn.
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const int month = mode % 14;       // 0 and 13 are outside the calendar
    const int week = (mode >> 4) % 6;  // 0 and 5 are outside the month
    auto random = [mode](int n) { return (mode * 7 + n) % n; };

    // Built once: a copy for every input would be most of the run.
    static const engine::ValueMap kFullTable = fullTable();
    rapidjson::Document record;
    engine::ValueMap fromBytes;
    const engine::ValueMap* table = &kFullTable;
    if (mode & 0x80) {
        fromBytes = engine::FileUtils::valueMapFromPlistText(bytes);
        table = &fromBytes;
        record.SetObject();
    } else {
        userdoc::ParseFailure failure;
        if (!userdoc::parseDocument(bytes, rapidjson::kObjectType, record, failure)) return 0;
    }
    dailytasks::read(record).giftDue();
    dailytasks::recordPlayed(record, 1002);
    dailytasks::draw(record, *table, month, week, random);
    checkStrings(record);
    dailytasks::recordPlayed(record, 1003);
    dailytasks::read(record).doneCount();
    return 0;
}
