// The gift reply, the box row, the time gift and the draw from the gift table, without a screen.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "UILayer/DailyGifts.h"
#include "Utilities/UserInfoDoc.h"
#include "support/Harness.h"

namespace {

using dailygifts::GiftReply;
using dailygifts::parseGiftReply;

// One reply body and what the parser must make of it. The count covers every element that takes a
// place, even one whose slot stays empty; dropped counts the elements past the last slot.
struct ReplyCase {
    const char* name;
    std::string body;
    bool parsed;
    int count;
    std::vector<int> slots;  // -99 for an empty slot
    int dropped;
};

class GiftReplyTest : public ::testing::TestWithParam<ReplyCase> {};

// Slots past the end of the row's list are expected to be empty, so a row lists only the leading
// ones. An id of -98 would give slot value -99 and look empty here; no row uses it.
TEST_P(GiftReplyTest, FillsTheSlotsOfTheElements) {
    const ReplyCase& c = GetParam();
    GiftReply reply = parseGiftReply(c.body);
    EXPECT_EQ(reply.parsed, c.parsed);
    EXPECT_EQ(reply.count, c.count);
    EXPECT_EQ(reply.dropped, c.dropped);
    for (int j = 0; j < dailygifts::kSlots; ++j) {
        int want = j < static_cast<int>(c.slots.size()) ? c.slots[static_cast<std::size_t>(j)] : -99;
        EXPECT_EQ(reply.slots[static_cast<std::size_t>(j)].value_or(-99), want) << "slot " << j;
    }
}

// Writes each id as a JSON string: the ids 1 and 2 give {"Gift":[{"giftId":"1"},{"giftId":"2"}]}.
std::string gifts(const std::vector<std::string>& ids) {
    std::string body = R"({"Gift":[)";
    for (std::size_t i = 0; i < ids.size(); ++i) body += (i ? "," : "") + std::string(R"({"giftId":")") + ids[i] + "\"}";
    return body + "]}";
}

// A slot holds the id less one, so "1" gives 0 and "0" gives -1, which is still a filled slot. At
// the low end the value stays at INT_MIN instead of wrapping round, and an id too long for an int
// is clamped first. A giftId that is a number rather than a string leaves its slot empty but keeps
// its place. Valid JSON of the wrong shape counts as parsed with no gifts.
INSTANTIATE_TEST_SUITE_P(
    Replies, GiftReplyTest,
    ::testing::Values(ReplyCase{"NoGifts", gifts({}), true, 0, {}, 0},
                      ReplyCase{"OneTimeGift", gifts({"1"}), true, 1, {0}, 0},
                      ReplyCase{"FourGifts", gifts({"1", "2", "3", "4"}), true, 4, {0, 1, 2, 3}, 0},
                      ReplyCase{"FiveGiftsFillFourSlots", gifts({"1", "2", "3", "4", "2"}), true, 4, {0, 1, 2, 3}, 1},
                      ReplyCase{"NotJson", "<html>busy</html>", false, 0, {}, 0},
                      ReplyCase{"IdsAtTheEndsOfInt", gifts({"-2147483648", "2147483647", "-99999999999", "0"}), true, 4,
                                {INT_MIN, INT_MAX - 1, INT_MIN, -1}, 0},
                      ReplyCase{"NoGiftMember", R"({"other":1})", true, 0, {}, 0},
                      ReplyCase{"GiftNotAnArray", R"({"Gift":{"giftId":"1"}})", true, 0, {}, 0},
                      ReplyCase{"RootAnArray", R"([{"giftId":"1"}])", true, 0, {}, 0},
                      ReplyCase{"ElementsWithoutGiftIdKeepTheirPlace",
                                R"({"Gift":[{"x":1},{"giftId":"3"},7,{"giftId":2}]})", true, 4, {-99, 2, -99, -99}, 0}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

// With two boxes the row is 240 wide between centres, so they stand 120 to either side of 568, at
// 448 and 688.
TEST(GiftBoxRow, StandsTheBoxes240ApartCentredOnTheScreen) {
    EXPECT_FLOAT_EQ(dailygifts::boxX(568, 1, 0), 568);
    EXPECT_FLOAT_EQ(dailygifts::boxX(568, 2, 0), 448);
    EXPECT_FLOAT_EQ(dailygifts::boxX(568, 2, 1), 688);
    EXPECT_FLOAT_EQ(dailygifts::boxX(568, 3, 0), 328);
    EXPECT_FLOAT_EQ(dailygifts::boxX(568, 3, 1), 568);
    EXPECT_FLOAT_EQ(dailygifts::boxX(568, 3, 2), 808);
}

rapidjson::Document record(const char* json) {
    rapidjson::Document doc;
    doc.Parse(json);
    return doc;
}

// Gives the string at the path. A value that is there but is not a string also reads as
// "<missing>", so a count stored as a number fails the comparison.
std::string at(const rapidjson::Document& doc, std::initializer_list<const char*> path) {
    const rapidjson::Value* v = &doc;
    for (const char* name : path) v = userdoc::member(v, name);
    return v && v->IsString() ? v->GetString() : "<missing>";
}

// "12.50" counts as 12 and becomes 27. Text without a number and an absent value count as 0, and
// an absent user object is created.
TEST(TimeGift, AddsFifteenWholeMinutesDroppingAStoredFraction) {
    const std::pair<const char*, const char*> rows[] = {
        {R"({"user":{"gameSurplusTime":"12.50"}})", "27"},
        {R"({"user":{"gameSurplusTime":"0"}})", "15"},
        {R"({"user":{"gameSurplusTime":"abc"}})", "15"},
        {R"({"user":{}})", "15"},
        {R"({})", "15"},
    };
    for (const auto& [json, want] : rows) {
        rapidjson::Document doc = record(json);
        dailygifts::grantTimeGift(doc);
        EXPECT_EQ(at(doc, {"user", "gameSurplusTime"}), want) << json;
    }
}

// Entries are keyed by their position as text, "0", "1" and so on, under the name of their
// dictionary.
engine::ValueMap table(std::initializer_list<std::pair<const char*, std::vector<std::string>>> dictionaries) {
    engine::ValueMap t;
    for (const auto& [name, items] : dictionaries) {
        engine::ValueMap d;
        for (std::size_t i = 0; i < items.size(); ++i) d[std::to_string(i)] = items[i];
        t[name] = d;
    }
    return t;
}

// Over three entries the fractions 0, 0.5 and 0.999 give 0, 1.5 and 2.997, which cut down to
// entries 0, 1 and 2.
TEST(ItemGift, EveryEntryCanBeDrawnTheLastOneIncluded) {
    engine::ValueMap gifts = table({{"gift2", {"food_1", "clean_2", "toy_3"}}});
    const std::pair<float, const char*> rows[] = {{0.0f, "ZPet/pet_prop_food_1.png"},
                                                  {0.5f, "ZPet/pet_prop_clean_2.png"},
                                                  {0.999f, "ZPet/pet_prop_toy_3.png"}};
    for (const auto& [r, picture] : rows) {
        rapidjson::Document doc = record("{}");
        // The init capture is needed because C++17 does not let a lambda capture a structured
        // binding by its plain name.
        EXPECT_EQ(dailygifts::drawItemGift(gifts, 2, doc, [r = r] { return r; }), picture) << r;
    }
}

TEST(ItemGift, CountsGoUpByOneAndClothingIsOwnedOnce) {
    engine::ValueMap gifts = table({{"gift1", {"food_1"}}, {"gift3", {"body_4"}}});
    rapidjson::Document doc = record(R"({"dataPet":{"petPropData":{"petPropFood":{"1":"2"}}}})");
    EXPECT_EQ(dailygifts::drawItemGift(gifts, 1, doc, [] { return 0.f; }), "ZPet/pet_prop_food_1.png");
    EXPECT_EQ(at(doc, {"dataPet", "petPropData", "petPropFood", "1"}), "3");
    EXPECT_EQ(dailygifts::drawItemGift(gifts, 3, doc, [] { return 0.f; }), "ZPet/pet_cloth_body_4.png");
    // Clothing that was not in the record is created with "1", the value that marks it as owned.
    EXPECT_EQ(at(doc, {"dataPet", "petPropData", "petPropBody", "4"}), "1");
    // Owned now: every entry the draw can reach is owned clothing, so nothing more is granted.
    EXPECT_EQ(dailygifts::drawItemGift(gifts, 3, doc, [] { return 0.f; }), "");
}

TEST(ItemGift, OwnedClothingIsDrawnAgainAmongTheOtherEntries) {
    // The draw is 0 each time, so it is the record alone that moves the result along the three
    // entries.
    engine::ValueMap gifts = table({{"gift1", {"body_1", "jewelry_2", "toy_5"}}});
    rapidjson::Document doc =
        record(R"({"dataPet":{"petPropData":{"petPropBody":{"1":"1"},"petPropJewelry":{"2":"0"}}}})");
    // Entry 0 is owned; the first draw lands on the first entry not owned.
    EXPECT_EQ(dailygifts::drawItemGift(gifts, 1, doc, [] { return 0.f; }), "ZPet/pet_cloth_jewelry_2.png");
    // The stored "0" did not count as owned; now that it is "1" the next draw passes over this
    // entry too and reaches the toy.
    EXPECT_EQ(at(doc, {"dataPet", "petPropData", "petPropJewelry", "2"}), "1");
    EXPECT_EQ(dailygifts::drawItemGift(gifts, 1, doc, [] { return 0.f; }), "ZPet/pet_prop_toy_5.png");
}

TEST(ItemGift, BadTablesGrantNothing) {
    // Type 1 has an unknown kind, type 2 an entry without a number, type 3 no dictionary and type
    // 4 a string in its place.
    engine::ValueMap gifts = table({{"gift1", {"candy_1"}}, {"gift2", {"food"}}});
    gifts["gift4"] = std::string("not a dictionary");
    rapidjson::Document doc = record("{}");
    for (int type : {1, 2, 3, 4}) EXPECT_EQ(dailygifts::drawItemGift(gifts, type, doc, [] { return 0.f; }), "") << type;
    EXPECT_EQ(dailygifts::drawItemGift({}, 1, doc, [] { return 0.f; }), "");
    // A refused gift must not leave even empty parent objects behind in the record.
    EXPECT_EQ(userdoc::compact(doc), "{}");
}

}  // namespace
