// The queue game played in kids-desktop from the September map of the demo content.
#include "games/choice/ChoiceFrame/ChoiceRoad.h"

namespace {

using choiceroad::ChoiceRoad;
using choiceroad::ChoiceRoadTest;

// Waits are from the last tap: the demo round files keep one right answer a round.
const ChoiceRoad kRoads[] = {
    {"queue", "stage1006", 2,
     // Way 1: touch opens 3 s into a round; the next round starts 4 s after a judgement.
     "wait 4\nscreenshot queue-round1\ntapnode animalButton5\nwait 7.5\ntapnode animalButton0\nwait 7.5\n"
     "tapnode animalButton5\nwait 6\nscreenshot queue-end\n",
     "80", "gameId : 18"},
};

INSTANTIATE_TEST_SUITE_P(Games, ChoiceRoadTest, ::testing::ValuesIn(kRoads), choiceroad::roadName);

}  // namespace
