// The up-or-down game played in kids-desktop from the September map of the demo content.
#include "games/choice/ChoiceFrame/ChoiceRoad.h"

namespace {

using choiceroad::ChoiceRoad;
using choiceroad::ChoiceRoadTest;

// Waits are from the last tap: the demo round files keep one right answer a round.
const ChoiceRoad kRoads[] = {
    {"up-or-down", "stage1008", 4,
     // The teaching round skipped, then boards: right, wrong, right.
     "wait 2\nscreenshot updown-teaching\ntapnode skipButton\nwait 9\nscreenshot updown-round1\n"
     "tapnode answerBoard0\nwait 13.5\ntapnode answerBoard0\nwait 13\ntapnode answerBoard1\nwait 8\n"
     "screenshot updown-end\n",
     "80", "gameId : 25"},
};

INSTANTIATE_TEST_SUITE_P(Games, ChoiceRoadTest, ::testing::ValuesIn(kRoads), choiceroad::roadName);

}  // namespace
