/*
 * Turns a gift reply into box slots and grants gifts by editing the JSON user record that the
 * caller passes in. A reply is parsed into gift types, and such a type then picks the dictionary
 * that an item is drawn from. The draw first filters out clothing the record already marks as
 * owned, then one surviving entry is written back as owned or as a higher count. Nothing is kept
 * between calls and nothing here saves the record, so storing it is left to the caller.
 */
#include "UILayer/DailyGifts.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Utilities/UserInfoDoc.h"
#include "Utilities/Utilities.h"
#include "engine/Log.h"

namespace dailygifts {
namespace {

constexpr float kBoxSpacing = 240.f;

// How a category of the gift table is granted and shown.
struct ItemCategory {
    // Must equal the part of the item text before the first underscore, case included.
    const char* name;
    const char* recordObject;  // under "dataPet" / "petPropData"
    const char* picture;       // "%s" receives the whole item text
    bool clothing;             // owned once ("1"), else counted
};

// Each picture pattern holds exactly one %s, because grant passes these strings to snprintf as the
// format.
constexpr ItemCategory kCategories[] = {
    {"body", "petPropBody", "ZPet/pet_cloth_%s.png", true},
    {"jewelry", "petPropJewelry", "ZPet/pet_cloth_%s.png", true},
    {"food", "petPropFood", "ZPet/pet_prop_%s.png", false},
    {"clean", "petPropClean", "ZPet/pet_prop_%s.png", false},
    {"toy", "petPropToy", "ZPet/pet_prop_%s.png", false},
};

const ItemCategory* findCategory(const std::string& name) {
    for (const ItemCategory& category : kCategories)
        if (name == category.name) return &category;
    return nullptr;
}

// Walks down to the named object under the pet data for writing. A root that is not an object is
// replaced by an empty one first, which discards its old value. The reference points into the
// record, so use it before adding members to the objects around it.
rapidjson::Value& propObject(rapidjson::Document& record, const char* name) {
    if (!record.IsObject()) record.SetObject();
    auto& alloc = record.GetAllocator();
    rapidjson::Value& pet = userdoc::objectMember(record, "dataPet", alloc);
    rapidjson::Value& props = userdoc::objectMember(pet, "petPropData", alloc);
    return userdoc::objectMember(props, name, alloc);
}

// One entry of a gift dictionary: its text split into category and index.
struct Item {
    std::string text;
    std::string category;
    std::string index;
};

// The entry "%d" of i, or nothing when it is missing or not "category_index".
std::optional<Item> itemAt(const engine::ValueMap& dictionary, int i) {
    auto found = dictionary.find(std::to_string(i));
    if (found == dictionary.end()) return std::nullopt;
    Item item;
    item.text = found->second.asString();
    std::vector<std::string> parts = split(item.text, "_");
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) return std::nullopt;
    item.category = parts[0];
    item.index = parts[1];
    return item;
}

// Reads through const pointers, so asking about ownership adds nothing to the record. An unknown
// category counts as not owned; its entry therefore stays drawable, and grant reports it.
bool ownedClothing(rapidjson::Document& record, const Item& item) {
    const ItemCategory* category = findCategory(item.category);
    if (!category || !category->clothing) return false;
    const rapidjson::Value* pet = userdoc::member(static_cast<const rapidjson::Value*>(&record), "dataPet");
    const rapidjson::Value* props = userdoc::member(pet, "petPropData");
    const rapidjson::Value* object = userdoc::member(props, category->recordObject);
    return userdoc::leadingInt(object, item.index.c_str(), 0) != 0;
}

std::string grant(rapidjson::Document& record, const Item& item) {
    const ItemCategory* category = findCategory(item.category);
    if (!category) {
        engine::log("gift item \"%s\" has no known category; nothing granted", item.text.c_str());
        return "";
    }
    rapidjson::Value& object = propObject(record, category->recordObject);
    auto& alloc = record.GetAllocator();
    if (category->clothing) {
        userdoc::setText(object, item.index.c_str(), "1", alloc);
    } else {
        // A consumable without a stored count starts from 0, so the first grant writes "1" and the
        // next "2". Counts are stored as text, like the clothing mark.
        int count = userdoc::leadingInt(&object, item.index.c_str(), 0);
        userdoc::setText(object, item.index.c_str(), std::to_string(count + 1), alloc);
    }
    char picture[256];
    // The whole item text goes into the name: "food_3" gives "ZPet/pet_prop_food_3.png".
    std::snprintf(picture, sizeof picture, category->picture, item.text.c_str());
    return picture;
}

}  // namespace

