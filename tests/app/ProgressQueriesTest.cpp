/*
 * Checks the queries Global answers from the user record: the month label, the star total and the
 * random pet items. The fixture prepares a record, and each test edits it in memory through info()
 * or setInfo before asking. For the item draws, table() writes a month's weights to a plist and
 * script() replaces the engine's random source, so every draw is known beforehand. Both must be in
 * place before getRandItemVector runs.
 */
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "UserDocTestSupport.h"
#include "engine/Random.h"

namespace {

using namespace userdoctest;

// Hands out the scripted integer draws in order, then `rest` for ever.
class ScriptedRandom : public engine::RandomSource {
public:
    ScriptedRandom(std::vector<int> draws, int rest) : _draws(draws.begin(), draws.end()), _rest(rest) {}
    // Also checks the scripted value against the range the caller asked for, so a script that has
    // got out of step with the code under test is likely to fail here. Draws taken from `rest` are
    // counted too.
    int uniformInt(int a, int b) override {
        ++count;
        int value = _rest;
        if (!_draws.empty()) {
            value = _draws.front();
            _draws.pop_front();
        }
        EXPECT_TRUE(value >= a && value <= b) << value << " outside " << a << ".." << b;
        return value;
    }
    int count = 0;

private:
    std::deque<int> _draws;
    int _rest;
};

class ProgressTest : public UserDocTest {
protected:
    // The tests index straight into the record as it stands after this, for example August's W1
    // GInf[0], without adding entries first.
    void SetUp() override {
        UserDocTest::SetUp();
        manager()->initDataForJson("");
    }
    void TearDown() override {
        // The engine was given a raw pointer to `scripted`, which dies with the fixture, so the
        // shared source has to be put back before that.
        engine::random::setSource(&randomSource());
        UserDocTest::TearDown();
    }
    // Every call builds a new source, so the draw count starts at zero again.
    void script(std::vector<int> draws, int rest = 1) {
        scripted = std::make_unique<ScriptedRandom>(std::move(draws), rest);
        engine::random::setSource(scripted.get());
    }
    void table(int month, const engine::ValueMap& map) {
        writePlist(tempDir(), "Data/ProbabilityMonth" + std::to_string(month) + ".plist", map);
    }
    void ownAll(const char* category) {
        // Marks items 1 to 62 of the category as owned by storing "1". The temporary string behind
        // c_str lives until the end of the full expression, so the pointer is valid during the
        // call.
        for (int i = 1; i <= 62; ++i) setInfo({"dataPet", "petPropData", category, std::to_string(i).c_str()}, "1");
    }

    std::unique_ptr<ScriptedRandom> scripted;
};

TEST_F(ProgressTest, MonthLabelsFollowTheSchoolYear) {
    // September is 01 and August 12. Names must match exactly: "august" in lower case gets
    // September's label, as does any other unknown name here.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"September", "01-九月"}, {"October", "02-十月"}, {"November", "03-十一月"}, {"December", "04-十二月"},
        {"January", "05-一月"},   {"February", "06-二月"}, {"March", "07-三月"},    {"April", "08-四月"},
        {"May", "09-五月"},       {"June", "10-六月"},     {"July", "11-七月"},     {"August", "12-八月"},
        {"", "01-九月"},          {"august", "01-九月"},   {"Smarch", "01-九月"},
    };
    for (auto [month, label] : cases) {
        global()->setCurMonthStr(month);
        EXPECT_EQ(global()->getCurMonthStrCount(), label) << "month \"" << month << "\"";
    }
}

