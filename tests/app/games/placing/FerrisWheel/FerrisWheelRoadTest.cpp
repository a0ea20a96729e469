#include "../../MonthRoadTest.h"

namespace {

class FerrisWheelRoadTest : public MonthRoadTest {
protected:
    FerrisWheelRoadTest() : MonthRoadTest("April") {}

    /// The four drags of a plain round (baskets 1, 4, 7, 10 want kinds 1, 0, 1, 0); `wrong`
    /// puts kind 0 into basket 1.
    static std::string round(bool wrong) {
        return std::string("; dragnode trayItem") + (wrong ? "0" : "1") +
               " basket1; dragnode trayItem0 basket4; dragnode trayItem1 basket7; dragnode trayItem0 "
               "basket10";
    }
};

// April's wheel from the map: the teaching round played through the hand's six drops, then three
// rounds, the second with a wrong item; the results and the record follow.
TEST_F(FerrisWheelRoadTest, TheTeachingStageIsPlayedFromTheMapToItsResults) {
    std::string teach;
    for (int j = 6; j < 12; ++j)
        teach += "; dragnode trayItem" + std::to_string((j - 6) % 3) + " basket" + std::to_string(j);
    std::string script = enterStage("1074") + "; wait 20; screenshot explaining; wait 24" + teach +
                         "; wait 4; screenshot closing; wait 3.5" + "; wait 4.2; screenshot round" +
                         round(false) + "; wait 7.5" + "; wait 4.2" + round(true) +
                         "; wait 2.5; screenshot wrong; wait 5" + "; wait 4.5" + round(false) +
                         "; wait 6.5; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1074"});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("gameId : 16")) << result.output;
    for (const char* shot : {"explaining", "closing", "round", "wrong", "results"}) expectShot(shot);
    EXPECT_EQ(stageText("W2", 1, "GScore"), "80");
    EXPECT_EQ(stageText("W2", 1, "Star"), "2");
}

}  // namespace
