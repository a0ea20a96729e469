// The inside-or-outside game played in kids-desktop from the September map of the demo content.
#include "games/choice/ChoiceFrame/ChoiceRoad.h"

namespace {

using choiceroad::ChoiceRoad;
using choiceroad::ChoiceRoadTest;

// Waits are from the last tap: the demo round files keep one right answer a round.
const ChoiceRoad kRoads[] = {
    {"inside-or-outside", "stage1009", 5,
     // Item 3 inside is right; its outside copy 103 is wrong.
     "wait 7\nscreenshot inside-round1\ntapnode itemButton3\nwait 15\ntapnode itemButton103\nwait 12\n"
     "tapnode itemButton3\nwait 11\nscreenshot inside-end\n",
     "80", "gameId : 26"},
};

INSTANTIATE_TEST_SUITE_P(Games, ChoiceRoadTest, ::testing::ValuesIn(kRoads), choiceroad::roadName);

}  // namespace
