/*
 * Builds, reads and updates the per-user JSON record as RapidJSON values. A new record is
 * assembled section by section, with months and locks from their own builders, while outside text
 * passes a depth scan, the parser and a check of the root kind before it replaces the caller's
 * document. Readers go through the null-tolerant member lookup, so a damaged branch turns into a
 * fallback and not a crash. Every value must be created with the allocator of the document it ends
 * up in, and adding a child moves it and leaves the source null. The star count reads the progress
 * branch first and then writes the monthly totals back into the same document.
 */
#include "Utilities/UserInfoDoc.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "Utilities/Global.h"

namespace userdoc {

namespace {

using rapidjson::Value;

// Name and text are both copied into the allocator, so temporaries may be passed. AddMember does
// not look for an existing key; callers must add each name once.
void addText(Value& object, const char* name, const std::string& value, Allocator& alloc) {
    object.AddMember(Value(name, alloc), Value(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), alloc),
                     alloc);
}

// The child is moved, not copied: it is null afterwards and must not be used again.
void addObject(Value& object, const char* name, Value& child, Allocator& alloc) {
    object.AddMember(Value(name, alloc), child, alloc);
}

// A map of item indexes "1".."count" to "0", with the first item's own value.
Value itemMap(int count, const char* first, Allocator& alloc) {
    Value map(rapidjson::kObjectType);
    // A count of 3 with a first value of "10" gives {"1":"10","2":"0","3":"0"}.
    for (int i = 1; i <= count; ++i) addText(map, std::to_string(i).c_str(), i == 1 ? first : "0", alloc);
    return map;
}

// Stage entries of one week of the table: every key of each stage dictionary as text, then the
// builder's own keys that the dictionary does not carry itself (each key once, the table's
// value first).
Value weekStages(const engine::ValueVector& stages, bool firstWeek, bool rebuild, Allocator& alloc) {
    Value list(rapidjson::kArrayType);
    for (const engine::Value& stage : stages) {
        // Entries that are not dictionaries are skipped without leaving a gap in the list.
        if (stage.getType() != engine::Value::Type::MAP) continue;
        const engine::ValueMap& table = stage.asValueMap();
        Value entry(rapidjson::kObjectType);
        for (const auto& [key, value] : table) addText(entry, key.c_str(), value.asString(), alloc);
        auto addDefault = [&](const char* key, const char* value) {
            // The lookup is in the source table; without it a key that the table carries would
            // appear twice in the entry.
            if (table.find(key) == table.end()) addText(entry, key, value, alloc);
        };
        addDefault("Star", "0");
        // The list is still empty only for the first stage kept, so in the first week that one
        // alone gets "1" by default. A "GLock" in the table takes precedence.
        addDefault("GLock", firstWeek && list.Empty() ? "1" : "0");
        if (rebuild) addDefault("GNo", "1");
        addDefault("hadG", "0");
        list.PushBack(entry, alloc);
    }
    return list;
}

// The pointer leads into the map and is good only as long as the map is alive and the entry stays
// in it.
const engine::Value* mapEntry(const engine::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// The "GInf" list of gameList[month][week], or null when any step is missing or of another kind.
const engine::ValueVector* stageList(const engine::ValueMap& gameList, const std::string& month,
                                     const std::string& week) {
    const engine::Value* monthValue = mapEntry(gameList, month);
    if (!monthValue || monthValue->getType() != engine::Value::Type::MAP) return nullptr;
    const engine::Value* weekValue = mapEntry(monthValue->asValueMap(), week);
    if (!weekValue || weekValue->getType() != engine::Value::Type::MAP) return nullptr;
    const engine::Value* list = mapEntry(weekValue->asValueMap(), "GInf");
    if (!list || list->getType() != engine::Value::Type::VECTOR) return nullptr;
    return &list->asValueVector();
}

// The member of that name, or null. By index: RapidJSON's member iterators trip C++20's
// rewritten comparison operators.
template <class V>
auto findMember(V& object, const char* name) -> decltype(&object.MemberBegin()->value) {
    // With duplicate names the first one wins. The returned pointer may go stale as soon as a
    // member is added to the same object, because its storage can move.
    const std::size_t length = std::strlen(name);
    for (rapidjson::SizeType i = 0; i < object.MemberCount(); ++i) {
        auto& entry = object.MemberBegin()[i];
        if (entry.name.GetStringLength() == length && std::memcmp(entry.name.GetString(), name, length) == 0)
            return &entry.value;
    }
    return nullptr;
}

// The nesting of brackets and braces outside strings stays within `most` (a scan of the text,
// before anything is parsed or built).
bool textDepthWithin(const std::string& text, int most) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets behind it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // The count goes up before the test, so exactly `most` levels pass: with 2, "[[1]]" is
            // accepted and "[[[1]]]" refused.
            if (++depth > most) return false;
        } else if (c == ']' || c == '}') {
            // Stray closing brackets can take the depth below zero. That does no harm, since the
            // parser stops with an error at such a bracket and builds nothing after it.
            --depth;
        }
    }
    return true;
}