TEST_F(ProgressTest, StarTotalCountsEveryStageAndRewritesTheMonthlyCountsWithoutSaving) {
    // 27 stages of three stars in November.
    rapidjson::Value& november = info()["gameInfoDic"]["November"];
    auto& alloc = info().GetAllocator();
    for (int w = 0; w < 4; ++w) {
        rapidjson::Value& list = november[s_WeekStr[w].c_str()]["GInf"];
        // The existing entries go first, so the total depends just on what is added: 7 + 7 + 7 + 6
        // stages of 3 stars give 81, and August's 2 bring it to 83.
        list.Clear();
        for (int k = 0; k < (w < 3 ? 7 : 6); ++k) {
            rapidjson::Value entry(rapidjson::kObjectType);
            entry.AddMember("Star", "3", alloc);
            list.PushBack(entry, alloc);
        }
    }
    info()["gameInfoDic"]["August"]["W1"]["GInf"][0]["Star"] = "2";
    info()["monStar"].RemoveMember("JanuaryStarCount");
    // Taken after the edits in memory, so any save made by the query would change the file and
    // break the comparison at the end.
    std::string before = testsupport::readFile(infoFile());

    EXPECT_EQ(global()->getStatisticsStar(), 83);
    EXPECT_EQ(str(info(), {"monStar", "NovemberStarCount"}), "81");
    EXPECT_EQ(str(info(), {"monStar", "AugustStarCount"}), "2");
    EXPECT_EQ(str(info(), {"monStar", "JanuaryStarCount"}), "0") << "a missing count is added";
    EXPECT_EQ(testsupport::readFile(infoFile()), before) << "the query does not save";
}

TEST_F(ProgressTest, StarTotalOfARecordWithoutProgressIsZeroForEveryMonth) {
    info().RemoveMember("gameInfoDic");
    // A stale count: the query must overwrite it with 0, not leave it because the month has no
    // stages.
    setInfo({"monStar", "MayStarCount"}, "7");
    EXPECT_EQ(global()->getStatisticsStar(), 0);
    for (const std::string& month : s_MonthStr) EXPECT_EQ(str(info(), {"monStar", (month + "StarCount").c_str()}), "0");
}

// Covers a list that is a string, an entry that is a string, a star count stored as an integer and
// a week that is an array. Each is passed over by itself: W2's second entry still counts although
// its first is malformed, which gives the total of 1.
TEST_F(ProgressTest, StarTotalSkipsWhatIsNotAStageList) {
    info()["gameInfoDic"]["May"]["W1"]["GInf"].SetString("3");
    info()["gameInfoDic"]["May"]["W2"]["GInf"][0].SetString("3");
    info()["gameInfoDic"]["May"]["W3"]["GInf"][0]["Star"].SetInt(3);
    info()["gameInfoDic"]["May"]["W4"].SetArray();
    info()["gameInfoDic"]["May"]["W2"]["GInf"][1]["Star"] = "1";
    EXPECT_EQ(global()->getStatisticsStar(), 1);
}

// Each pass draws r and takes the first category whose running weight sum reaches it; outside
// tickets, r2 then picks the item the same way. The code is category * 1000 + item. With item
// weights 300, 300, 400, an r2 of 300 gives item 1, 301 gives item 2 and 601 gives item 3.
TEST_F(ProgressTest, PetItemDrawFollowsTheTable) {
    struct Case {
        const char* name;
        engine::ValueMap table;
        std::vector<int> draws;  // r, then r2 for the categories that draw an item
        int n;
        std::vector<int> codes;
    };
    const std::vector<Case> cases = {
        {"every weight on tickets", probability({1000}), {1, 500, 1000}, 3, {1001, 1001, 1001}},
        {"a draw above all weights gives clean item 1", probability({100, 800}, weights({{5, 1000}})), {950}, 1,
         {3001}},
        {"the first index whose running sum reaches r2", probability({0, 1000}, weights({{1, 1000}})),
         {1, 1000, 1000, 1}, 2, {2001, 2001}},
        {"a zero weight is passed over", probability({0, 1000}, weights({{1, 0}, {2, 1000}})), {700, 1}, 1, {2002}},
        {"running sums over the item weights", probability({0, 1000}, weights({{1, 300}, {2, 300}, {3, 400}})),
         {10, 300, 10, 301, 10, 601}, 3, {2001, 2002, 2003}},
        {"an r2 the item weights never reach gives item 1", probability({0, 1000}, weights({{9, 10}})), {5, 11}, 1,
         {2001}},
        {"categories in their order", probability({100, 100, 100, 100, 100, 100}, weights({{3, 1000}}), {}, {}, {},
                                                  weights({{12, 1000}})),
         {100, 101, 1, 201, 1000, 301, 1000, 600, 1000}, 5, {1001, 2003, 3001, 4012, 6001}},
        {"the same code may come twice", probability({0, 0, 0, 1000}, {}, {}, {}, {}, weights({{7, 1000}})),
         {1, 1, 1, 1}, 2, {4007, 4007}},
        {"no table: every pass gives 3001", {}, {}, 3, {3001, 3001, 3001}},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same month's table, so no weights carry over from the case
        // before.
        SCOPED_TRACE(c.name);
        table(1, c.table);
        script(c.draws);
        EXPECT_EQ(global()->getRandItemVector(c.n), c.codes);
    }
}

