// The egg game's round rules on round data alone.
#include <gtest/gtest.h>

#include <string>

#include "games/choice/MakeEggs/MakeEggsData.h"

namespace {

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// or underscores.
struct RoundCase {
    const char* name;
    choice::RoundData data;
    makeeggs::RoundPlace place;
    const char* fault;  // "" when the round plays
};

class EggRound : public ::testing::TestWithParam<RoundCase> {};

// A round must be accepted exactly when no fault is expected. For an accepted round the second
// check passes by itself, since an empty string is found in any text.
TEST_P(EggRound, IsPlayedOrRefusedWithItsReason) {
    const RoundCase& c = GetParam();
    std::string why;
    EXPECT_EQ(makeeggs::checkRound(c.data, c.place, why), std::string(c.fault).empty()) << why;
    EXPECT_NE(why.find(c.fault), std::string::npos) << why;
}

// A teaching place whose hand visits eggs 0, 2 and 1. Eggs count from 0, so a row of two has no
// egg 2 and is refused.
const makeeggs::RoundPlace kTeaching{1, 1, 0, true, {0, 2, 1}};

// The shown egg depends on the round: {0, 6} reaches egg 6 of a six-egg row in round one, while
// {0, 1} reaches egg -1 in round three.
INSTANTIATE_TEST_SUITE_P(
    Rounds, EggRound,
    ::testing::Values(RoundCase{"sixEggs", {{6}, {0, 2}, {1, 2, 3}, {}}, {1, 1, 1, false, {}}, ""},
                      RoundCase{"threeTaught", {{3}, {0, 2}, {1, 2, 3}, {}}, kTeaching, ""},
                      RoundCase{"fourTaught", {{4}, {0, 2}, {1, 2, 3}, {}}, kTeaching, "4 eggs do not fit the 3 places"},
                      RoundCase{"handPastTheRow", {{2}, {0, 1}, {1, 2, 3}, {}}, kTeaching, "teaching hand points at egg 2 of 2"},
                      RoundCase{"untouchPastTheRow", {{4}, {0, 2}, {1, 2, 3}, {5}}, {1, 1, 1, false, {}}, "untouch egg 5"},
                      RoundCase{"roundThreeShowsBeforeTheRow", {{6}, {0, 1}, {1, 2, 3}, {}}, {1, 3, 1, false, {}},
                                "shows egg -1"},
                      RoundCase{"roundOneShowsPastTheRow", {{6}, {0, 6}, {1, 2, 3}, {}}, {1, 1, 1, false, {}},
                                "shows egg 6"},
                      RoundCase{"boardWithoutAGlyph", {{6}, {0, 2}, {1, -2, 3}, {}}, {2, 1, 1, false, {}},
                                "answer -2 holds a digit"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
