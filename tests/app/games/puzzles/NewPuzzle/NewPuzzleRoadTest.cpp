// The shape puzzle played in kids-desktop from May's map: the teaching stage and its stage, then
// the item tray with a refused drop.
#include "../PuzzleSpots/MayRoad.h"

namespace {

class NewPuzzleRoadTest : public MayRoadTest {};

TEST_F(NewPuzzleRoadTest, TheTeachingStageThenTheItemTrayFromTheMap) {
    kidsdesktoptest::ProgramRun taught =
        play(enterStage("1081") +
             "; wait 3; screenshot teaching; dragnode tray1 spot1; wait 1; dragnode tray3 spot3; wait 1; "
             "screenshot taught; wait 3; dragnode tray1 spot1; wait 1; dragnode tray2 spot2; wait 5; screenshot results");
    expectCleanRun(taught, 19);
    for (const char* shot : {"teaching", "taught", "results"}) expectShot(shot);
    EXPECT_EQ(stageResult("1081"), std::make_pair(std::string("100"), std::string("3")));

    kidsdesktoptest::ProgramRun items =
        play(enterStage("1082") +
             "; wait 2; dragnode tray2 spot1; wait 0.3; screenshot refused; wait 1; dragnode tray1 spot1; wait 1; "
             "dragnode tray3 spot3; wait 5; screenshot results",
             {"--stars-before", "1082"});
    expectCleanRun(items, 19);
    expectShot("refused");
    EXPECT_EQ(stageResult("1082"), std::make_pair(std::string("100"), std::string("3")));
}

}  // namespace