const char* kindName(rapidjson::Type type) {
    switch (type) {
        case rapidjson::kObjectType: return "an object";
        case rapidjson::kArrayType: return "an array";
        case rapidjson::kStringType: return "a string";
        case rapidjson::kNumberType: return "a number";
        case rapidjson::kNullType: return "null";
        // RapidJSON has separate types for true and false; both end up here.
        default: return "a boolean";
    }
}

}  // namespace

const Value* member(const Value* object, const char* name) {
    // Null is passed through, so lookups can be nested, as countStars does for week and "GInf":
    // one missing link makes the whole chain null.
    if (!object || !object->IsObject()) return nullptr;
    return findMember(*object, name);
}

Value* member(Value* object, const char* name) {
    if (!object || !object->IsObject()) return nullptr;
    return findMember(*object, name);
}

std::string text(const Value* object, const char* name, const std::string& fallback) {
    const Value* value = member(object, name);
    // A number or boolean is not converted; it yields the fallback like a missing member.
    if (!value || !value->IsString()) return fallback;
    return std::string(value->GetString(), value->GetStringLength());
}

int leadingInt(const std::string& text) {
    // strtoll itself stops at the limits of long long, and the tests below narrow the result to
    // int: "12abc" gives 12, "99999999999" gives INT_MAX.
    long long number = std::strtoll(text.c_str(), nullptr, 10);
    if (number > INT_MAX) return INT_MAX;
    if (number < INT_MIN) return INT_MIN;
    return static_cast<int>(number);
}

int leadingInt(const Value* object, const char* name, int fallback) {
    const Value* value = member(object, name);
    // The fallback stands only for a missing or non-string member. A string without digits, even
    // an empty one, gives 0 and not the fallback.
    if (!value || !value->IsString()) return fallback;
    return leadingInt(std::string(value->GetString(), value->GetStringLength()));
}

Value& objectMember(Value& object, const char* name, Allocator& alloc) {
    Value* found = findMember(object, name);
    if (!found) {
        object.AddMember(Value(name, alloc), Value(rapidjson::kObjectType), alloc);
        // AddMember puts the new member last, so it is fetched from there. The reference holds
        // only until another member is added to `object`.
        return object.MemberBegin()[object.MemberCount() - 1].value;
    }
    // Whatever the member held before is discarded here.
    if (!found->IsObject()) found->SetObject();
    return *found;
}

void setText(Value& object, const char* name, const std::string& value, Allocator& alloc) {
    Value text(value.c_str(), static_cast<rapidjson::SizeType>(value.size()), alloc);
    // An existing member is overwritten in place and keeps its position; only a new one goes to
    // the end.
    if (Value* found = findMember(object, name))
        *found = text;
    else
        object.AddMember(Value(name, alloc), text, alloc);
}

void replaceMember(Value& object, const char* name, Value& value, Allocator& alloc) {
    // RemoveMember fills the gap with the last member, so the order of the remaining keys can
    // change. `value` is moved in and is null afterwards.
    object.RemoveMember(name);
    object.AddMember(Value(name, alloc), value, alloc);
}

