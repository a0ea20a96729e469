/*
 * Exercises the plain functions of the trice namespace, with no scene or layer: reading a stage
 * dictionary, naming shapes, placing answer slots, judging caught types and scoring. The helpers
 * types() and stage() build a stage as plist text, plistDict() hands it to readStage(), and a
 * refused stage is known by its non-empty fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../PlistFixture.h"
#include "games/puzzles/Trice/TriceData.h"

namespace {

// The numbers are written as strings, so readStage() has to turn text into types. An empty list
// still writes its key with an empty array, which differs from leaving the key out as NoErrorList
// does.
std::string types(const char* key, const std::vector<int>& list) {
    std::string out = std::string("<key>") + key + "</key><array>";
    for (int t : list) out += "<dict><key>puzType</key><string>" + std::to_string(t) + "</string></dict>";
    return out + "</array>";
}

// By default ansPuzList holds three entries, so types 0 to 2 name a shape and type 3 is already
// past the end.
std::string stage(int max, const std::vector<int>& need, const std::vector<int>& error,
                  const std::string& kinds = "<integer>0</integer><integer>1</integer><integer>2</integer>") {
    return "<key>maxPuzCount</key><string>" + std::to_string(max) +
           "</string><key>stageImage</key><string>s.png</string><key>sucImage</key><string>w.png</string>"
           "<key>ansPuzList</key><array>" + kinds + "</array>" + types("puzzleList", need) + types("errorList", error);
}

TEST(TriceData, AStageIsReadWithItsShapeNames) {
    trice::Stage s = trice::readStage(plistDict(stage(2, {0, 1}, {2})));
    EXPECT_TRUE(s.fault.empty()) << s.fault;
    EXPECT_EQ(s.maxPuzCount, 2);
    EXPECT_EQ(s.needTypes, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.errorTypes, (std::vector<int>{2}));
    EXPECT_EQ(s.names, (std::vector<std::string>{"g06_item_shape_0", "g06_item_shape_1", "g06_item_shape_2"}));
    // The 11 yields no name and leaves no gap: 7 comes straight after 4.
    EXPECT_EQ(trice::shapeNames({4, 11, 7}), (std::vector<std::string>{"g06_item_shape_4", "g06_item_shape_7"}));
}

struct FaultCase {
    const char* name;
    std::string body;
};

class TriceStageFault : public ::testing::TestWithParam<FaultCase> {};
TEST_P(TriceStageFault, IsRefusedWithAReason) {
    EXPECT_FALSE(trice::readStage(plistDict(GetParam().body)).fault.empty());
}
// Each body breaks one rule. Three answers cannot come from two needed shapes, the distractor not
// counting; five needed and four distractors make nine shapes together, one list alone staying
// below that.
INSTANTIATE_TEST_SUITE_P(
    Faults, TriceStageFault,
    ::testing::Values(FaultCase{"MaxPuzCountZero", stage(0, {0, 1}, {})},
                      FaultCase{"MaxPuzCountPastThePicture", stage(3, {0, 1}, {2})},
                      FaultCase{"NineShapes", stage(2, {0, 1, 2, 0, 1}, {2, 0, 1, 2})},
                      FaultCase{"TypeNamesNoShape", stage(1, {3}, {})},
                      FaultCase{"NegativeType", stage(1, {0}, {-1})},
                      FaultCase{"NoErrorList", "<key>maxPuzCount</key><string>1</string><key>stageImage</key><string>s</string>"
                                               "<key>sucImage</key><string>w</string><key>ansPuzList</key><array><integer>0</integer></array>" +
                                                   types("puzzleList", {0})},
                      FaultCase{"NoMaxPuzCount", "<key>stageImage</key><string>s</string><key>sucImage</key><string>w</string>"
                                                 "<key>ansPuzList</key><array/>" + types("puzzleList", {0}) + types("errorList", {})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriceData, TheAnswerSlotsOfTheDesignArea) {
    using V = std::vector<engine::Vec2>;
    auto same = [](const V& a, const V& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].x != b[i].x || a[i].y != b[i].y) return false;
        return true;
    };
    // The xs are 409 cut at its half (204) and its thirds (136, 272), fractions dropped; with
    // three slots the single one comes first.
    EXPECT_TRUE(same(trice::answerSlots(3, 409, 224), V{{204, 69}, {136, 143}, {272, 143}}));
    EXPECT_TRUE(same(trice::answerSlots(4, 409, 224), V{{136, 69}, {272, 69}, {136, 143}, {272, 143}}));
    EXPECT_TRUE(trice::answerSlots(0, 409, 224).empty());
}

TEST(TriceData, JudgingGoesByTypeAlone) {
    struct Case { std::vector<int> caught, needed, wrong; };
    // A caught type uses up one needed entry of its kind, in any order, and what finds none left
    // is wrong. Three 1s against a single 1 leave {1, 1}; a needed type that was not caught is not
    // reported.
    for (const Case& c : {Case{{2, 0}, {0, 2}, {}}, Case{{0, 1, 3}, {0, 0, 1}, {3}}, Case{{0, 0}, {0, 1}, {0}},
                          Case{{1, 1, 1}, {1}, {1, 1}}})
        EXPECT_EQ(trice::wrongAnswers(c.caught, c.needed), c.wrong);
}

TEST(TriceData, RoundsAndScores) {
    // A first argument of 1 gives three rounds although the second is 1; in the other cases the
    // second decides, with 0 raised to one round.
    EXPECT_EQ(trice::roundsFor(1, 1), 3);
    EXPECT_EQ(trice::roundsFor(2, 1), 1);
    EXPECT_EQ(trice::roundsFor(0, 2), 2);
    EXPECT_EQ(trice::roundsFor(5, 0), 1);
    struct Case { int won, rounds, score; };
    // Winning every round gives 100 however few there are, so 1 of 1 is 100 while 1 of 2 is 60.
    for (Case c : {Case{0, 3, 0}, Case{1, 3, 60}, Case{2, 3, 80}, Case{3, 3, 100}, Case{1, 1, 100}, Case{1, 2, 60},
                   Case{2, 2, 100}})
        EXPECT_EQ(trice::scoreFor(c.won, c.rounds), c.score) << c.won << " of " << c.rounds;
}

}  // namespace
