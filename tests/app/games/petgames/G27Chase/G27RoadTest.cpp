#include "../../MonthRoadTest.h"

namespace {

class G27RoadTest : public MonthRoadTest {
protected:
    G27RoadTest() : MonthRoadTest("July") {}
};

// July's first stage from the map: the demonstration, a tap that starts the chase, the catch and
// the meter; its close brings back a usable map and the stage is recorded like any round.
TEST_F(G27RoadTest, TheChaseIsPlayedFromTheJulyMapBackToTheMap) {
    std::string script = enterStage("1105") + "; wait 3; screenshot demonstration; tapnode tapArea; wait 6";
    script += "; screenshot chase; wait 40; screenshot meter; tap 480 320; wait 4";
    script += "; screenshot map; swipeto stage1105; tapnode stage1105; wait 2; screenshot again";
    kidsdesktoptest::ProgramRun result = play(script);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("gameTimeCount = ")) << result.output;
    EXPECT_EQ(count(result.output, "进入游戏关卡统计"), count(result.output, "通过游戏关卡统计")) << result.output;
    EXPECT_TRUE(result.has("---------- Game Over -----------")) << result.output;
    for (const char* shot : {"demonstration", "chase", "meter", "map", "again"}) expectShot(shot);
    EXPECT_EQ(stageText("W1", 0, "GScore"), "100");
    EXPECT_EQ(stageText("W1", 0, "Star"), "3");
    EXPECT_EQ(stageText("W1", 0, "hadG"), "1");
}

}  // namespace
