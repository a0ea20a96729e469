#include "../../MonthRoadTest.h"

namespace {

class G09RoadTest : public MonthRoadTest {
protected:
    G09RoadTest() : MonthRoadTest("June") {}
};

// June's first stage from the map: a line picture coloured with two pens, then the finish; the
// results and the record follow with 100 and three stars.
TEST_F(G09RoadTest, ALinePictureIsColouredAndFinished) {
    const std::string script = enterStage("1091") +
                               "; wait 1; screenshot intro; wait 2.5; drag 250 300 700 450 1; tapnode pen5; wait 0.3;"
                               " drag 250 450 700 250 1; wait 0.3; screenshot painted; tapnode finishBtn;"
                               " waitnode giftBox 15; wait 1; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("gameId : 9")) << result.output;
    EXPECT_FALSE(result.has("the play ends with the score so far")) << result.output;
    for (const char* shot : {"intro", "painted", "results"}) expectShot(shot);
    EXPECT_EQ(stageText("W1", 0, "GScore"), "100");
    EXPECT_EQ(stageText("W1", 0, "Star"), "3");
}

// The free painting: a stroke, a sticker pulled onto the board, a seal chosen, the finish.
TEST_F(G09RoadTest, AFreePaintingWithAStickerAndASealIsFinished) {
    const std::string script = enterStage("1092") +
                               "; wait 3.5; drag 200 300 760 320 1; tapnode sizeBig; tapnode pen1;"
                               " drag 200 500 760 480 1; tapnode adornBtn; wait 0.3; screenshot stickers;"
                               " drag 262 312 560 600 1; wait 0.3; tapnode sealBtn; wait 0.3; tapnode sealChoice;"
                               " wait 0.3; tap 560 700; wait 0.3; screenshot painted; tapnode finishBtn;"
                               " waitnode giftBox 15; wait 1; screenshot results";
    kidsdesktoptest::ProgramRun result = play(script, {"--stars-before", "1092"});
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(result.has("gameId : 9")) << result.output;
    EXPECT_TRUE(result.has("tag ============= ")) << result.output;
    for (const char* shot : {"stickers", "painted", "results"}) expectShot(shot);
    EXPECT_EQ(stageText("W3", 0, "GScore"), "100");
    EXPECT_EQ(stageText("W3", 0, "Star"), "3");
}

}  // namespace