GiftReply parseGiftReply(const std::string& body) {
    GiftReply reply;
    rapidjson::Document doc;
    userdoc::ParseFailure failure;
    if (!userdoc::parseDocument(body, rapidjson::kObjectType, doc, failure)) {
        // Text that is not JSON leaves parsed false, while valid JSON with another kind of root
        // counts as parsed with no boxes.
        reply.parsed = !failure.parseError;
        if (reply.parsed) engine::log("gift reply is not an object; no gifts");
        return reply;
    }
    reply.parsed = true;
    const rapidjson::Value* gifts = userdoc::member(static_cast<const rapidjson::Value*>(&doc), "Gift");
    if (!gifts || !gifts->IsArray()) return reply;
    int total = static_cast<int>(gifts->Size());
    // Six gifts give count 4 and dropped 2.
    reply.count = total < kSlots ? total : kSlots;
    reply.dropped = total - reply.count;
    for (int j = 0; j < reply.count; ++j) {
        const rapidjson::Value& element = (*gifts)[static_cast<rapidjson::SizeType>(j)];
        const rapidjson::Value* id = userdoc::member(&element, "giftId");
        // A skipped element still counts towards the row, so its box position stays empty and
        // later gifts keep their own slots.
        if (!id || !id->IsString()) continue;
        // One taken off, held at the lowest int rather than wrapping past it.
        const int number = userdoc::leadingInt(id->GetString());
        reply.slots[j] = number > INT_MIN ? number - 1 : INT_MIN;
    }
    if (reply.dropped > 0)
        engine::log("gift reply holds %d gifts; the %d past the %d boxes are not shown", total, reply.dropped,
                    kSlots);
    return reply;
}

float boxX(float centreX, int count, int slot) {
    // With a centre of 480 and four boxes the row is 720 wide, so slot 0 lies at 120 and slot 3 at
    // 840.
    int rowWidth = (count - 1) * static_cast<int>(kBoxSpacing);
    return centreX - static_cast<float>(rowWidth / 2) + static_cast<float>(slot) * kBoxSpacing;
}

int grantTimeGift(rapidjson::Document& record) {
    if (!record.IsObject()) record.SetObject();
    auto& alloc = record.GetAllocator();
    rapidjson::Value& user = userdoc::objectMember(record, "user", alloc);
    int minutes = userdoc::leadingInt(&user, "gameSurplusTime", 0) + kTimeGiftMinutes;
    userdoc::setText(user, "gameSurplusTime", std::to_string(minutes), alloc);
    return minutes;
}

std::string drawItemGift(const engine::ValueMap& giftTable, int giftType, rapidjson::Document& record,
                         const std::function<float()>& random01) {
    auto found = giftTable.find("gift" + std::to_string(giftType));
    // The type is checked before the entry is read as a map, so a value of another kind ends the
    // draw here.
    if (found == giftTable.end() || found->second.getType() != engine::Value::Type::MAP) {
        engine::log("gift table has no \"gift%d\"; nothing granted", giftType);
        return "";
    }
    const engine::ValueMap& dictionary = found->second.asValueMap();
    int n = static_cast<int>(dictionary.size());
    // Drawing again after owned clothing is drawing among the other entries.
    std::vector<int> drawable;
    // Entries are looked up by the keys "0" to n - 1, so the dictionary must be numbered without
    // gaps. A missing or malformed entry stays in the list and, when picked, grants nothing.
    for (int i = 0; i < n; ++i) {
        std::optional<Item> item = itemAt(dictionary, i);
        if (!item || !ownedClothing(record, *item)) drawable.push_back(i);
    }
    if (drawable.empty()) {
        engine::log("every item of \"gift%d\" is owned; nothing granted", giftType);
        return "";
    }
    // With three drawable entries a random 0.5 becomes 1.5 and picks position 1. The check below
    // keeps the pick in the list if the product reaches the size through rounding.
    auto pick = static_cast<std::size_t>(std::floor(random01() * static_cast<float>(drawable.size())));
    if (pick >= drawable.size()) pick = drawable.size() - 1;
    std::optional<Item> item = itemAt(dictionary, drawable[pick]);
    if (!item) {
        engine::log("gift table entry %d of \"gift%d\" is missing or malformed; nothing granted", drawable[pick],
                    giftType);
        return "";
    }
    return grant(record, *item);
}

}  // namespace dailygifts
