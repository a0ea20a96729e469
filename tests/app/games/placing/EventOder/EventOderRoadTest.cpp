#include "../../MonthRoadTest.h"

namespace {

class EventOderRoadTest : public MonthRoadTest {
protected:
    EventOderRoadTest() : MonthRoadTest("April") {}

    /// Every picture of a four-frame board still in the list dragged onto its frame (the
    /// pre-filled one, and each once placed, is named "storyPlaced..."). The drags come two
    /// seconds apart: a board filled sends a star over a shield that takes the touches meanwhile.
    static std::string fillBoard() {
        std::string steps;
        for (int k = 0; k < 4; ++k)
            steps += "; dragnodes storyPicture" + std::to_string(k) + " storyFrame" + std::to_string(k) + "; wait 2";
        return steps;
    }
};

// April's first stage from the map: two four-frame stories filled, the results and the record.
TEST_F(EventOderRoadTest, TheFirstAprilStageIsPlayedFromTheMapToItsResults) {
    std::string script = enterStage("1071") + "; wait 2; screenshot board" + fillBoard() +
                         "; screenshot filled; wait 3.2" + fillBoard() + "; wait 5; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("gameId : 23")) << result.output;
    for (const char* shot : {"board", "filled", "results"}) expectShot(shot);
    EXPECT_EQ(stageText("W1", 0, "GScore"), "100");
    EXPECT_EQ(stageText("W1", 0, "Star"), "3");
}

}  // namespace
