#include "../../MonthRoadTest.h"

namespace {

class G41RoadTest : public MonthRoadTest {
protected:
    G41RoadTest() : MonthRoadTest("March") {}
};

// March's teaching stage from the map (the word cards before it starred): the practice round, then three rounds each answered by the
// first picture (right when the voice asked for it); the results and the record follow the
// judged taps.
TEST_F(G41RoadTest, TheTeachingStageIsPlayedFromTheMapToItsResults) {
    std::string script = enterStage("1061") + "; wait 3; screenshot intro; wait 4.2; screenshot practice; tapnode ITEM";
    for (int round = 1; round <= 3; ++round) script += "; wait 4.1; tapnode ITEM";
    script += "; screenshot judged; wait 6; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1061"});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("gameNameCh: 比一比 gameType: 1 gameId : 41")) << result.output;
    const int rights = count(result.output, "\nzhengque"), wrongs = count(result.output, "\ncuowu");
    EXPECT_EQ(rights + wrongs, 3) << result.output;
    for (const char* shot : {"intro", "practice", "judged", "results"}) expectShot(shot);
    const int score = 40 + 20 * rights;
    EXPECT_EQ(stageText("W1", 1, "GScore"), score < 60 ? "0" : std::to_string(score));
    EXPECT_EQ(stageText("W1", 1, "Star"), std::to_string(rights));
}

}  // namespace
