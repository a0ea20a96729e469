// The bubble row played in kids-desktop from May's map: the story, the pairs paged through, the
// guided first wave, a wrong tap and every row cleared; then a round lost by overflow.
#include "../PuzzleSpots/MayRoad.h"

namespace {

class BubblesRoadTest : public MayRoadTest {
protected:
    /// From the map to the first wave's row: the story, then the four pairs skipped.
    static std::string toFirstWave() {
        std::string steps = enterStage("1085") + "; wait 2; screenshot story; wait 6.5; screenshot pairs";
        for (int k = 0; k < 4; ++k) steps += "; tapnode skipButton; wait 1";
        return steps + "; waitnode block1 10; wait 1.2";
    }
    /// One try at each wave's answer: the blocks pictured 1 carry kind 1's label, those pictured
    /// 3 kind 2's; the wrong one only shakes. Passes over an empty table.
    static std::string answerTries(int count) {
        std::string steps;
        for (int k = 0; k < count; ++k) steps += "; dragnodes block1 block1 0.1; dragnodes block3 block3 0.1; wait 1";
        return steps;
    }
};

TEST_F(BubblesRoadTest, AWonRoundThenALostOneFromTheMap) {
    kidsdesktoptest::ProgramRun won =
        play(toFirstWave() + "; screenshot wave; tapnode block2; wait 0.4; screenshot wrong" + answerTries(12) +
                 "; screenshot cleared" + answerTries(48) + "; screenshot results",
             {"--stars-before", "1085"});
    expectCleanRun(won, 33);
    for (const char* shot : {"story", "pairs", "wave", "wrong", "cleared", "results"}) expectShot(shot);
    EXPECT_EQ(stageResult("1085"), std::make_pair(std::string("100"), std::string("3")));

    kidsdesktoptest::ProgramRun lost = play(toFirstWave() + answerTries(1) +
                                                "; waitnode overflowCry 60; screenshot overflow; wait 8; screenshot lost",
                                            {"--stars-before", "1085"});
    expectCleanRun(lost, 33);
    for (const char* shot : {"overflow", "lost"}) expectShot(shot);
    EXPECT_TRUE(kidsdesktoptest::fs::exists(writable + "ScreenShot1.png")) << "the covered table";
    EXPECT_EQ(stageResult("1085"), std::make_pair(std::string("100"), std::string("3"))) << "the best score stays";
}

}  // namespace
