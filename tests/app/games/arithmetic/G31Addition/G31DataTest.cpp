// The addition game's question lines: the sum its parts make and the wrong values shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/arithmetic/G31Addition/G31Data.h"

namespace {

// The fields are the left count, the right count, the stated sum and three wrong sums. The parts
// decide: {3, 4, 9, 6, 8, 5} plays as 7, not 9. In {2, 2, 5, 4, 3, 6} the played sum 4 is also a
// wrong value, and the parser leaves it in the list.
struct AdditionCase {
    const char* name;
    std::vector<int> fields;
    bool played;
    int sum;
    std::vector<int> wrong;
};
class AdditionLine : public ::testing::TestWithParam<AdditionCase> {};
TEST_P(AdditionLine, PlaysTheSumOfItsParts) {
    const AdditionCase& c = GetParam();
    boatgame::Question question;
    std::string fault;
    ASSERT_EQ(g31::questionFromFields(c.fields, 1, question, fault), c.played) << fault;
    if (!c.played) {
        // A refused line has to give a reason, not just a false result.
        EXPECT_FALSE(fault.empty());
        return;
    }
    EXPECT_EQ(question.sumCount, c.sum);
    EXPECT_EQ(question.sumChoices, c.wrong);
}
// Counts of 0 and 12 are accepted and 13 and -1 refused, which pins both ends of a group's range.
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

}  // namespace
