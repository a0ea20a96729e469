// The story puzzle played in kids-desktop from May's map: a refused drop, both stories in the
// order the shuffle gave, the companion's and the story figure's endings, the results.
#include "../PuzzleSpots/MayRoad.h"

namespace {

class PuzzleRoadTest : public MayRoadTest {
protected:
    /// Every piece of the stage shown onto its spot, in type order (absent types are passed over);
    /// the stage's ending has just begun when the steps are done.
    static std::string fillStage() {
        std::string steps;
        for (int type = 1; type <= 5; ++type)
            steps += std::string(type > 1 ? "; wait 1.2" : "") + "; dragnodes piece" + std::to_string(type) + " spot" +
                     std::to_string(type);
        return steps;
    }
};

TEST_F(PuzzleRoadTest, BothStoriesArePlayedFromTheMapToTheResults) {
    kidsdesktoptest::ProgramRun result =
        play(enterStage("1083") + "; wait 2; screenshot board; dragnode piece2 spot1; wait 0.3; screenshot refused; wait 1" +
             fillStage() + "; screenshot ending; wait 5" + fillStage() + "; wait 6; screenshot results",
             {"--stars-before", "1083"});
    expectCleanRun(result, 39);
    for (const char* shot : {"board", "refused", "ending", "results"}) expectShot(shot);
    EXPECT_EQ(stageResult("1083"), std::make_pair(std::string("100"), std::string("3")));
}

}  // namespace
