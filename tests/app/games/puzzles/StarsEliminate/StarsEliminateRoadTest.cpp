// Star elimination played in kids-desktop from May's map: a round lost by overflow, then a round
// with a wrong tap won by clearing every row.
#include "../PuzzleSpots/MayRoad.h"

namespace {

class StarsEliminateRoadTest : public MayRoadTest {
protected:
    /// The taps of a won round: the teaching wave's two rows, then each wave's rows (star on the
    /// blocks pictured 1, moon on those pictured 3) a second after the wave comes.
    static std::string winningTaps() {
        const int rows[] = {2, 2, 2, 1, 1, 1, 1, 1, 1, 1};
        std::string steps = "; wait 5.2; screenshot teaching; tapnode block1; wait 0.45; tapnode block1; wait 1.55";
        for (int wave = 1; wave < 10; ++wave) {
            const std::string right = wave % 2 ? "block3" : "block1";
            if (wave == 2) steps += "; tapnode block2; wait 0.3; screenshot wrong";
            double used = wave == 2 ? 0.3 : 0.0;
            for (int k = 0; k < rows[wave]; ++k) {
                if (k > 0) {
                    steps += "; wait 0.45";
                    used += 0.45;
                }
                steps += "; tapnode " + right;
            }
            if (wave == 1) steps += "; wait 0.3; screenshot cleared", used += 0.3;
            if (wave < 9) steps += "; wait " + std::to_string(3.0 - used);
        }
        return steps + "; wait 5; screenshot results";
    }
};

TEST_F(StarsEliminateRoadTest, ALossByOverflowThenAWonRoundFromTheMap) {
    kidsdesktoptest::ProgramRun lost =
        play(enterStage("1084") + "; wait 5.2; tapnode block1; wait 14; screenshot overflow; wait 10; screenshot lost",
             {"--stars-before", "1084"});
    expectCleanRun(lost, 12);
    for (const char* shot : {"overflow", "lost"}) expectShot(shot);
    EXPECT_EQ(stageResult("1084").first, "0");

    kidsdesktoptest::ProgramRun won = play(enterStage("1084") + winningTaps(), {"--stars-before", "1084"});
    expectCleanRun(won, 12);
    for (const char* shot : {"teaching", "cleared", "wrong", "results"}) expectShot(shot);
    EXPECT_EQ(stageResult("1084"), std::make_pair(std::string("100"), std::string("3")));
}

}  // namespace
