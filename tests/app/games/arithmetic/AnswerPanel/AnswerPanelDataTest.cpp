/*
 * Checks the plain data steps behind an answer-panel round: reading the stage map, drawing a
 * question id and one of its variants, making wrong values, laying out the four answers, and
 * placing and validating the boat's groups. Each step is called on its own with literal input, and
 * those that need random numbers take a lambda, so no test depends on chance. Tables of named
 * cases cover the inputs that differ only in their values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/arithmetic/AnswerPanel/AnswerPanelData.h"
#include "games/arithmetic/AnswerPanel/GroupSlotTable.h"
#include "games/arithmetic/AnswerPanel/BoatQuestion.h"

namespace {

using answerpanel::QuestionFault;

struct StageNumCase {
    // Becomes the suffix of the generated test's name, so it has to be unique in its table and
    // made of letters and digits.
    const char* name;
    const char* text;
    int played;
};
class StageNumKey : public ::testing::TestWithParam<StageNumCase> {};
// Numbers outside the range move to the nearest end, 5 to 3 and -2 to 1, and text without a number
// ends at 1.
TEST_P(StageNumKey, IsHeldToOneToThree) {
    answerpanel::StageKeys keys = answerpanel::readStageKeys({{"StageNum", GetParam().text}});
    EXPECT_EQ(keys.stageNum, GetParam().played);
}
INSTANTIATE_TEST_SUITE_P(Texts, StageNumKey,
                         ::testing::Values(StageNumCase{"one", "1", 1}, StageNumCase{"three", "3", 3},
                                           StageNumCase{"five", "5", 3}, StageNumCase{"zero", "0", 1},
                                           StageNumCase{"negative", "-2", 1}, StageNumCase{"word", "many", 1},
                                           StageNumCase{"empty", "", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerPanelData, StageKeysReadAsNumbers) {
    answerpanel::StageKeys keys = answerpanel::readStageKeys(
        {{"GTpIdx", "2"}, {"GQuestIdx", "4__9_"}, {"StageNum", "2"}, {"RId", "3"}, {"Teach", "1"}});
    EXPECT_EQ(keys.playType, 2);
    // Empty pieces are dropped: the double and the trailing underscore in "4__9_" add no ids.
    EXPECT_EQ(keys.questionIds, (std::vector<int>{4, 9}));
    EXPECT_EQ(keys.pictureSet, 3);
    EXPECT_TRUE(keys.teaching);
    EXPECT_TRUE(answerpanel::readStageKeys({{"GQuestIdx", ""}}).questionIds.empty());
    EXPECT_FALSE(answerpanel::readStageKeys({{"Teach", "no"}}).teaching);
}

TEST(AnswerPanelData, NextQuestionAvoidsThePreviousWhenItCan) {
    std::vector<int> draws;
    // Ignores the asked range and hands out the queued draws in order. It must not be called on an
    // empty queue, so each expectation has to queue as many draws as the call makes.
    auto queued = [&draws](int, int) {
        int next = draws.front();
        draws.erase(draws.begin());
        return next;
    };
    // The draws are indexes into the ids: 0 gives 4, the previous question, twice, and only then
    // does 1 give 9. The queue being empty afterwards shows that both repeats were drawn again.
    draws = {0, 0, 1};
    EXPECT_EQ(answerpanel::nextQuestionId({4, 9}, 4, queued), 9);
    EXPECT_TRUE(draws.empty());
    // Every id equals the previous one here, so drawing again could never end; the single queued
    // draw has to be accepted.
    draws = {1};
    EXPECT_EQ(answerpanel::nextQuestionId({3, 3}, 3, queued), 3);
    draws = {0};
    EXPECT_EQ(answerpanel::nextQuestionId({5}, 5, queued), 5);
    draws = {0};
    EXPECT_EQ(answerpanel::nextQuestionId({4, 9}, -1, queued), 4);
    // With no ids the answer is -1, and it has to come without a draw, as nothing is left in the
    // queue.
    EXPECT_EQ(answerpanel::nextQuestionId({}, 5, queued), -1);
}

// One entry for each outcome: a full variant of six fields under 3, a variant of two fields under
// 6, an empty list under 10 and a plain string under 11.
engine::ValueMap bank() {
    engine::ValueMap map;
    map["3"] = engine::Value(engine::ValueVector{engine::Value("3_4_7_6_8_9")});
    map["6"] = engine::Value(engine::ValueVector{engine::Value("3_4")});
    map["10"] = engine::Value(engine::ValueVector{});
    map["11"] = engine::Value("not a list");
    return map;
}

struct VariantCase {
    const char* name;
    int id;
    bool emptyBank;
    QuestionFault fault;
};
class VariantRead : public ::testing::TestWithParam<VariantCase> {};
TEST_P(VariantRead, ReportsWhyNoQuestionCanBeDrawn) {
    std::vector<int> fields;
    // Returns the lower bound, so the draw does not vary between runs.
    auto first = [](int a, int) { return a; };
    engine::ValueMap source = GetParam().emptyBank ? engine::ValueMap{} : bank();
    // The 6 is the number of fields a variant needs, which is why "3_4" under id 6 counts as
    // short.
    EXPECT_EQ(answerpanel::readVariant(source, GetParam().id, 6, first, fields), GetParam().fault);
}
INSTANTIATE_TEST_SUITE_P(Banks, VariantRead,
                         ::testing::Values(VariantCase{"good", 3, false, QuestionFault::None},
                                           VariantCase{"emptyBank", 3, true, QuestionFault::EmptyBank},
                                           VariantCase{"unknownId", 77, false, QuestionFault::UnknownId},
                                           VariantCase{"noVariants", 10, false, QuestionFault::NoVariants},
                                           VariantCase{"notAList", 11, false, QuestionFault::NoVariants},
                                           VariantCase{"shortVariant", 6, false, QuestionFault::ShortVariant}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnswerPanelData, WrongValuesAreNearDistinctAndPositive) {
    int next = 0;
    // Steps through the whole range and wraps round, so repeated draws reach every value in it.
    // The counter carries on between calls, which makes the order of the results depend on earlier
    // calls; the lists are sorted before comparing for that reason.
    auto sweep = [&next](int a, int b) { return a + (next++) % (b - a + 1); };
    std::vector<int> one = answerpanel::wrongValuesNear(1, sweep);
    std::sort(one.begin(), one.end());
    // Values lie within 3 of the right one, but below 1 nothing is allowed: for 1 that leaves
    // exactly 2, 3 and 4.
    EXPECT_EQ(one, (std::vector<int>{2, 3, 4}));
    std::vector<int> zero = answerpanel::wrongValuesNear(0, sweep);
    std::sort(zero.begin(), zero.end());
    EXPECT_EQ(zero, (std::vector<int>{1, 2, 3}));
    for (int v : answerpanel::wrongValuesNear(7, sweep)) {
        EXPECT_NE(v, 7);
        EXPECT_GE(v, 4);
        EXPECT_LE(v, 10);
    }
}

TEST(AnswerPanelData, PanelPutsTheRightValueAtItsPlace) {
    // Always picks n - 1, the last of n entries, so the order of the wrong values is fixed.
    auto none = [](int n) { return n - 1; };
    for (int at = 0; at < 4; ++at) {
        std::vector<int> values = answerpanel::panelValues({6, 8, 9}, 7, at, none, 1);
        ASSERT_EQ(values.size(), 4u);
        EXPECT_EQ(values[static_cast<std::size_t>(at)], 7);
    }
}

TEST(AnswerPanelData, PanelShowsTheRightValueOnlyAtItsPlace) {
    auto none = [](int n) { return n - 1; };
    struct Case {
        // Each of these lists contains the right value itself, once or, in the second case, three
        // times, so copying it unchanged would show the right answer on more than one button.
        std::vector<int> wrong;
        int right;
    } cases[] = {{{7, 8, 9}, 7}, {{6, 6, 6}, 6}, {{0, 1, 2}, 2}};
    for (const Case& c : cases) {
        for (int at = 0; at < 4; ++at) {
            std::vector<int> values = answerpanel::panelValues(c.wrong, c.right, at, none, 1);
            ASSERT_EQ(values.size(), 4u);
            // Checks both directions at once: the right value stands at its place, and no other
            // place shows it.
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(values[static_cast<std::size_t>(i)] == c.right, i == at) << "right " << c.right << " at " << at;
        }
    }
}

TEST(GroupSlots, RowsMatchTheBoat) {
    EXPECT_EQ(groupslots::place(1, 0), engine::Vec2(-350.f, 12.f));
    // The third argument mirrors the place: x changes sign, y stays.
    EXPECT_EQ(groupslots::place(1, 0, true), engine::Vec2(350.f, 12.f));
    EXPECT_EQ(groupslots::place(12, 11), engine::Vec2(-460.f, -96.f));
    EXPECT_EQ(groupslots::place(6, 2), engine::Vec2(-330.f, 120.f));
    // Places exist for groups of up to 12 and for indexes below the group's size. A group of 13,
    // or index 3 in a group of 3, gives the origin.
    EXPECT_EQ(groupslots::place(13, 0), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(groupslots::place(3, 3), engine::Vec2(0.f, 0.f));
}

TEST(BoatQuestion, CountsOutsideTheBoatAreRefused) {
    boatgame::Question question;
    std::string fault;
    EXPECT_TRUE(boatgame::questionFromFields({3, 4, 7, 6, 8, 9}, question, fault));
    // The fields are two counts, their sum and three wrong sums: 3 + 4 = 7, then 6, 8 and 9.
    EXPECT_EQ(question.sumChoices, (std::vector<int>{6, 8, 9}));
    // The sum 13 + 1 = 14 is correct, so the refusal comes from the count alone, and the fault
    // text has to name it.
    EXPECT_FALSE(boatgame::questionFromFields({13, 1, 14, 12, 13, 15}, question, fault));
    EXPECT_NE(fault.find("13"), std::string::npos);
    EXPECT_FALSE(boatgame::questionFromFields({-1, 1, 0, 1, 2, 3}, question, fault));
    // Three fields stop before the wrong sums, so this is refused as well.
    EXPECT_FALSE(boatgame::questionFromFields({3, 4, 7}, question, fault));
}

struct ApartCase {
    const char* name;
    std::vector<int> wrong;
    int right;
    // The expected values in their original positions, as the result is compared without sorting.
    std::vector<int> shown;
};
class WrongValuesApart : public ::testing::TestWithParam<ApartCase> {};
TEST_P(WrongValuesApart, NoneEqualsTheRightAnswer) {
    const ApartCase& c = GetParam();
    EXPECT_EQ(answerpanel::wrongValuesApart(c.wrong, c.right, 4), c.shown);
}
// A wrong value equal to the right one moves up to the next number that is neither right nor
// already in the list. In "skipsTheOthers" 7 passes 8 and 9 and becomes 10; in "twoEqual" the
// first 7 becomes 8, so the second has to go on to 10.
INSTANTIATE_TEST_SUITE_P(
    Lines, WrongValuesApart,
    ::testing::Values(ApartCase{"untouched", {6, 8, 9}, 7, {6, 8, 9}},
                      ApartCase{"nextAbove", {7, 2, 3}, 7, {8, 2, 3}},
                      ApartCase{"skipsTheOthers", {7, 8, 9}, 7, {10, 8, 9}},
                      ApartCase{"twoEqual", {7, 7, 9}, 7, {8, 10, 9}},
                      ApartCase{"allEqual", {0, 0, 0}, 0, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
