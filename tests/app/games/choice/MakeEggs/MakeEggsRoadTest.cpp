// The eggs game played in kids-desktop from the September map of the demo content.
#include "games/choice/ChoiceFrame/ChoiceRoad.h"

namespace {

using choiceroad::ChoiceRoad;
using choiceroad::ChoiceRoadTest;

// Waits are from the last tap: the demo round files keep one right answer a round.
const ChoiceRoad kRoads[] = {
    {"eggs", "stage1007", 3,
     // The teaching round: the hand's eggs 0, 2, 1, then right, wrong, right.
     "wait 20\nscreenshot eggs-teaching\ntapnode eggButton0\nwait 6.5\ntapnode eggButton2\nwait 6.5\n"
     "tapnode eggButton1\nwait 17.5\nscreenshot eggs-round1\ntapnode eggButton0\nwait 14.5\n"
     "tapnode eggButton4\nwait 14\ntapnode eggButton3\nwait 8\nscreenshot eggs-end\n",
     "80", "gameId : 24"},
};

INSTANTIATE_TEST_SUITE_P(Games, ChoiceRoadTest, ::testing::ValuesIn(kRoads), choiceroad::roadName);

}  // namespace
