#include "pet/PetRecord.h"

#include <cstdio>
#include <cstdlib>

#include "Utilities/StatisticsRecord.h"
#include "Utilities/UserInfoDoc.h"
#include "Utilities/Global.h"
#include <climits>
#include "engine/Log.h"
#include "engine/MessageBox.h"

namespace pet {
namespace {

using rapidjson::Value;

const PropKind kKinds[6] = {
    {PetPropCategory::Ticket, "petPropTicket", 1, "ZPet/pet_prop_ticket_%d.png", false},
    {PetPropCategory::Food, "petPropFood", 56, "ZPet/pet_prop_food_%d.png", false},
    {PetPropCategory::Clean, "petPropClean", 27, "ZPet/pet_prop_clean_%d.png", false},
    {PetPropCategory::Toy, "petPropToy", 12, "ZPet/pet_prop_toy_%d.png", false},
    {PetPropCategory::Body, "petPropBody", 62, "ZPet/pet_cloth_body_%d.png", true},
    {PetPropCategory::Jewelry, "petPropJewelry", 62, "ZPet/pet_cloth_jewelry_%d.png", true},
};

struct Default {
    const char* key;
    const char* value;
};
const Default kScalars[] = {{"pet1State", "0"},    {"pet2State", "0"},  {"pet3State", "0"},
                            {"pet4State", "0"},    {"petTs", "0"},      {"hungryValue", "70"},
                            {"dirtyValue", "29"},  {"moodValue", "70"}, {"bodyIdx", "0"},
                            {"jewelryIdx", "0"}};

// The value of item n of a kind in a new record.
const char* freshItem(const PropKind& kind, int n) {
    if (n == 1 && kind.category == PetPropCategory::Clean) return "10";
    if (n == 1 && kind.category == PetPropCategory::Body) return "1";
    return "0";
}

Value* mutablePet(rapidjson::Document& doc) {
    if (!doc.IsObject()) return nullptr;
    return &userdoc::objectMember(doc, "dataPet", doc.GetAllocator());
}

float readFloat(const Value* pet, const char* key) {
    std::string text = userdoc::text(pet, key);
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

}  // namespace

const PropKind* propKind(int category) {
    if (category < 1 || category > 6) return nullptr;
    return &kKinds[category - 1];
}

const PropKind* propKindOfCode(int code) {
    if (code < 1000 || code > 6999) return nullptr;
    return propKind(code / 1000);
}

PetNeedValues addNeeds(PetNeedValues needs, float hungry, float dirty, float mood) {
    auto clamp = [](float v) { return v > 100.f ? 100.f : v < 0.f ? 0.f : v; };
    needs.hungry = clamp(needs.hungry + hungry);
    needs.dirty = clamp(needs.dirty + dirty);
    needs.mood = clamp(needs.mood + mood);
    return needs;
}

int ensurePetRecord(rapidjson::Document& doc) {
    if (!doc.IsObject()) return 0;
    auto& alloc = doc.GetAllocator();
    int filled = 0;
    const Value* existing = userdoc::member(&doc, "dataPet");
    if (!existing || !existing->IsObject()) {
        engine::log("pet record: dataPet is missing; a new pet record is made");
        ++filled;
    }
    Value& pet = userdoc::objectMember(doc, "dataPet", alloc);
    for (const Default& entry : kScalars) {
        const Value* value = userdoc::member(&pet, entry.key);
        if (value && value->IsString()) continue;
        if (existing && existing->IsObject())
            engine::log("pet record: %s is missing; it reads \"%s\"", entry.key, entry.value);
        userdoc::setText(pet, entry.key, entry.value, alloc);
        ++filled;
    }
    const Value* props = userdoc::member(&pet, "petPropData");
    bool propsExisted = props && props->IsObject();
    if (!propsExisted && existing && existing->IsObject()) {
        engine::log("pet record: petPropData is missing; the new-record items are given");
        ++filled;
    }
    Value& store = userdoc::objectMember(pet, "petPropData", alloc);
    for (const PropKind& kind : kKinds) {
        const Value* map = userdoc::member(&store, kind.mapKey);
        if (map && map->IsObject()) continue;
        if (propsExisted) engine::log("pet record: %s is missing; the new-record items are given", kind.mapKey);
        Value& items = userdoc::objectMember(store, kind.mapKey, alloc);
        for (int n = 1; n <= kind.items; ++n)
            userdoc::setText(items, std::to_string(n).c_str(), freshItem(kind, n), alloc);
        if (propsExisted) ++filled;
    }
    return filled;
}

const Value* petRecord(const Value* doc) {
    return userdoc::member(doc, "dataPet");
}

int petStage(const Value* pet) {
    for (int stage : {4, 3, 2})
        if (userdoc::leadingInt(pet, ("pet" + std::to_string(stage) + "State").c_str()) == 1) return stage;
    return 1;
}

PetNeedValues readNeeds(const Value* pet) {
    return {readFloat(pet, "hungryValue"), readFloat(pet, "dirtyValue"), readFloat(pet, "moodValue")};
}

std::string needText(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

void setPetText(rapidjson::Document& doc, const char* key, const std::string& value) {
    if (Value* pet = mutablePet(doc)) userdoc::setText(*pet, key, value, doc.GetAllocator());
}

void writeNeeds(rapidjson::Document& doc, const PetNeedValues& needs) {
    setPetText(doc, "hungryValue", needText(needs.hungry));
    setPetText(doc, "dirtyValue", needText(needs.dirty));
    setPetText(doc, "moodValue", needText(needs.mood));
}

int petInt(const Value* pet, const char* key) {
    return userdoc::leadingInt(pet, key, 0);
}

bool petOpen(const Value* pet) {
    return petInt(pet, "pet1State") == 1;
}

void showPetNotOpen() {
    engine::showMessageBox("还没有开启宠物系统", "温馨提示");
}

int propCount(const Value* pet, const char* mapKey, int n, bool* present) {
    const Value* map = userdoc::member(userdoc::member(pet, "petPropData"), mapKey);
    const Value* value = userdoc::member(map, std::to_string(n).c_str());
    if (present) *present = value && value->IsString();
    return userdoc::leadingInt(map, std::to_string(n).c_str(), 0);
}

bool useProp(rapidjson::Document& doc, const char* mapKey, int n, int* newCount) {
    bool present = false;
    int count = propCount(petRecord(&doc), mapKey, n, &present);
    if (newCount) *newCount = count;
    // A damaged record may hold 0, a negative count or a word: there is no item to use.
    if (!present || count < 1) return false;
    Value* pet = mutablePet(doc);
    auto& alloc = doc.GetAllocator();
    Value& map = userdoc::objectMember(userdoc::objectMember(*pet, "petPropData", alloc), mapKey, alloc);
    userdoc::setText(map, std::to_string(n).c_str(), std::to_string(count - 1), alloc);
    if (newCount) *newCount = count - 1;
    return true;
}

bool grantPropCode(rapidjson::Document& doc, int code, std::string* picture) {
    const PropKind* kind = propKindOfCode(code);
    int n = code % 1000;
    if (!kind || n < 1 || n > kind->items || !doc.IsObject()) {
        engine::log("pet record: prop code %d names no item; nothing granted", code);
        return false;
    }
    int count = propCount(petRecord(&doc), kind->mapKey, n);
    Value* pet = mutablePet(doc);
    auto& alloc = doc.GetAllocator();
    Value& map = userdoc::objectMember(userdoc::objectMember(*pet, "petPropData", alloc), kind->mapKey, alloc);
    userdoc::setText(map, std::to_string(n).c_str(), kind->owned ? "1" : std::to_string(count < INT_MAX ? count + 1 : count), alloc);
    if (picture) {
        char file[64];
        std::snprintf(file, sizeof file, kind->picture, n);
        *picture = file;
    }
    return true;
}

int64_t petClock() {
    return Global::getCurrentTime();
}

int64_t storedPetTs(const std::string& text, int64_t now) {
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || value == 0) return 0;
    if (value >= INT32_MIN && value <= INT32_MAX) {
        // The low 32 bits of a reading of the wrapping clock: the latest such time up to now.
        uint32_t back = static_cast<uint32_t>(now) - static_cast<uint32_t>(static_cast<int32_t>(value));
        return now - static_cast<int64_t>(back);
    }
    // Before 1970 is no time; a time ahead of now (a clock that ran ahead, a damaged record)
    // would hold the needs still until it came.
    if (value < 0) return 0;
    return value > now ? now : value;
}

std::string petTsText(int64_t ms) {
    return std::to_string(ms);
}

DecayStep decayStep(int64_t now, int64_t petTs) {
    int64_t elapsed = now - petTs;
    if (elapsed <= 59999) return {0, petTs};
    return {elapsed / 60000, now - elapsed % 60000};
}

NeedDelta decayDelta(int stage, bool asleep, int64_t minutes) {
    double m = static_cast<double>(minutes);
    if (stage <= 1) return {0.0, -0.2 * m, 0.0};
    if (asleep) return {-0.1 * m, -0.2 * m, 0.0};
    return {-0.15 * m, -0.2 * m, -0.1 * m};
}

NeedReaction needReaction(const PetNeedValues& needs, bool asleep) {
    if (isLow(needs.hungry)) return {"hungry", "10", "ZPet/sys_pet_bubble_3.png"};
    if (isLow(needs.dirty)) return {"dirty", "8", "ZPet/sys_pet_bubble_2.png"};
    if (isLow(needs.mood)) return {"dull", "9", "ZPet/sys_pet_bubble_1.png"};
    if (asleep) return {"sleep1", "15", ""};
    return {"breath", "", ""};
}

bool acceptsItem(ItemKind kind, const PetNeedValues& needs, bool egg) {
    bool hungry = isLow(needs.hungry), dirty = isLow(needs.dirty), dull = isLow(needs.mood);
    if (egg) return kind == ItemKind::Clean;
    switch (kind) {
        case ItemKind::Food: return hungry || (!dirty && !dull);
        case ItemKind::Clean: return !hungry && (dirty || !dull);
        case ItemKind::Toy: return !hungry && !dirty;
    }
    return false;
}

std::string toolsName(int k, int items) {
    if (k < 0 || k >= items) return "";
    return std::to_string(k / 9 + 1) + "-" + std::to_string(k % 9 / 3 + 1) + "-" + std::to_string(k % 3 + 1);
}

namespace {

StatisticsRecord usageHead(const UsageContext& c, const char* op) {
    StatisticsRecord record;
    record.first("devm", c.devm)
        .text(StatisticsRecord::kCommaSpace, "op", op)
        .text(StatisticsRecord::kComma, "devs", c.devs)
        .text(StatisticsRecord::kComma, "appVersion", c.appVersion)
        .text(StatisticsRecord::kCommaSpace, "systemVersion", c.systemVersion)
        .text(StatisticsRecord::kComma, "starName", c.starName)
        .text(StatisticsRecord::kComma, "member", "1")
        .text(StatisticsRecord::kComma, "year", c.year == 0 ? "" : std::to_string(c.year));
    return record;
}

}  // namespace

std::string openingUsageRecord(const UsageContext& c, const char* op, const char* modularName) {
    StatisticsRecord record = usageHead(c, op);
    record.text(StatisticsRecord::kComma, "modularName", modularName)
        .text(StatisticsRecord::kComma, "module", StatisticsRecord::kModule)
        .number(StatisticsRecord::kComma, "time", c.today);
    return record.finish();
}

std::string homeUsageRecord(const UsageContext& c) {
    return openingUsageRecord(c, "petHomePageIn", "0");
}

std::string itemUsageRecord(const UsageContext& c, ItemKind kind, int k) {
    static const char* const kOps[] = {"useFoodTool", "useCleanTool", "useToyTool"};
    static const int kItems[] = {56, 27, 12};
    int i = static_cast<int>(kind);
    StatisticsRecord record = usageHead(c, kOps[i]);
    record.text(StatisticsRecord::kComma, "toolsClassify", std::to_string(i))
        .text(StatisticsRecord::kComma, "toolsName", toolsName(k, kItems[i]))
        .text(StatisticsRecord::kComma, "module", StatisticsRecord::kModule)
        .number(StatisticsRecord::kComma, "time", c.today);
    return record.finish();
}

}  // namespace pet
