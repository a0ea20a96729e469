/*
 * Checks the rules behind the pet's stored record, mostly without a screen: completing a damaged
 * record, reading and clamping the three needs, their decay over time, the pet's reactions, what
 * it accepts, its props and the usage records. Small JSON documents are parsed, passed through the
 * pet functions and read back as text, since the record keeps its numbers as strings. The last
 * test takes the whole path instead, loading a damaged record through the user data manager and
 * opening the month scene on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "../HubFixture.h"
#include "Utilities/StatisticsRecord.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "pet/PetRecord.h"
#include "support/Harness.h"

namespace {

// A parse error is reported together with the JSON that caused it, and the test goes on, so one
// bad text does not hide the other cases.
rapidjson::Document parse(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    EXPECT_FALSE(doc.HasParseError()) << json;
    return doc;
}

// The fallback "<missing>" tells an absent key from one that holds an empty or zero value.
std::string petText(const rapidjson::Document& doc, const char* key) {
    return userdoc::text(pet::petRecord(&doc), key, "<missing>");
}

// Reads one count, from petPropData through the map to the key.
std::string countText(const rapidjson::Document& doc, const char* map, const char* key) {
    return userdoc::text(userdoc::member(userdoc::member(pet::petRecord(&doc), "petPropData"), map), key, "<missing>");
}

// Needs no more than the engine harness, because these tests work on documents of their own.
class PetRecordTest : public testsupport::EngineTest {};

/// A record loaded as the app loads it, then the September map.
class PetRecordLoadTest : public HubTest {};

}  // namespace

TEST_F(PetRecordTest, MissingKeysGetTheirNewRecordValuesWithOneLogLineEach) {
    // One need and one food count are present and must survive. The other needs, petTs and the
    // other maps are absent and must be filled in.
    rapidjson::Document doc = parse(R"({"dataPet":{"pet1State":"1","hungryValue":"12.5","petPropData":{"petPropFood":{"3":"4"}}}})");
    clearLog();
    pet::ensurePetRecord(doc);
    EXPECT_EQ(petText(doc, "pet1State"), "1");
    EXPECT_EQ(petText(doc, "hungryValue"), "12.5");
    EXPECT_EQ(petText(doc, "dirtyValue"), "29");
    EXPECT_EQ(petText(doc, "moodValue"), "70");
    EXPECT_EQ(petText(doc, "petTs"), "0");
    EXPECT_EQ(countText(doc, "petPropFood", "3"), "4");
    EXPECT_EQ(countText(doc, "petPropFood", "1"), "<missing>");  // counts inside a map stay absent
    // Unlike petPropFood, this map was absent as a whole, so it arrives complete with the counts
    // of a new record.
    EXPECT_EQ(countText(doc, "petPropClean", "1"), "10");
    EXPECT_EQ(countText(doc, "petPropBody", "1"), "1");
    EXPECT_EQ(countText(doc, "petPropJewelry", "62"), "0");
    EXPECT_TRUE(logContains("dirtyValue is missing"));
    EXPECT_EQ(logCount("pet record: moodValue is missing"), 1);
    clearLog();
    EXPECT_EQ(pet::ensurePetRecord(doc), 0);  // a complete record is left alone, silently
    EXPECT_FALSE(logContains("pet record:"));
}

TEST_F(PetRecordTest, ARecordWithoutAPetOrWithAWrongTypeIsGivenANewPet) {
    // Three ways to have no usable pet: no dataPet, a dataPet that is a text, and a petPropData
    // that is an array.
    for (const char* json : {R"({})", R"({"dataPet":"x"})", R"({"dataPet":{"petPropData":[1]}})"}) {
        rapidjson::Document doc = parse(json);
        pet::ensurePetRecord(doc);
        EXPECT_EQ(petText(doc, "bodyIdx"), "0") << json;
        EXPECT_EQ(countText(doc, "petPropToy", "12"), "0") << json;
        EXPECT_EQ(pet::petStage(pet::petRecord(&doc)), 1) << json;
    }
}

TEST_F(PetRecordTest, StageIsTheHighestOwnedPet) {
    struct Case {
        // One character for each state. "010" gives 3 although pet 2 is not owned, so the highest
        // owned pet decides and not the number of pets. In "x1 " the letter and the space count as
        // not owned.
        const char* states;  // pet2State, pet3State, pet4State
        int stage;
    } cases[] = {{"000", 1}, {"100", 2}, {"010", 3}, {"110", 3}, {"001", 4}, {"111", 4}, {"x1 ", 3}};
    for (const Case& c : cases) {
        std::string s = c.states;
        rapidjson::Document doc = parse(std::string(R"({"dataPet":{"pet2State":")") + s[0] + R"(","pet3State":")" +
                                        s[1] + R"(","pet4State":")" + s[2] + "\"}}");
        EXPECT_EQ(pet::petStage(pet::petRecord(&doc)), c.stage) << c.states;
    }
}

TEST_F(PetRecordTest, NeedsReadWithStrtodAndWriteSixDecimals) {
    // strtod skips leading blanks and stops at the first character it cannot use: " 29.5x" gives
    // 29.5, and "abc" gives 0.
    rapidjson::Document doc = parse(R"({"dataPet":{"hungryValue":"70","dirtyValue":"abc","moodValue":" 29.5x"}})");
    pet::PetNeedValues needs = pet::readNeeds(pet::petRecord(&doc));
    EXPECT_FLOAT_EQ(needs.hungry, 70.f);
    EXPECT_FLOAT_EQ(needs.dirty, 0.f);
    EXPECT_FLOAT_EQ(needs.mood, 29.5f);
    pet::writeNeeds(doc, needs);
    // Writing puts the number in place of the stored text, so an unreadable "abc" becomes
    // "0.000000".
    EXPECT_EQ(petText(doc, "hungryValue"), "70.000000");
    EXPECT_EQ(petText(doc, "dirtyValue"), "0.000000");
}

TEST_F(PetRecordTest, ANeedStoredOutOfRangeReadsAsTheEndItPassed) {
    // strtod also accepts words for NaN and infinity, and "1e999" overflows to infinity. NaN
    // compares false with both ends of the range, so a clamp made of comparisons can let it
    // through; the expected reading for it is 0.
    struct Case {
        const char* stored;
        float reads;
    } cases[] = {{"nan", 0.f},   {"-nan", 0.f}, {"NAN(1)", 0.f}, {"inf", 100.f}, {"-infinity", 0.f},
                 {"1e999", 100.f}, {"150", 100.f}, {"-3", 0.f},   {"42.5", 42.5f}, {"abc", 0.f}};
    for (const Case& c : cases) {
        // The same text goes into all three needs, so none of them can be read by a looser rule.
        rapidjson::Document doc = parse(std::string(R"({"dataPet":{"hungryValue":")") + c.stored +
                                        R"(","dirtyValue":")" + c.stored + R"(","moodValue":")" + c.stored + "\"}}");
        pet::PetNeedValues needs = pet::readNeeds(pet::petRecord(&doc));
        EXPECT_FLOAT_EQ(needs.hungry, c.reads) << c.stored;
        EXPECT_FLOAT_EQ(needs.dirty, c.reads) << c.stored;
        EXPECT_FLOAT_EQ(needs.mood, c.reads) << c.stored;
    }
}

TEST_F(PetRecordTest, NeedsClampToTheirRange) {
    // 98 + 15 = 113 stops at 100, 1 - 2 = -1 stops at 0, and a change of 0 leaves 50 as it is.
    pet::PetNeedValues n = pet::addNeeds({98.f, 1.f, 50.f}, 15.f, -2.f, 0.f);
    EXPECT_FLOAT_EQ(n.hungry, 100.f);
    EXPECT_FLOAT_EQ(n.dirty, 0.f);
    EXPECT_FLOAT_EQ(n.mood, 50.f);
}

TEST_F(PetRecordTest, DecayChargesWholeMinutesAndCarriesTheRest) {
    // Whole minutes are charged and petTs moves forward by just those: 150000 ms is 2 minutes with
    // 30000 ms left, so the new petTs lies 30000 ms before now. Without the carry, frequent short
    // visits would lose their time. A stored time 5 s in the future charges nothing and is kept.
    struct Case {
        // 30 days are 2592000000 ms, more than the 2147483647 a signed 32-bit number holds.
        int64_t elapsed;
        int64_t minutes;
        int64_t carried;  // now - new petTs
    } cases[] = {{59999, 0, 59999}, {60000, 1, 0}, {150000, 2, 30000}, {-5000, 0, -5000},
                 // 30 days away: longer than the 32-bit clock could measure
                 {30LL * 24 * 3600 * 1000, 30 * 24 * 60, 0}};
    const int64_t now = 1630900000000;
    for (const Case& c : cases) {
        pet::DecayStep step = pet::decayStep(now, now - c.elapsed);
        EXPECT_EQ(step.minutes, c.minutes) << c.elapsed;
        EXPECT_EQ(now - step.petTs, c.carried) << c.elapsed;
    }
}

TEST_F(PetRecordTest, DecayRatesByState) {
    // The expected values are for two minutes. Dirt falls by 0.2 a minute in all four cases,
    // hunger by 0.1 asleep and 0.15 awake, mood by 0.1 awake and not at all asleep. At stage 1
    // only the dirt value falls.
    struct Case {
        int stage;
        bool asleep;
        double hungry, dirty, mood;
    } cases[] = {{1, true, 0, -0.4, 0}, {1, false, 0, -0.4, 0}, {3, true, -0.2, -0.4, 0}, {2, false, -0.3, -0.4, -0.2}};
    for (const Case& c : cases) {
        pet::NeedDelta d = pet::decayDelta(c.stage, c.asleep, 2);
        EXPECT_DOUBLE_EQ(d.hungry, c.hungry) << c.stage << c.asleep;
        EXPECT_DOUBLE_EQ(d.dirty, c.dirty) << c.stage << c.asleep;
        EXPECT_DOUBLE_EQ(d.mood, c.mood) << c.stage << c.asleep;
    }
    // An awake pet at 70/70/70 after two and a half minutes.
    pet::NeedDelta d = pet::decayDelta(2, false, pet::decayStep(150000, 0).minutes);
    // 150000 ms charge two minutes and leave the half minute out, so hunger goes from 70 to 70 -
    // 0.3 = 69.7.
    pet::PetNeedValues n = pet::addNeeds({70.f, 70.f, 70.f}, static_cast<float>(d.hungry), static_cast<float>(d.dirty),
                                         static_cast<float>(d.mood));
    EXPECT_NEAR(n.hungry, 69.7f, 1e-4);
    EXPECT_NEAR(n.dirty, 69.6f, 1e-4);
    EXPECT_NEAR(n.mood, 69.8f, 1e-4);
}

TEST_F(PetRecordTest, StoredTimesOfTheOldWrappingClockAreRealTimes) {
    const int64_t now = 1630900000000;  // 2021-09-06
    const int64_t then = now - 10 * 60000;
    // The casts keep the low 32 bits and read them as signed: 1630899400000 becomes -1188172480.
    // The wrapped text has to be turned back into the time ten minutes before now that has these
    // low bits.
    std::string wrapped = std::to_string(static_cast<int32_t>(static_cast<uint32_t>(then)));
    ASSERT_EQ(wrapped[0], '-');  // this reading of the old clock is negative
    // Besides the wrapped value, the cases cover texts without a number, which give 0, and times
    // after now, which are cut to now, even when they are too large for 64 bits. Negative values
    // below the 32-bit range cannot come from the wrapped clock and give 0.
    struct Case {
        std::string text;
        int64_t expected;
    } cases[] = {{"0", 0}, {"", 0}, {"abc", 0}, {wrapped, then}, {std::to_string(then), then},
                 {std::to_string(now + 5000), now}, {"94444444444444444444", now},
                 {"-99999999999", 0}, {"-99999999999999999999", 0}};
    for (const Case& c : cases) EXPECT_EQ(pet::storedPetTs(c.text, now), c.expected) << c.text;
    // A time written by petTsText must come back unchanged.
    EXPECT_EQ(pet::storedPetTs(pet::petTsText(then), now), then);
}

TEST_F(PetRecordTest, ReactionTakesTheFirstLowNeed) {
    // Needs are looked at in the order hungry, dirty, mood, and 30 still counts as low while 30.5
    // does not. In the third case all three are low and hunger wins. Sleep does not hold back a
    // reaction; it only decides which animation runs when nothing is low.
    struct Case {
        pet::PetNeedValues needs;
        bool asleep;
        std::string animation, voice, bubble;
    } cases[] = {
        {{30.f, 80.f, 80.f}, false, "hungry", "10", "ZPet/sys_pet_bubble_3.png"},
        {{30.5f, 80.f, 80.f}, false, "breath", "", ""},
        {{25.f, 10.f, 10.f}, false, "hungry", "10", "ZPet/sys_pet_bubble_3.png"},
        {{50.f, 10.f, 10.f}, true, "dirty", "8", "ZPet/sys_pet_bubble_2.png"},
        {{50.f, 50.f, 30.f}, false, "dull", "9", "ZPet/sys_pet_bubble_1.png"},
        {{50.f, 50.f, 50.f}, true, "sleep1", "15", ""},
    };
    for (const Case& c : cases) {
        pet::NeedReaction r = pet::needReaction(c.needs, c.asleep);
        EXPECT_EQ(r.animation, c.animation) << c.needs.hungry << " " << c.needs.dirty << " " << c.needs.mood;
        EXPECT_EQ(r.voice, c.voice) << c.animation;
        EXPECT_EQ(r.bubble, c.bubble) << c.animation;
    }
}

TEST_F(PetRecordTest, AcceptanceTable) {
    using pet::ItemKind;
    // The needs are hungry, dirty, mood. An item is refused when the first low need is one it does
    // not serve: food is refused at 80/20/80, because dirt comes first, but taken at 20/20/80.
    // With nothing low, food and cleaning items are still taken. An egg takes cleaning items and
    // refuses food and toys, whatever the needs are.
    struct Case {
        ItemKind kind;
        pet::PetNeedValues needs;
        bool egg;
        bool taken;
    } cases[] = {
        {ItemKind::Food, {80.f, 20.f, 80.f}, false, false}, {ItemKind::Food, {20.f, 20.f, 80.f}, false, true},
        {ItemKind::Food, {80.f, 80.f, 80.f}, false, true},  {ItemKind::Food, {80.f, 80.f, 30.f}, false, false},
        {ItemKind::Clean, {50.f, 80.f, 20.f}, false, false}, {ItemKind::Clean, {50.f, 80.f, 50.f}, false, true},
        {ItemKind::Clean, {50.f, 20.f, 20.f}, false, true}, {ItemKind::Clean, {20.f, 20.f, 50.f}, false, false},
        {ItemKind::Toy, {50.f, 50.f, 5.f}, false, true},    {ItemKind::Toy, {50.f, 30.f, 50.f}, false, false},
        {ItemKind::Toy, {30.f, 50.f, 50.f}, false, false},  {ItemKind::Clean, {0.f, 99.f, 0.f}, true, true},
        {ItemKind::Food, {0.f, 99.f, 0.f}, true, false},    {ItemKind::Toy, {90.f, 90.f, 90.f}, true, false},
    };
    int i = 0;
    for (const Case& c : cases) EXPECT_EQ(pet::acceptsItem(c.kind, c.needs, c.egg), c.taken) << "case " << i++;
}

TEST_F(PetRecordTest, PropsAreUsedAndGrantedByCode) {
    rapidjson::Document doc = parse(
        R"({"dataPet":{"petPropData":{"petPropFood":{"5":"2","6":"x","7":"0","8":"-2147483648","9":"2147483647"},)"
        R"("petPropBody":{"12":"0"},"petPropClean":{}}}})");
    int count = 0;
    // The count of 2 drops to 1, and the new value is also handed back through the pointer.
    EXPECT_TRUE(pet::useProp(doc, "petPropFood", 5, &count));
    EXPECT_EQ(count, 1);
    // None left, or a damaged count: nothing to use, nothing written.
    for (int n : {6, 7, 8}) EXPECT_FALSE(pet::useProp(doc, "petPropFood", n, &count)) << n;
    EXPECT_EQ(countText(doc, "petPropFood", "6"), "x");
    // Lowering this count by one would overflow an int, so it must be refused before any
    // arithmetic.
    EXPECT_EQ(countText(doc, "petPropFood", "8"), "-2147483648");
    EXPECT_FALSE(pet::useProp(doc, "petPropClean", 3, &count));  // no key: nothing changes
    EXPECT_EQ(countText(doc, "petPropClean", "3"), "<missing>");

    std::string picture;
    // The thousands pick the map and the rest is the item's number: 2005 is food 5, 5012 body 12,
    // 3003 cleaning item 3. Food 5 was used down to 1 and is granted twice, which makes 3. The
    // picture is overwritten by each grant, so it ends as that of 3003.
    for (int code : {2005, 2005, 5012, 3003}) EXPECT_TRUE(pet::grantPropCode(doc, code, &picture)) << code;
    EXPECT_EQ(picture, "ZPet/pet_prop_clean_3.png");
    EXPECT_EQ(countText(doc, "petPropFood", "5"), "3");
    EXPECT_EQ(countText(doc, "petPropBody", "12"), "1");
    EXPECT_EQ(countText(doc, "petPropClean", "3"), "1");  // a missing count is made
    // The grant still succeeds at the largest int; adding one would overflow, so the count is
    // held.
    EXPECT_TRUE(pet::grantPropCode(doc, 2009));
    EXPECT_EQ(countText(doc, "petPropFood", "9"), "2147483647");  // the largest count stays
    // Refused codes: some belong to no prop map, while 2000 and 2057 have the prefix for food but
    // a number that is not accepted.
    for (int code : {999, 7001, 2000, 2057, 1002, -1}) EXPECT_FALSE(pet::grantPropCode(doc, code)) << code;
}

TEST_F(PetRecordTest, ToolsNameIsPageRowColumn) {
    // A page has three rows of three: k = 11 is on page 11 / 9 + 1 = 2 with 2 left over, so row 1
    // and column 3. An index below 0 or equal to the number of items gives an empty name.
    struct Case {
        int k, items;
        const char* name;
    } cases[] = {{0, 56, "1-1-1"}, {26, 27, "3-3-3"}, {11, 12, "2-1-3"}, {55, 56, "7-1-2"}, {12, 12, ""}, {-1, 56, ""}};
    for (const Case& c : cases) EXPECT_EQ(pet::toolsName(c.k, c.items), c.name) << c.k;
}

TEST_F(PetRecordTest, UsageRecordsEscapeTheirTextsAndKeepTheirOrder) {
    // The quotes and the backslash in the device texts would break the JSON if they were copied in
    // as they are.
    pet::UsageContext c{"Pixel \"7\"", "13\\x", "1.0", "android", "01-九月", 0, 1630857600000};
    EXPECT_EQ(pet::homeUsageRecord(c),
              R"([{"devm":"Pixel \"7\"", "op":"petHomePageIn","devs":"13\\x","appVersion":"1.0", "systemVersion":"android",)"
              R"("starName":"01-九月","member":"1","year":"","modularName":"0","module":"pm-tarvo-child-app","time":1630857600000}])");
    // With a year set, the field holds its digits; with 0, as above, it is empty.
    c.year = 2021;
    std::string toy = pet::itemUsageRecord(c, pet::ItemKind::Toy, 11);
    EXPECT_NE(toy.find(R"("year":"2021","toolsClassify":"2","toolsName":"2-1-3","module")"), std::string::npos) << toy;
    EXPECT_NE(toy.find(R"("op":"useToyTool")"), std::string::npos) << toy;
    rapidjson::Document parsed;
    // Parsing the result again proves that the escaped text is valid JSON as a whole.
    parsed.Parse(toy.c_str());
    EXPECT_FALSE(parsed.HasParseError()) << toy;
}

TEST_F(PetRecordLoadTest, ADataPetThatIsNoObjectGivesWayToANewPetAtLoadAndTheMapGivesThePetAgain) {
    // Must match the default record's text exactly: if find() came back empty-handed, replace()
    // would throw out_of_range.
    const std::string pet = R"("dataPet":{"pet1State":"1","pet2State":"0","pet3State":"0","pet4State":"0","petPropData":{}})";
    // Stage 901 passed with three stars: enough for pet 1 in September.
    const std::string passed = defaultRecord(stage(21, 901, "100", "3") + "," + stage(4, 902));
    // Four JSON values that are not objects: a text, an array, a number and null.
    for (const char* damaged : {R"("x")", "[1,2]", "7", "null"}) {
        SCOPED_TRACE(damaged);
        std::string text = passed;
        text.replace(text.find(pet), pet.size(), std::string("\"dataPet\":") + damaged);
        clearLog();
        Global::getInstance()->getUserDataManager()->initDataForJson(text);
        // One line for the whole replaced pet, not one for each key that was filled in.
        EXPECT_EQ(logCount("pet record:"), 1u);
        EXPECT_EQ(infoText({"dataPet", "pet1State"}), "0");
        EXPECT_EQ(infoText({"dataPet", "hungryValue"}), "70");
        EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropClean", "1"}), "10");
        // Everything else the record held stays.
        EXPECT_EQ(infoText({"dataNewbie", "newbieState_4"}), "1");
        EXPECT_EQ(userdoc::text(stageEntry("W1", 0), "GScore"), "100");

        // The load has taken pet 1 away, but the passed stage is still on record, so opening the
        // month gives the pet again and plays its reward.
        MainLayer* month = runMonthScene();
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(rewardShown(), "UILayer/spine/sys_ani_pet_get1.json");
        // The reward needs time to play out; after it the pet button has grown from nothing to a
        // visible size.
        advance(6.0);
        EXPECT_GT(month->getStageLayer()->getPetBtn()->getScale(), 0.f);
    }
}
