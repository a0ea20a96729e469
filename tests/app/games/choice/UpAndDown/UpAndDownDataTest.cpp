// The up-or-down game's round rules on round data alone.
#include <gtest/gtest.h>

#include <string>

#include "games/choice/UpAndDown/UpAndDownData.h"

namespace {

// One round with its expected verdict. The data lists the item count, the pos pair, the answers
// and the untouch items, in that order.
struct RoundCase {
    const char* name;
    choice::RoundData data;
    upanddown::RoundPlace place;
    const char* fault;  // "" when the round plays
};

class UpDownRound : public ::testing::TestWithParam<RoundCase> {};

// Checks verdict and reason together. For a playable round fault is empty, and searching for an
// empty string always succeeds, so the second check then passes whatever why holds.
TEST_P(UpDownRound, IsPlayedOrRefusedWithItsReason) {
    const RoundCase& c = GetParam();
    std::string why;
    EXPECT_EQ(upanddown::checkRound(c.data, c.place, why), std::string(c.fault).empty()) << why;
    EXPECT_NE(why.find(c.fault), std::string::npos) << why;
}

// teachingAsksAnyPlace and roundThreeBetween differ only in the last flag: pos 1 passes while
// teaching but is refused in a scored round 3, which takes 2 to 5. Play type 2 allows just pos 4
// in round 3.
INSTANTIATE_TEST_SUITE_P(
    Rounds, UpDownRound,
    ::testing::Values(RoundCase{"sixItems", {{6}, {0, 3}, {1, 2, 3}, {}}, {1, 1, 1, 0, false}, ""},
                      RoundCase{"fiveItems", {{5}, {0, 3}, {1, 2, 3}, {}}, {1, 1, 1, 0, false}, "5 items where the column holds 6"},
                      RoundCase{"untouchOutside", {{6}, {0, 3}, {1, 2, 3}, {7}}, {1, 1, 1, 0, false}, "untouch item 7"},
                      RoundCase{"teachingAsksAnyPlace", {{6}, {0, 1}, {1, 2, 3}, {}}, {1, 3, 1, 0, true}, ""},
                      RoundCase{"roundThreeBetween", {{6}, {0, 1}, {1, 2, 3}, {}}, {1, 3, 1, 0, false},
                                "pos 1 is outside 2..5 that round 3 shows"},
                      RoundCase{"countRoundThree", {{6}, {0, 2}, {1, 2, 3}, {}}, {2, 3, 0, 0, false},
                                "pos 2 is outside 4..4"},
                      RoundCase{"fewerAnswersThanBoards", {{6}, {0, 2}, {1, 2}, {}}, {2, 1, 0, 3, false},
                                "2 answers for 3 boards"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
