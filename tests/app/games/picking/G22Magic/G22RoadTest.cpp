// The magic box played in kids-desktop from January's map: the teaching round and a won set,
// then a lost one.
#include "../PickingFrame/JanuaryRoad.h"

namespace {

class G22RoadTest : public JanuaryRoadTest {};

TEST_F(G22RoadTest, TheTeachingRoundAndAWinThenALossFromTheMap) {
    ASSERT_NO_FATAL_FAILURE(unlockUpTo("1043"));
    // Teaching: a wrong board only flashes; then right, right, wrong, right... of three rounds.
    ProgramRun won = open(openStage("1043") +
                              "wait 4; screenshot intro; waitnode right 25; wait 5.5; screenshot teaching; tapnode wrong; "
                              "tapnode right; wait 5; waitnode right 20; screenshot round1; tapnode right; wait 1; "
                              "screenshot reveal; wait 4; waitnode right 20; tapnode wrong; wait 5; waitnode right 20; "
                              "tapnode right; wait 1; screenshot round3; wait 7; screenshot results",
                          "won");
    expectCleanRun(won, 22);
    expectShots("won", {"intro", "teaching", "round1", "reveal", "round3", "results"});
    EXPECT_EQ(stageResult("1043"), std::make_pair(std::string("80"), std::string("2")));

    ASSERT_NO_FATAL_FAILURE(unlockUpTo("1046"));
    ProgramRun lost = open(openStage("1046") +
                               "waitnode right 25; tapnode wrong; wait 5; waitnode right 20; tapnode wrong; wait 5; "
                               "waitnode right 20; tapnode wrong; wait 7; screenshot results",
                           "lost");
    expectCleanRun(lost, 22);
    EXPECT_EQ(stageResult("1046"), std::make_pair(std::string("0"), std::string("0")));
}

}  // namespace