std::string compact(const Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void compactInto(const Value& value, std::string& out) {
    // Kept between calls (main thread only), so that saving the same record again allocates nothing.
    static rapidjson::StringBuffer buffer;
    // Clear empties the buffer but keeps its capacity, which is what makes the reuse work.
    buffer.Clear();
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    out.assign(buffer.GetString(), buffer.GetSize());
}

bool parseJson(const std::string& text, rapidjson::Document& out, ParseFailure& failure) {
    // The scan has to come before the parse, as the parser sets no limit on nesting: 32 levels
    // pass, 33 are refused.
    if (!textDepthWithin(text, kMaxDepth)) {
        failure.reason = "it nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    // Parsing goes into a local document, so a failure half way cannot leave `out` partly filled.
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (parsed.HasParseError()) {
        // Set only for malformed JSON. Refusals for depth or root kind leave the flag as it was,
        // so callers should pass a new ParseFailure for each text.
        failure.parseError = true;
        failure.code = static_cast<unsigned>(parsed.GetParseError());
        failure.reason = std::string(rapidjson::GetParseError_En(parsed.GetParseError())) + " at byte " +
                         std::to_string(parsed.GetErrorOffset());
        return false;
    }
    // Swap exchanges the allocators too. The old content of `out` is freed with `parsed`, so
    // pointers into it must not be kept across this call.
    out.Swap(parsed);
    return true;
}

bool parseDocument(const std::string& text, rapidjson::Type wanted, rapidjson::Document& out,
                   ParseFailure& failure) {
    rapidjson::Document parsed;
    if (!parseJson(text, parsed, failure)) return false;
    // Checked before the swap, so a root of the wrong kind also leaves `out` as it was.
    if (parsed.GetType() != wanted) {
        failure.reason = std::string("the root is ") + kindName(parsed.GetType()) + ", not " + kindName(wanted);
        return false;
    }
    out.Swap(parsed);
    return true;
}

bool isSafeFileNamePart(const std::string& id) {
    // Single dots are accepted: "a.b" passes, "a..b" does not.
    if (id.empty() || id.find("..") != std::string::npos) return false;
    // Read as unsigned so that the bytes of UTF-8 letters, 0x80 and above, do not turn negative
    // and fall under the control character test.
    for (unsigned char c : id)
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) return false;
    return true;
}

bool buildMonth(const engine::ValueMap& gameList, int monthIndex, bool rebuild, Value& out, Allocator& alloc) {
    // The index is not checked; it must be a valid position in s_MonthStr, 0 to 11 as in the loops
    // of this code.
    const std::string& month = s_MonthStr[monthIndex];
    const engine::ValueVector* weeks[4] = {};
    for (int j = 0; j < 4; ++j) {
        weeks[j] = stageList(gameList, month, s_WeekStr[j]);
        // All four weeks are looked up before `out` is touched, so a refused rebuild leaves the
        // caller's value unchanged.
        if (rebuild && !weeks[j]) return false;
    }
    static const engine::ValueVector kNoStages;
    out.SetObject();
    if (!rebuild) addText(out, "PlayerPos", "0", alloc);
    for (int j = 0; j < 4; ++j) {
        Value week(rapidjson::kObjectType);
        Value stages = weekStages(weeks[j] ? *weeks[j] : kNoStages, j == 0, rebuild, alloc);
        addObject(week, "GInf", stages, alloc);
        addText(week, "hadW", "0", alloc);
        addObject(out, s_WeekStr[j].c_str(), week, alloc);
    }
    if (rebuild) addText(out, "PlayerPos", "0", alloc);
    return true;
}

Value buildMonthLock(int monthIndex, Allocator& alloc) {
    // The month lock, the download flag and all week locks share this one value, so only the month
    // at index 0 starts open.
    const char* x = monthIndex == 0 ? "1" : "0";
    Value lock(rapidjson::kObjectType);
    addText(lock, "MLock", x, alloc);
    addText(lock, "IsDownload", x, alloc);
    Value weeks(rapidjson::kObjectType);
    for (const std::string& week : s_WeekStr) addText(weeks, week.c_str(), x, alloc);
    addObject(lock, "WLockDic", weeks, alloc);
    return lock;
}

void buildFresh(rapidjson::Document& doc, const engine::ValueMap& gameList, const std::tm& now) {
    // Members keep the order in which they are added, so the order of the blocks below is the key
    // order of the saved record.
    doc.SetObject();
    Allocator& alloc = doc.GetAllocator();

    Value user(rapidjson::kObjectType);
    addText(user, "userid", "", alloc);
    addText(user, "gameSurplusTime", "15", alloc);
    addText(user, "parentLimitTime", "15", alloc);
    addObject(doc, "user", user, alloc);

    Value login(rapidjson::kObjectType);
    addText(login, "year", std::to_string(now.tm_year + 1900), alloc);
    // tm_mon counts from 0 and is stored that way, while the year is made a full one: March 2024
    // becomes year "2024" and mon "2".
    addText(login, "mon", std::to_string(now.tm_mon), alloc);
    addText(login, "mday", std::to_string(now.tm_mday), alloc);
    addText(login, "hour", std::to_string(now.tm_hour), alloc);
    addText(login, "min", std::to_string(now.tm_min), alloc);
    addText(login, "sec", std::to_string(now.tm_sec), alloc);
    addObject(doc, "loginTime", login, alloc);

    Value progress(rapidjson::kObjectType);
    for (int i = 0; i < 12; ++i) {
        Value month;
        // The result can be ignored because only the rebuild form returns false; a month missing
        // from the table still gets its four weeks, each with an empty list.
        buildMonth(gameList, i, false, month, alloc);
        addObject(progress, s_MonthStr[i].c_str(), month, alloc);
    }
    addObject(doc, "gameInfoDic", progress, alloc);

    Value locks(rapidjson::kObjectType);
    for (int i = 0; i < 12; ++i) {
        Value lock = buildMonthLock(i, alloc);
        addObject(locks, s_MonthStr[i].c_str(), lock, alloc);
    }
    addObject(doc, "gameLockDic", locks, alloc);

    Value acquisition(rapidjson::kObjectType);
    addText(acquisition, "allStarCout", "0", alloc);
    addText(acquisition, "deviceId", "0", alloc);
    addText(acquisition, "isNovice", "1", alloc);
    addObject(doc, "dataAcquisition", acquisition, alloc);

    Value pet(rapidjson::kObjectType);
    for (const char* key : {"pet1State", "pet2State", "pet3State", "pet4State", "petTs"}) addText(pet, key, "0", alloc);
    addText(pet, "hungryValue", "70", alloc);
    addText(pet, "dirtyValue", "29", alloc);
    addText(pet, "moodValue", "70", alloc);
    addText(pet, "bodyIdx", "0", alloc);
    addText(pet, "jewelryIdx", "0", alloc);
    Value items(rapidjson::kObjectType);
    struct Items {
        const char* key;
        int count;
        const char* first;
    };
    // Each row is a key, the number of items and the value of item "1"; "petPropClean" becomes 27
    // entries, the first "10" and the rest "0".
    const Items kItems[] = {{"petPropTicket", 1, "0"}, {"petPropFood", 56, "0"}, {"petPropClean", 27, "10"},
                            {"petPropToy", 12, "0"},   {"petPropBody", 62, "1"}, {"petPropJewelry", 62, "0"}};
    for (const Items& kind : kItems) {
        Value map = itemMap(kind.count, kind.first, alloc);
        addObject(items, kind.key, map, alloc);
    }
    addObject(pet, "petPropData", items, alloc);
    addObject(doc, "dataPet", pet, alloc);

    Value newbie(rapidjson::kObjectType);
    addText(newbie, "newbieIndex", "0", alloc);
    for (int i = 0; i <= 7; ++i) addText(newbie, ("newbieState_" + std::to_string(i)).c_str(), "0", alloc);
    for (int i = 1; i <= 3; ++i) addText(newbie, ("petGame_" + std::to_string(i)).c_str(), "0", alloc);
    addObject(doc, "dataNewbie", newbie, alloc);

    Value tasks(rapidjson::kObjectType);
    addText(tasks, "getGift", "0", alloc);
    for (const char* nth : {"first", "second", "third"})
        for (const char* field : {"Suc", "ID", "Lv", "Index"}) addText(tasks, (std::string(nth) + field).c_str(), "0", alloc);
    addObject(doc, "DailyTasks", tasks, alloc);

    Value stars(rapidjson::kObjectType);
    for (const std::string& month : s_MonthStr) addText(stars, (month + "StarCount").c_str(), "0", alloc);
    addObject(doc, "monStar", stars, alloc);
}

int countStars(rapidjson::Document& doc) {
    if (!doc.IsObject()) return 0;
    Allocator& alloc = doc.GetAllocator();
    // The cast selects the read-only overload of member.
    const Value* progress = member(static_cast<const Value*>(&doc), "gameInfoDic");
    // Summed in long long, since each stage can contribute anything up to INT_MAX and the sum of
    // several would overflow an int.
    long long total = 0;
    long long monthTotals[12] = {};
    for (int i = 0; i < 12; ++i) {
        const Value* month = member(progress, s_MonthStr[i].c_str());
        for (const std::string& weekName : s_WeekStr) {
            const Value* stages = member(member(month, weekName.c_str()), "GInf");
            if (!stages || !stages->IsArray()) continue;
            for (const Value& stage : stages->GetArray()) {
                // A stage without a "Star" string counts as 0, and so does an entry that is not an
                // object.
                int stars = leadingInt(&stage, "Star", 0);
                total += stars;
                monthTotals[i] += stars;
            }
        }
    }
    // Adding "monStar" can move the members of the root, so `progress` must not be used from here
    // on; all reading is finished by now.
    Value& monStar = objectMember(doc, "monStar", alloc);
    for (int i = 0; i < 12; ++i) {
        // Each month is clamped on its own for storing, while the year's total is clamped
        // separately from the full sum. Stages with "2" and "3" in one month store "5" there and
        // add 5 to the total.
        long long n = monthTotals[i] > INT_MAX ? INT_MAX : monthTotals[i] < INT_MIN ? INT_MIN : monthTotals[i];
        setText(monStar, (s_MonthStr[i] + "StarCount").c_str(), std::to_string(n), alloc);
    }
    return total > INT_MAX ? INT_MAX : total < INT_MIN ? INT_MIN : static_cast<int>(total);
}

}  // namespace userdoc
