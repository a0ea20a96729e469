// kids-desktop plays the drag maze's November stages from the map by dragging the radish.
#include <gtest/gtest.h>

#include <filesystem>

#include "../PhysicsFrame/NovemberRoad.h"

namespace {

TEST_F(NovemberRoadTest, TheRadishIsDraggedThroughTheMazesOfAStage) {
    struct Row {
        const char* stage;
        const char* score;
        const char* star;
        const char* wrongMazes;  // the screenshots of the mazes judged wrong
    } rows[] = {{"1022", "100", "3", ""},     // three castles
                {"1023", "80", "2", "3"},     // mazes 41 and 42 eaten in order, 43 out of order
                {"1029", "0", "0", "123"}};   // every maze eaten out of order
    const std::string maze = "dragnode radishButton mazeEnd 3; wait 5";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stage);
        kidsdesktoptest::ProgramRun result = play(
            row.stage, "wait 7; screenshot maze; dragnode radishButton mazeEnd 3; wait 0.5; screenshot arrived; wait 4.5; " +
                           maze + "; " + maze + "; wait 8; screenshot results");
        ASSERT_EQ(result.status, 0) << result.output;
        expectContentRead(result);
        EXPECT_TRUE(result.has("readData 文件路径 : November/G03Maze/data/G03_")) << result.output;
        EXPECT_TRUE(result.has("gameTimeCount = ")) << result.output;
        EXPECT_FALSE(result.has("the play ends")) << result.output;
        const StageResult stage = stageResult(row.stage);
        EXPECT_EQ(stage.score, row.score);
        EXPECT_EQ(stage.star, row.star);
        for (char n : std::string("123"))
            EXPECT_EQ(std::filesystem::exists(writable + "ScreenShot" + n + ".png"),
                      std::string(row.wrongMazes).find(n) != std::string::npos)
                << n;
        expectShot("maze");
        expectShot("arrived", "maze");
        expectShot("results", "arrived");
    }
}

}  // namespace
