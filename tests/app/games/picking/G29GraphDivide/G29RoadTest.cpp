// Figure splitting played in kids-desktop from January's map: the teaching round and a set with
// one wrong round, then a lost set.
#include "../PickingFrame/JanuaryRoad.h"

namespace {

// Adds nothing to JanuaryRoadTest but a suite name of its own.
class G29RoadTest : public JanuaryRoadTest {};

TEST_F(G29RoadTest, TheTeachingRoundAndAWinThenALossFromTheMap) {
    // A failed ASSERT inside unlockUpTo returns from that helper alone; the macro makes it stop
    // this test too.
    ASSERT_NO_FATAL_FAILURE(unlockUpTo("1041"));
    ProgramRun won = open(openStage("1041") +
                              "wait 1; screenshot intro; waitnode right 25; wait 5.5; screenshot teaching; "
                              "dragnodes right board 0.3; wait 3; screenshot round1; dragnodes right board 0.3; wait 0.6; "
                              "screenshot placed; wait 2.4; dragnode wrong board 0.3; wait 0.5; screenshot distractor; "
                              "dragnodes right board 0.3; wait 3; dragnodes right board 0.3; wait 4; screenshot results",
                          "won");
    expectCleanRun(won, 29);
    EXPECT_TRUE(won.has("quenstions index = 0")) << won.output;
    expectShots("won", {"intro", "teaching", "round1", "placed", "distractor", "results"});
    // The distractor spoils the second of three scored rounds, which leaves 80 points and 2 stars.
    // This is read before 1044 is unlocked, since that call writes 3 stars on each stage ahead of
    // it in map order.
    EXPECT_EQ(stageResult("1041"), std::make_pair(std::string("80"), std::string("2")));

    ASSERT_NO_FATAL_FAILURE(unlockUpTo("1044"));
    ProgramRun lost = open(openStage("1044") +
                               "waitnode right 25; dragnode wrong board 0.3; dragnodes right board 0.3; wait 3; "
                               "dragnode wrong board 0.3; dragnodes right board 0.3; wait 3; dragnode wrong board 0.3; "
                               "dragnodes right board 0.3; wait 4; screenshot results",
                           "lost");
    expectCleanRun(lost, 29);
    // All three rounds are spoiled. The layer itself counts 40 for no round won, but the record of
    // the lost stage holds 0 points and 0 stars.
    EXPECT_EQ(stageResult("1044"), std::make_pair(std::string("0"), std::string("0")));
}

}  // namespace
