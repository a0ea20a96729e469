#include "../../MonthRoadTest.h"

namespace {

class CakeManiaRoadTest : public MonthRoadTest {
protected:
    CakeManiaRoadTest() : MonthRoadTest("April") {}
};

// April's cake stage from the map: the teaching page played to its tap, then three cakes, the
// second one answered wrong; the results and the record follow.
TEST_F(CakeManiaRoadTest, TheTeachingStageIsPlayedFromTheMapToItsResults) {
    std::string script = enterStage("1072") +
                         "; wait 3; screenshot study; wait 20.2; tapnode studyItem3; wait 4.2" +
                         "; wait 7.1; screenshot pieces; tapnode cakeRight; wait 5.1" +
                         "; wait 7.1; tapnode cakeWrong; wait 0.6; screenshot wrong; wait 1.5" +
                         "; wait 7.1; tapnode cakeRight; wait 5.5; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1072"});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("gameId : 42")) << result.output;
    for (const char* shot : {"study", "pieces", "wrong", "results"}) expectShot(shot);
    EXPECT_EQ(stageText("W1", 1, "GScore"), "80");
    EXPECT_EQ(stageText("W1", 1, "Star"), "2");
}

}  // namespace
