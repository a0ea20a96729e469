// The card flip played in kids-desktop from January's map: the face-up stage with its teaching
// round won, and the stage against the time bar with its teaching round skipped, a round lost
// to the time and two won.
#include "../PickingFrame/JanuaryRoad.h"

namespace {

class FlopWayRoadTest : public JanuaryRoadTest {};

// The teaching round's hand enables one card at a time: the card it enables is tapped, four
// times for both pairs, whichever card the hand shows first.
constexpr const char* kTeachingPasses =
    "tapfirst card0 card1 card2 card3; tapfirst card0 card1 card2 card3; "
    "tapfirst card0 card1 card2 card3; tapfirst card0 card1 card2 card3; wait 0.6; ";
// Six face-up cards: tags i and i + 3 are a pair.
constexpr const char* kSixCards =
    "tapnode card0; tapnode card3; wait 0.5; tapnode card1; tapnode card4; wait 0.5; tapnode card2; tapnode card5; ";
// Four face-down cards: tags i and i + 2; each card turns before the next.
constexpr const char* kFourTurned =
    "tapnode card0; wait 0.45; tapnode card2; wait 1.2; tapnode card1; wait 0.45; tapnode card3; wait 1.2; ";

TEST_F(FlopWayRoadTest, FaceUpWithTheTeachingRoundThenATimeUpAgainstTheBar) {
    ASSERT_NO_FATAL_FAILURE(unlockUpTo("1042"));
    ProgramRun faceUp = open(openStage("1042") + "wait 5; screenshot opening; wait 6.2; screenshot teaching; " +
                                 kTeachingPasses + "wait 6.5; screenshot round1; " + kSixCards + "wait 2.6; " +
                                 kSixCards + "wait 2.6; " + kSixCards + "wait 0.2; screenshot won; wait 4; screenshot results",
                             "faceUp");
    expectCleanRun(faceUp, 8);
    EXPECT_TRUE(faceUp.has("teachPosition")) << faceUp.output;
    expectShots("faceUp", {"opening", "teaching", "round1", "won", "results"});
    EXPECT_EQ(stageResult("1042"), std::make_pair(std::string("100"), std::string("3")));

    ASSERT_NO_FATAL_FAILURE(unlockUpTo("1045"));
    ProgramRun timed = open(openStage("1045") + "wait 8.5; tapnode skipButton; wait 6.5; screenshot faceDown; "
                                "tapnode card0; wait 0.3; screenshot turning; waitnode timeUpLayer 230; wait 2.5; "
                                "screenshot timeUp; tapnode timeUpLayer; wait 6.5; " + kFourTurned + "wait 7.5; " +
                                kFourTurned + "wait 4; screenshot results",
                            "timed");
    expectCleanRun(timed, 8);
    EXPECT_TRUE(timed.has("时间到了！！！")) << timed.output;
    expectShots("timed", {"faceDown", "turning", "timeUp", "results"});
    EXPECT_EQ(stageResult("1045"), std::make_pair(std::string("80"), std::string("2")));
}

}  // namespace