TEST_F(ProgressTest, OwnedClothingIsDrawnAgainUntilSomethingNewComesUp) {
    ownAll("petPropBody");
    setInfo({"dataPet", "petPropData", "petPropJewelry", "4"}, "1");
    // Body and jewelry share the total evenly, so r up to 500 means body. Body item 2 is owned;
    // for jewelry, r2 up to 500 means the owned item 4 and anything above it item 5.
    table(1, probability({0, 0, 0, 0, 500, 500}, {}, weights({{2, 1000}}), weights({{4, 500}, {5, 500}})));
    // body (owned), jewelry 4 (owned), body (owned), jewelry 5.
    script({100, 1, 900, 400, 300, 1000, 501, 501});
    EXPECT_EQ(global()->getRandItemVector(1), (std::vector<int>{6005}));
    // Four passes of two draws each: a rejected item costs a whole new pass, category included,
    // not just another r2.
    EXPECT_EQ(scripted->count, 8);
}

TEST_F(ProgressTest, TheDrawGivesUpWhenOnlyOwnedItemsCanComeUp) {
    ownAll("petPropBody");
    ownAll("petPropJewelry");
    table(1, probability({0, 0, 0, 0, 600, 400}, {}, weights({{1, 1000}}), weights({{1, 1000}})));
    // Every draw is 1, so each pass gives body item 1, which is owned. The limit is what ends the
    // loop.
    script({}, 1);
    EXPECT_EQ(global()->getRandItemVector(2), (std::vector<int>{3001, 3001}));
    // Two messages for two items: the limit of 200 applies to each item and not to the whole call.
    EXPECT_EQ(logCount("getRandItemVector: 200 draws found no item the pet lacks; giving 3001"), 2u);
}

TEST_F(ProgressTest, ThePlanetLastEnteredChoosesTheTable) {
    table(1, probability({1000}));
    table(5, probability({0, 1000}, weights({{8, 1000}})));
    // The index counts from zero and the tables from one, so 4 selects table 5. Table 1 would have
    // given 1001.
    global()->setCurrentEnterBallIndex(4);
    script({1, 1});
    EXPECT_EQ(global()->getRandItemVector(1), (std::vector<int>{2008}));
}

TEST_F(ProgressTest, WeightsAreReadFromTheirLeadingDigits) {
    engine::ValueMap t = probability({0, 0});
    t["total"].asValueMap()["toy"] = std::string(" 1000 grams");
    t["toy"] = weights({{2, 0}});
    // The running sums are 0 for item 2 and 999 for item 3, so an r2 of 999 lands on item 3. Were
    // the integer read as 0, no sum would reach r2 and the result would be item 1.
    t["toy"].asValueMap()["3"] = 999;  // an integer in the plist reads as well
    t["toy"].asValueMap()["4"] = std::string("x");
    table(1, t);
    script({1000, 999});
    EXPECT_EQ(global()->getRandItemVector(1), (std::vector<int>{4003}));
}

}  // namespace
