/*
 * Table-driven checks of how addition and subtraction questions are built from rows of integers,
 * and of how wrong answers are moved off the right one. Each case struct feeds one parameterized
 * test, and its name becomes the test's suffix. The two question tests share a pattern: a row is
 * either played, and its result and wrong answers are compared, or refused with a non-empty fault
 * text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/AnswerPanel/AnswerPanelData.h"
#include "games/G31Addition/G31Data.h"
#include "games/G32Subtraction/G32Data.h"

namespace {

struct ApartCase {
    // GoogleTest needs this to be unique within its suite and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<int> wrong;
    int right;
    std::vector<int> shown;
};
class WrongValuesApart : public ::testing::TestWithParam<ApartCase> {};
TEST_P(WrongValuesApart, NoneEqualsTheRightAnswer) {
    const ApartCase& c = GetParam();
    EXPECT_EQ(answerpanel::wrongValuesApart(c.wrong, c.right, 4), c.shown);
}
// A clashing value climbs to the next number that is neither the right answer nor held elsewhere
// in the list, later entries included: in twoEqual the first 7 becomes 8, and the second passes 8
// and 9 to reach 10.
INSTANTIATE_TEST_SUITE_P(
    Lines, WrongValuesApart,
    ::testing::Values(ApartCase{"untouched", {6, 8, 9}, 7, {6, 8, 9}},
                      ApartCase{"nextAbove", {7, 2, 3}, 7, {8, 2, 3}},
                      ApartCase{"skipsTheOthers", {7, 8, 9}, 7, {10, 8, 9}},
                      ApartCase{"twoEqual", {7, 7, 9}, 7, {8, 10, 9}},
                      ApartCase{"allEqual", {0, 0, 0}, 0, {1, 2, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

struct AdditionCase {
    const char* name;
    // Order: two parts, the written sum, then three wrong answers.
    std::vector<int> fields;
    bool played;
    int sum;
    std::vector<int> wrong;
};
class AdditionLine : public ::testing::TestWithParam<AdditionCase> {};
TEST_P(AdditionLine, PlaysTheSumOfItsParts) {
    const AdditionCase& c = GetParam();
    g21::Question question;
    std::string fault;
    // A mismatch ends the test here, so question is not compared after an unexpected refusal, and
    // the fault text is printed.
    ASSERT_EQ(g31::questionFromFields(c.fields, 1, question, fault), c.played) << fault;
    if (!c.played) {
        EXPECT_FALSE(fault.empty());
        return;
    }
    EXPECT_EQ(question.sumCount, c.sum);
    EXPECT_EQ(question.sumChoices, c.wrong);
}
// The parts outrank the written sum: 3, 4, 9 plays as 7. A wrong answer equal to the recomputed
// sum stays, as the 4 beside 2 + 2 shows. Parts of 12 are accepted, 13 is refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, AdditionLine,
    ::testing::Values(AdditionCase{"plain", {3, 4, 7, 6, 8, 9}, true, 7, {6, 8, 9}},
                      AdditionCase{"sumOffItsParts", {3, 4, 9, 6, 8, 5}, true, 7, {6, 8, 5}},
                      AdditionCase{"sumOffAndAWrongEqualToTheParts", {2, 2, 5, 4, 3, 6}, true, 4, {4, 3, 6}},
                      AdditionCase{"emptyGroups", {0, 0, 0, 1, 2, 3}, true, 0, {1, 2, 3}},
                      AdditionCase{"fullBoat", {12, 12, 24, 23, 25, 22}, true, 24, {23, 25, 22}},
                      AdditionCase{"thirteenFigures", {13, 1, 14, 12, 13, 15}, false, 0, {}},
                      AdditionCase{"negativeCount", {2, -1, 1, 2, 3, 4}, false, 0, {}},
                      AdditionCase{"short", {3, 4, 7}, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SubtractionCase {
    const char* name;
    std::vector<int> fields;
    bool played;
    // Not compared when played is false, so refused rows just hold 0 and an empty list.
    int difference;
    std::vector<int> wrong;
};
class SubtractionLine : public ::testing::TestWithParam<SubtractionCase> {};
TEST_P(SubtractionLine, PlaysTheDifferenceOfItsParts) {
    const SubtractionCase& c = GetParam();
    g32::Question question;
    std::string fault;
    ASSERT_EQ(g32::questionFromFields(c.fields, 1, question, fault), c.played) << fault;
    if (!c.played) {
        EXPECT_FALSE(fault.empty());
        return;
    }
    EXPECT_EQ(question.difference, c.difference);
    EXPECT_EQ(question.answers, c.wrong);
}
// The difference is also recomputed, so 6, 2, 3 plays as 4. Taking away everything or nothing is
// valid, but 3 minus 4 is refused.
INSTANTIATE_TEST_SUITE_P(
    Lines, SubtractionLine,
    ::testing::Values(SubtractionCase{"plain", {5, 2, 3, 2, 4, 6}, true, 3, {2, 4, 6}},
                      SubtractionCase{"differenceOffItsParts", {6, 2, 3, 2, 5, 6}, true, 4, {2, 5, 6}},
                      SubtractionCase{"allLeave", {4, 4, 0, 1, 2, 3}, true, 0, {1, 2, 3}},
                      SubtractionCase{"noneLeave", {12, 0, 12, 11, 13, 10}, true, 12, {11, 13, 10}},
                      SubtractionCase{"thirteenAnimals", {13, 2, 11, 10, 12, 9}, false, 0, {}},
                      SubtractionCase{"moreLeaveThanStand", {3, 4, 0, 1, 2, 3}, false, 0, {}},
                      SubtractionCase{"short", {5, 2}, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
