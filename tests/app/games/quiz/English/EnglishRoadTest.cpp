#include "../../MonthRoadTest.h"

namespace {

class EnglishRoadTest : public MonthRoadTest {
protected:
    EnglishRoadTest() : MonthRoadTest("March") {}
};

// March's first stage from the map: the four pairs presented and skipped, a wrong pair, then three
// rounds of matches to a hundred, three stars and the gift box.
TEST_F(EnglishRoadTest, AWordCardStageIsPlayedFromTheMapToItsResults) {
    std::string script = enterStage("1063") + "; wait 10.5; screenshot presentation";
    for (int i = 0; i < 4; ++i) script += "; tapnode skipButton; wait 0.2";
    script += "; wait 4.2; screenshot dealt; tapnode card50; tapnode card51; wait 0.5";
    for (int round = 1; round <= 3; ++round) {
        if (round > 1) script += "; wait 8";  // the round ends 2 s after its last match, the next deal 2.5 s later takes 4 s
        for (int pair = 0; pair < 4; ++pair)
            script += "; tapnode card" + std::to_string(50 + pair) + "; tapnode card" + std::to_string(100 + pair) +
                      "; wait 0.7";
    }
    script += "; waitnode giftBox 15; wait 1; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("gameNameCh: 认单词 gameType: 1 gameId : 38")) << result.output;
    EXPECT_EQ(count(result.output, "+++ 1\n"), 1) << "the two pictures were a mismatch";
    EXPECT_EQ(count(result.output, "+++ 50\n"), 12) << "every pair of three rounds matched";
    for (const char* shot : {"presentation", "dealt", "results"}) expectShot(shot);
    EXPECT_EQ(stageText("W1", 0, "GScore"), "100");
    EXPECT_EQ(stageText("W1", 0, "Star"), "3");
}

}  // namespace
