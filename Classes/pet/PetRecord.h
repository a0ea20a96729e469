#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <string>

/// The pet's part of the user record (`dataPet`): its keys and text encodings, the pet stage,
/// the prop codes and counts, the needs and their decay by the pet clock. Pure functions on a
/// document, so the pet screens, the reward meter and the tests share one reading of it.
/// Main thread only, like the document.
namespace pet {

/// Prop categories; a `PetPropCode` is category * 1000 + the 1-based item index.
enum class PetPropCategory { Ticket = 1, Food = 2, Clean = 3, Toy = 4, Body = 5, Jewelry = 6 };

/// One category of the prop store under `petPropData`.
struct PropKind {
    PetPropCategory category;
    const char* mapKey;   // "petPropFood" ...
    int items;            // item indexes 1..items
    const char* picture;  // picture of item n ("%d")
    bool owned;           // dress and jewel: an owned flag, else a count
};
/// The kind of a category (1..6); null for any other number.
const PropKind* propKind(int category);
/// The kind of a prop code; null for a code outside 1000..6999.
const PropKind* propKindOfCode(int code);

/// The three needs, each kept in 0..100 (cleanliness is stored as "dirtyValue").
struct PetNeedValues {
    float hungry = 0.f;
    float dirty = 0.f;
    float mood = 0.f;
};
/// A need is low at or below this value.
inline constexpr float kLowNeed = 30.f;
inline bool isLow(float value) { return value <= kLowNeed; }
inline bool anyLow(const PetNeedValues& needs) {
    return isLow(needs.hungry) || isLow(needs.dirty) || isLow(needs.mood);
}
/// Adds the changes and clamps each value to 0..100.
PetNeedValues addNeeds(PetNeedValues needs, float hungry, float dirty, float mood);

/// Fills in every `dataPet` key a record lacks (an old or partial record, one from the back
/// end) with its new-record value, one log line per key filled; `dataPet` and `petPropData`
/// themselves are made when missing or not objects. Counts inside the prop maps are left alone
/// (a missing count reads 0). Returns how many keys were filled. A root that is no object is
/// left as it is.
int ensurePetRecord(rapidjson::Document& doc);

/// `dataPet` of the document, or null.
const rapidjson::Value* petRecord(const rapidjson::Value* doc);
/// 4, 3 or 2 when pet4State, pet3State or pet2State (in that order) reads 1; else 1 (the egg).
int petStage(const rapidjson::Value* pet);
/// The stored needs ("%f" text read with strtod; what does not parse reads 0).
PetNeedValues readNeeds(const rapidjson::Value* pet);
/// A need as the record writes it: "%f".
std::string needText(float value);
/// Writes the three needs with "%f". The document's root must be an object.
void writeNeeds(rapidjson::Document& doc, const PetNeedValues& needs);
/// A decimal integer key of `dataPet` ("bodyIdx", "jewelryIdx", ...), 0 when missing.
int petInt(const rapidjson::Value* pet, const char* key);
/// Whether the child has the pet at all: "pet1State" reads 1.
bool petOpen(const rapidjson::Value* pet);
/// The message box that tells the child the pet is not open yet.
void showPetNotOpen();
/// Sets a text key of `dataPet`.
void setPetText(rapidjson::Document& doc, const char* key, const std::string& value);

/// The count (or owned flag) of item n of a map; `present` tells whether the key exists.
int propCount(const rapidjson::Value* pet, const char* mapKey, int n, bool* present = nullptr);
/// Uses one item n of a count map: count - 1 written back with "%d". Without the key, or with a
/// count below 1, nothing changes and false is returned; `newCount` gets the count after the use.
bool useProp(rapidjson::Document& doc, const char* mapKey, int n, int* newCount = nullptr);
/// Grants one prop code: a count goes up by 1 (a missing or unreadable count counts as 0 and
/// is created), a dress or jewel is set to "1". False, and nothing changed, for a code of no
/// category or an index outside its category. `picture` gets the item's picture.
bool grantPropCode(rapidjson::Document& doc, int code, std::string* picture = nullptr);

/// The pet clock: milliseconds since the epoch, 64-bit, so an absence of any length is
/// measured right.
int64_t petClock();
/// The pet-clock time a stored `petTs` text stands for. 0 when unset ("0", empty, no number).
/// A value within the 32-bit range is a reading of the older 32-bit clock, which wrapped every
/// 2^32 ms: it is taken as the latest time not after `now` with those low 32 bits, so a
/// negative reading is a real time, not "unset". A wider time ahead of `now` is taken as `now`;
/// a wider negative one is unset.
int64_t storedPetTs(const std::string& text, int64_t now);
/// The text `petTs` is stored as.
std::string petTsText(int64_t ms);

/// One decay step of the needs: whole minutes charged and the new in-memory `petTs` (the part
/// of a minute not yet charged carries over). Nothing is charged for 59999 ms or less, nor for
/// a clock that went back.
struct DecayStep {
    int64_t minutes = 0;
    int64_t petTs = 0;
};
DecayStep decayStep(int64_t now, int64_t petTs);
/// The need changes of `minutes` whole minutes for the pet's state (egg: cleanliness only;
/// asleep: no mood loss).
struct NeedDelta {
    double hungry = 0.0;
    double dirty = 0.0;
    double mood = 0.0;
};
NeedDelta decayDelta(int stage, bool asleep, int64_t minutes);

/// What the pet shows for its needs: the first low need in the order hunger, cleanliness,
/// mood; else breathing (awake) or sleeping.
struct NeedReaction {
    const char* animation;
    const char* voice;   // "" when none is started
    const char* bubble;  // the bubble picture, "" when the bubble is hidden
};
NeedReaction needReaction(const PetNeedValues& needs, bool asleep);

/// The shelf kinds that can be dragged onto the pet.
enum class ItemKind { Food, Clean, Toy };
/// Whether the pet takes an item of the kind with these needs (the egg takes cleaning only,
/// and always).
bool acceptsItem(ItemKind kind, const PetNeedValues& needs, bool egg);
/// An item's place on its shelf, "page-row-column" from the 0-based index k; "" outside 0..items-1.
std::string toolsName(int k, int items);

/// The usage record of the pet home's opening ("petHomePageIn") and of a used item
/// ("useFoodTool" ...), as the statistics service takes them. `year` 0 gives "".
struct UsageContext {
    std::string devm, devs, appVersion, systemVersion, starName;
    int64_t year = 0;
    int64_t today = 0;  // local midnight in ms
};
std::string homeUsageRecord(const UsageContext& context);
/// The record a pet screen sends when it opens: the head, `modularName`, the module and the day
/// (the pet home "petHomePageIn" "0", the dressing room "petDressingIn" "1", the dig game
/// "petOreIn" "2").
std::string openingUsageRecord(const UsageContext& context, const char* op, const char* modularName);
std::string itemUsageRecord(const UsageContext& context, ItemKind kind, int k);

}  // namespace pet
