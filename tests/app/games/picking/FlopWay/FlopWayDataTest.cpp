/*
 * Checks the card game's rules that need no running layer: which stage data and card sets are
 * accepted, which file a round reads, how rounds are drawn, where cards lie, which cards pair up
 * and what a win scores. Most tests walk a table of cases. The readers return a bool and fill in a
 * reason, so refused input is checked by both. Random numbers come from a callable, which lets the
 * tests fix the draws.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "games/picking/FlopWay/FlopWayData.h"
#include "support/Harness.h"

namespace {

class FlopWayDataTest : public testsupport::EngineTest {};

// Builds the parsed form of a card set file. With no names the list is still there but empty, so
// it is refused for "0 cards" and not for a missing "eleArray".
engine::ValueMap cardSet(std::initializer_list<const char*> names) {
    engine::ValueVector list;
    for (const char* name : names) list.push_back(engine::Value(name));
    return {{"eleArray", engine::Value(list)}};
}

TEST_F(FlopWayDataTest, PlayTypesAndGroupsOutsideTheTablesAreFaults) {
    struct Case {
        const char* name;
        int playType, group;
        const char* why;
    } cases[] = {{"pair mode", 1, 3, ""},         {"flip mode without bar", 4, 1, ""},
                 {"play type 0", 0, 1, "GTpIdx 0"}, {"play type 5", 5, 2, "GTpIdx 5"},
                 {"group 0", 2, 0, "GQuestIdx 0"}, {"group 4", 3, 4, "GQuestIdx 4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        flopway::Stage stage;
        std::string why;
        const picking::StageData data = {{"GTpIdx", std::to_string(c.playType)},
                                         {"GQuestIdx", std::to_string(c.group)},
                                         {"RId", "1"},
                                         {"Teach", "0"}};
        // An empty reason marks a case that must be accepted: *c.why is then the closing zero. The
        // find below succeeds for an empty text, so it tests the reason only for refused cases.
        EXPECT_EQ(flopway::readStage(data, stage, why), *c.why == 0);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

TEST_F(FlopWayDataTest, CardSetsNeedALaidOutCountOfPictureNames) {
    engine::ValueMap notAList = {{"eleArray", engine::Value("cat.png")}};
    engine::ValueMap aNumber = cardSet({"cat.png", "dog.png"});
    // Only the second entry becomes a number, so checking the first entry alone would not catch
    // it.
    aNumber["eleArray"].asValueVector()[1] = engine::Value(3);
    struct Case {
        const char* name;
        engine::ValueMap file;
        bool teaching;
        bool ok;
        const char* why;
    } cases[] = {
        {"two", cardSet({"a.png", "b.png"}), false, true, ""},
        {"ten", cardSet({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}), false, true, ""},
        {"teaching four", cardSet({"a", "b", "c", "d"}), true, true, ""},
        {"missing file", {}, false, false, "no \"eleArray\""},
        {"not a list", notAList, false, false, "no \"eleArray\""},
        {"a number", aNumber, false, false, "no picture name"},
        {"none", cardSet({}), false, false, "0 cards"},
        {"odd", cardSet({"a", "b", "c"}), false, false, "3 cards"},
        {"twelve", cardSet({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}), false, false, "12 cards"},
        {"teaching six", cardSet({"a", "b", "c", "d", "e", "f"}), true, false, "a teaching set holds 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list starts with an old name, so a refusal has to clear it and not merely leave it
        // unfilled.
        std::vector<std::string> names = {"left over"};
        std::string why;
        EXPECT_EQ(flopway::readCardSet(c.file, c.teaching, names, why), c.ok);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_TRUE(c.ok || names.empty()) << "a refused set leaves no names";
    }
}

// Play type 4 reads the files of play type 3. A teaching set depends on neither group nor draw:
// play type 1 reads 0_1, play types 3 and 4 read 0_3. The bound ignores teaching, so (4, 1) gives
// 22 just like (3, 1).
TEST_F(FlopWayDataTest, CardSetFilesByPlayTypeGroupAndDraw) {
    struct Case {
        int playType, group;
        bool teaching;
        int value;
        const char* path;
        int bound;
    } cases[] = {
        {1, 1, false, 12, "Plist/1_1_12.plist", 12}, {2, 2, false, 3, "Plist/2_2_3.plist", 8},
        {1, 3, true, 0, "Plist/0_1.plist", 4},       {3, 1, false, 22, "Plist/3_1_22.plist", 22},
        {3, 3, true, 0, "Plist/0_3.plist", 11},      {4, 2, false, 5, "Plist/3_2_5.plist", 11},
        {4, 1, true, 0, "Plist/0_3.plist", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        flopway::Stage stage;
        stage.playType = c.playType;
        stage.group = c.group;
        EXPECT_EQ(flopway::cardSetPath(stage, c.teaching, c.value), c.path);
        EXPECT_EQ(flopway::drawBound(c.playType, c.group), c.bound);
    }
}

TEST_F(FlopWayDataTest, TheDrawGivesDifferentValuesAndStopsWhenTheyRunOut) {
    int next = 0;
    const std::vector<int> draws = {5, 5, 17, 3, 8};
    // A draw becomes a value by remainder plus one: with n = 12, 5 gives 6, 3 gives 4 and 8 gives
    // 9.
    auto source = [&] { return draws[static_cast<std::size_t>(next++) % draws.size()]; };
    // 5 and 17 give 6 again and are drawn anew.
    EXPECT_EQ(flopway::distinctDraw(12, source), (std::vector<int>{6, 4, 9}));
    next = 0;
    std::vector<int> two = flopway::distinctDraw(2, source);
    // With n = 2 the draws 5, 5, 17 and 3 all give 2, and only 8 gives 1. The test asks for the
    // values and not their order, hence the sort.
    std::sort(two.begin(), two.end());
    EXPECT_EQ(two, (std::vector<int>{1, 2})) << "n below three stops with every value";
    EXPECT_TRUE(flopway::distinctDraw(0, source).empty());
}

// Slots fill the upper row at y 420 first. Of four cards, slot 1 is still up there and slot 2
// opens the lower row at y 190. Two cards share a single row at y 320.
TEST_F(FlopWayDataTest, TheTableLaysOutTwoRows) {
    struct Case {
        int n, slot;
        float x, y;
    } cases[] = {{2, 0, 392, 320}, {2, 1, 632, 320}, {4, 1, 630, 420}, {4, 2, 450, 190},
                 {6, 5, 710, 190}, {8, 3, 790, 420}, {10, 9, 900, 190}, {10, 0, 180, 420}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << " cards, slot " << c.slot);
        EXPECT_EQ(flopway::dealPosition(c.n, c.slot), engine::Vec2(c.x, c.y));
    }
}

TEST_F(FlopWayDataTest, OrderPartnersAndScore) {
    int value = 0;
    const std::vector<int> order = flopway::cardOrder(6, [&] { return value += 7; });
    // The source counts 7, 14, 21 and so on; whatever it gives, each index from 0 to 5 must turn
    // up in the order.
    EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2, 3, 4, 5}));
    // Partners lie half the set apart: of six cards 1 goes with 4, in either order, while 1 and 2
    // belong to different pairs.
    EXPECT_TRUE(flopway::partners(1, 4, 6));
    EXPECT_TRUE(flopway::partners(4, 1, 6));
    EXPECT_FALSE(flopway::partners(1, 2, 6));
    // The first win is worth 60 and the next two add 20 each, which makes 100 for three wins.
    EXPECT_EQ(flopway::scoreAfterWin(1, 0), 60);
    EXPECT_EQ(flopway::scoreAfterWin(2, 60), 80);
    EXPECT_EQ(flopway::scoreAfterWin(3, 80), 100);
}

}  // namespace
