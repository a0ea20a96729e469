/*
 * Checks the rules behind the falling-row games: how cleared rows become a score and a bar length,
 * how many rows a wave list drops, which round file two stage keys name, and which round plists
 * are refused. Small builders write plist bodies as text, plistDict wraps them, and readStarRound
 * or readBubbleRound turns the result into a RoundFile. An empty fault means the round was read;
 * otherwise fault carries the reason. The refusal suites share FaultCase and change one thing at a
 * time in a body that would otherwise be read.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../PlistFixture.h"
#include "games/puzzles/BlockRows/BlockRowsData.h"

namespace {

// Repeats one value count times under the key. A count of 0 still writes the key with an empty
// array, which differs from leaving the key out.
std::string array(const char* key, int count, const std::string& value) {
    std::string out = std::string("<key>") + key + "</key><array>";
    for (int i = 0; i < count; ++i) out += "<string>" + value + "</string>";
    return out + "</array>";
}

// The fields run total, cleared, score, while starScore takes cleared before total; the test body
// swaps them.
struct ScoreCase {
    int total;
    int cleared;
    int score;
};

class StarScore : public ::testing::TestWithParam<ScoreCase> {};
TEST_P(StarScore, RowCountsReachEveryWindow) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(blockrows::starScore(c.cleared, c.total), c.score) << c.cleared << " of " << c.total;
}
// The pairs sit on both sides of each step. On the bar's scale of 102, 58 of 60 rows is 98.6 and
// stays at 80, while 59 of 60 is 100.3 and reaches 100. A total of 0 must score 0 whatever was
// cleared.
INSTANTIATE_TEST_SUITE_P(
    Windows, StarScore,
    ::testing::Values(ScoreCase{20, 5, 0}, ScoreCase{20, 6, 60}, ScoreCase{20, 11, 60}, ScoreCase{20, 12, 80},
                      ScoreCase{20, 19, 80}, ScoreCase{20, 20, 100},
                      // 8.5 % a row: the float sum went 59.5 -> 68 past the 60..65 window.
                      ScoreCase{12, 3, 0}, ScoreCase{12, 4, 60}, ScoreCase{12, 7, 60}, ScoreCase{12, 8, 80},
                      ScoreCase{12, 11, 80}, ScoreCase{12, 12, 100},
                      ScoreCase{60, 58, 80}, ScoreCase{60, 59, 100}, ScoreCase{1, 1, 100}, ScoreCase{0, 3, 0}));

// 6 of 20 rows is 6 * 102 / 20 = 30.6, and a total of 0 gives an empty bar instead of a division.
// In the row list 1 + 2 + 3 + 2 = 8: the 0, the 4 and the -1 add nothing.
TEST(BlockRowsData, TheBarEndsAtOneHundredAndTwoAndOnlyDroppingEntriesCount) {
    EXPECT_FLOAT_EQ(blockrows::starProgress(20, 20), 102.f);
    EXPECT_FLOAT_EQ(blockrows::starProgress(6, 20), 30.6f);
    EXPECT_FLOAT_EQ(blockrows::starProgress(3, 0), 0.f);
    EXPECT_EQ(blockrows::rowTotal({1, 2, 3, 0, 4, -1, 2}), 8);
}

// The accepted pairs follow (playType - 1) * 3 + questIdx, so 2 and 3 give 6. A key outside its
// range gives 0, which no accepted pair yields.
TEST(BlockRowsData, TheBubbleFileNumberNeedsBothKeysInRange) {
    struct Case { int playType, questIdx, number; };
    for (Case c : {Case{1, 1, 1}, Case{1, 3, 3}, Case{2, 1, 4}, Case{2, 3, 6}, Case{0, 1, 0}, Case{3, 1, 0},
                   Case{1, 0, 0}, Case{2, 4, 0}})
        EXPECT_EQ(blockrows::bubbleFileNumber(c.playType, c.questIdx), c.number) << c.playType << " " << c.questIdx;
}

// Each wave drops one row, so waves is also the row total. The answers come in as finished text so
// that a case can leave the key out altogether.
std::string starRound(int waves, int kinds, int labels, const std::string& answers) {
    return array("appearNum", waves, "1") + array("leftName", kinds, "q.png") + array("rightName", labels, "l.png") +
           answers;
}

// The answer 3 with three kinds is the highest that may be asked; the fault suite below has 3
// refused when there are only two kinds.
TEST(BlockRowsData, AStarRoundIsReadWithItsKinds) {
    blockrows::RoundFile file = blockrows::readStarRound(plistDict(starRound(12, 3, 3, array("answer", 3, "3"))));
    EXPECT_TRUE(file.fault.empty()) << file.fault;
    EXPECT_EQ(file.appearNum.size(), 12u);
    EXPECT_EQ(file.leftName.size(), 3u);
    EXPECT_EQ(file.answer, (std::vector<int>{3, 3, 3}));
}

// The name becomes part of the test's name, so it must be unique within its suite and made of
// letters, digits or underscores.
struct FaultCase {
    const char* name;
    std::string body;
};

// Only the presence of a reason is tested, not its wording, so a new case should break a single
// rule or it may pass because of another one.
class StarRoundFault : public ::testing::TestWithParam<FaultCase> {};
TEST_P(StarRoundFault, IsRefusedWithAReason) {
    blockrows::RoundFile file = blockrows::readStarRound(plistDict(GetParam().body));
    EXPECT_FALSE(file.fault.empty());
}
// NoRowToDrop has its ten waves, yet they add up to no row at all; NineWaves has rows but one wave
// too few.
INSTANTIATE_TEST_SUITE_P(
    Faults, StarRoundFault,
    ::testing::Values(FaultCase{"NoAnswer", starRound(10, 2, 2, "")},
                      FaultCase{"EmptyAnswer", starRound(10, 2, 2, "<key>answer</key><array/>")},
                      FaultCase{"OneKind", starRound(10, 1, 1, array("answer", 1, "1"))},
                      FaultCase{"FiveKinds", starRound(10, 5, 5, array("answer", 1, "1"))},
                      FaultCase{"FewerLabelsThanKinds", starRound(10, 3, 2, array("answer", 1, "1"))},
                      FaultCase{"AskedKindZero", starRound(10, 2, 2, array("answer", 2, "0"))},
                      FaultCase{"AskedKindPastTheKinds", starRound(10, 2, 2, array("answer", 2, "3"))},
                      FaultCase{"NineWaves", starRound(9, 2, 2, array("answer", 1, "1"))},
                      FaultCase{"NoRowToDrop", array("appearNum", 10, "0") + array("leftName", 2, "q.png") +
                                                   array("rightName", 2, "l.png") + array("answer", 1, "1")},
                      FaultCase{"AppearNumNotAnArray", "<key>appearNum</key><string>1</string>" +
                                                           array("leftName", 2, "q") + array("rightName", 2, "l") +
                                                           array("answer", 1, "1")}),
    [](const auto& info) { return std::string(info.param.name); });

// Separate counts for the four name and voice lists let a case shorten one of them while the rest
// still match.
std::string bubbleRound(int waves, int left, int right, int leftMusic, int rightMusic, int answers) {
    return array("appearNum", waves, "2") + array("leftName", left, "q.png") + array("rightName", right, "l.png") +
           array("leftMusic", leftMusic, "v.mp3") + array("rightMusic", rightMusic, "w.mp3") +
           array("answer", answers, "1");
}

TEST(BlockRowsData, ABubbleRoundIsReadWithItsPairs) {
    blockrows::RoundFile file = blockrows::readBubbleRound(plistDict(bubbleRound(10, 5, 5, 5, 5, 1)));
    EXPECT_TRUE(file.fault.empty()) << file.fault;
    EXPECT_EQ(file.leftMusic.size(), 5u);
    EXPECT_EQ(file.appearNum.front(), 2);
}

class BubbleRoundFault : public ::testing::TestWithParam<FaultCase> {};
TEST_P(BubbleRoundFault, IsRefusedWithAReason) {
    blockrows::RoundFile file = blockrows::readBubbleRound(plistDict(GetParam().body));
    EXPECT_FALSE(file.fault.empty());
}
// Four pairs are the sound base here and each FewerX case cuts one list to three. NoRightMusic
// lacks the key itself, where the others have a list of the wrong length.
INSTANTIATE_TEST_SUITE_P(
    Faults, BubbleRoundFault,
    ::testing::Values(FaultCase{"TwoPairs", bubbleRound(10, 2, 2, 2, 2, 1)},
                      FaultCase{"FewerLabels", bubbleRound(10, 4, 3, 4, 4, 1)},
                      FaultCase{"FewerVoices", bubbleRound(10, 4, 4, 3, 4, 1)},
                      FaultCase{"FewerSecondVoices", bubbleRound(10, 4, 4, 4, 3, 1)},
                      FaultCase{"EmptyAnswer", bubbleRound(10, 4, 4, 4, 4, 0)},
                      FaultCase{"NineWaves", bubbleRound(9, 4, 4, 4, 4, 1)},
                      FaultCase{"NoRightMusic", array("appearNum", 10, "1") + array("leftName", 3, "q") +
                                                    array("rightName", 3, "l") + array("leftMusic", 3, "v") +
                                                    array("answer", 1, "1")}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
