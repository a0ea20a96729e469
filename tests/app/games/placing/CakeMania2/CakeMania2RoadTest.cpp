#include "../../MonthRoadTest.h"

namespace {

class CakeMania2RoadTest : public MonthRoadTest {
protected:
    CakeMania2RoadTest() : MonthRoadTest("April") {}
};

// April's second-cake stage from the map: the teaching page played through its two taps, then
// three cakes, the second answered wrong; the results and the record follow.
TEST_F(CakeMania2RoadTest, TheTeachingStageIsPlayedFromTheMapToItsResults) {
    std::string script =
        enterStage("1073") + "; wait 13; screenshot study; tapnode studyPiece1; tapnode studyPiece2" +
        "; wait 6.5; wait 1.1; screenshot pieces; tapnode cakeRight0; tapnode cakeRight1" +
        "; wait 5.1; wait 1.1; tapnode cakeWrong0; tapnode cakeRight0; wait 1.2; screenshot wrong" +
        "; wait 4; wait 1.1; tapnode cakeRight0; tapnode cakeRight1; wait 5.5; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1073"});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("gameId : 43")) << result.output;
    for (const char* shot : {"study", "pieces", "wrong", "results"}) expectShot(shot);
    EXPECT_EQ(stageText("W2", 0, "GScore"), "80");
    EXPECT_EQ(stageText("W2", 0, "Star"), "2");
}

}  // namespace
