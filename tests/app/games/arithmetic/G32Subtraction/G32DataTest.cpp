// The subtraction game's question lines: the difference its parts make and the wrong values shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/arithmetic/G32Subtraction/G32Data.h"

namespace {

// The fields are the animals standing, those that leave, the stated difference and three wrong
// values. The first two decide: {6, 2, 3, 2, 5, 6} plays as 4, not 3.
struct SubtractionCase {
    const char* name;
    std::vector<int> fields;
    bool played;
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
        // A refused line must also name its fault.
        EXPECT_FALSE(fault.empty());
        return;
    }
    EXPECT_EQ(question.difference, c.difference);
    EXPECT_EQ(question.answers, c.wrong);
}
// The edges are pinned from both sides. Twelve animals are accepted and thirteen refused; all of
// them may leave, giving 0, or none, giving 12, but {3, 4, 0, 1, 2, 3} is refused because more
// would leave than stand there.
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
