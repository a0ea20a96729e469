#include "../../MonthRoadTest.h"

namespace {

class DigDiamondRoadTest : public MonthRoadTest {
protected:
    DigDiamondRoadTest() : MonthRoadTest("July") {}
};

// July's second stage from the map (the stage before it starred): the demonstration, a tile
// next to the pet dug open, five idle seconds, the meter; its close brings back a usable map and
// the stage is recorded like any round, with its entering and leaving statistics.
TEST_F(DigDiamondRoadTest, TheDigIsPlayedFromTheJulyMapBackToTheMap) {
    std::string script = enterStage("1106") + "; wait 7; screenshot board";
    for (int i = 0; i < 4; ++i) script += "; tapnode tile25; wait 0.1";
    script += "; wait 0.3; screenshot dug; wait 7; screenshot meter; tap 480 320; wait 4; screenshot map";
    script += "; swipeto stage1106; tapnode stage1106; wait 2; screenshot again";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1106"});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(count(result.output, "choice Touch Down"), 4) << result.output;
    EXPECT_TRUE(result.has("宠物游戏结束画面总时长 petGameTimeCount = ")) << result.output;
    EXPECT_TRUE(result.has("op = gameOutPostIn")) << result.output;
    EXPECT_EQ(count(result.output, "进入游戏关卡统计"), count(result.output, "通过游戏关卡统计")) << result.output;
    for (const char* shot : {"board", "dug", "meter", "map", "again"}) expectShot(shot);
    EXPECT_EQ(stageText("W1", 1, "GScore"), "100");
    EXPECT_EQ(stageText("W1", 1, "Star"), "3");
}

}  // namespace
