// The answer box played in kids-desktop from May's map: the teaching round's three taps, a first
// round judged wrong and then right, the two other rounds and the results; then a play whose
// teaching round is skipped.
#include "../PuzzleSpots/MayRoad.h"

namespace {

class TriceRoadTest : public MayRoadTest {};

TEST_F(TriceRoadTest, TheTeachingRoundThenThreeRoundsFromTheMap) {
    const std::string taught =
        enterStage("1086") +
        "; wait 14; screenshot study; wait 7.5; screenshot hand; tapnode studyTarget; wait 10.5; tapnode studyTarget; "
        "wait 10.5; tapnode studyTarget; wait 5; screenshot studyend; wait 11; screenshot round1; tapnode distractor; "
        "wait 0.3; tapnode pictureShape; wait 4; screenshot judged; dragnodes pictureShape pictureShape 0.1; wait 3; "
        "screenshot won; wait 7; dragnodes pictureShape pictureShape 0.1; wait 10; "
        "dragnodes pictureShape pictureShape 0.1; wait 8; screenshot results";
    kidsdesktoptest::ProgramRun result = play(taught, {"--stars-before", "1086"});
    expectCleanRun(result, 6);
    for (const char* shot : {"study", "hand", "studyend", "round1", "judged", "won", "results"}) expectShot(shot);
    EXPECT_EQ(stageResult("1086"), std::make_pair(std::string("100"), std::string("3")));

    kidsdesktoptest::ProgramRun skipped =
        play(enterStage("1086") + "; wait 3; tapnode skipButton; wait 6; screenshot skipped", {"--stars-before", "1086"});
    expectCleanRun(skipped, 6);
    expectShot("skipped");
}

}  // namespace
