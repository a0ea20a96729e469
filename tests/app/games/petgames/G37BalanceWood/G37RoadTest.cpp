#include "../../MonthRoadTest.h"

namespace {

class G37RoadTest : public MonthRoadTest {
protected:
    G37RoadTest() : MonthRoadTest("July") {}
};

// July's third stage from the map (the stages before it starred): the start tap, the device held
// level for a while, then tilted until the rider falls; the meter's close brings back a usable
// map and the stage is recorded like any round, with its entering and leaving statistics.
TEST_F(G37RoadTest, TheBalanceBoatIsPlayedFromTheJulyMapBackToTheMap) {
    std::string script = enterStage("1107") + "; wait 2; screenshot waiting; tapnode startButton; tilt -0.05 0";
    script += "; wait 5; screenshot balancing; tilt 1 0; wait 1; screenshot fallen; wait 2; tap 480 320; wait 4";
    script += "; screenshot map; swipeto stage1107; tapnode stage1107; wait 2; screenshot again";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1107"});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("totalSum=")) << result.output;
    EXPECT_TRUE(result.has("op = gameOutPostIn")) << result.output;
    EXPECT_EQ(count(result.output, "进入游戏关卡统计"), count(result.output, "通过游戏关卡统计")) << result.output;
    for (const char* shot : {"waiting", "balancing", "fallen", "map", "again"}) expectShot(shot);
    EXPECT_EQ(stageText("W2", 0, "GScore"), "100");
    EXPECT_EQ(stageText("W2", 0, "Star"), "3");
}

}  // namespace
