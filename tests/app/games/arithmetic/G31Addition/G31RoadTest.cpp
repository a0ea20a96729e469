// The addition game played in kids-desktop from the September map of the demo content: its
// teaching round and three counted rounds.
#include "games/arithmetic/AnswerPanel/AnswerPanelRoad.h"

namespace {

using answerpanelroad::AddSubRoad;
using answerpanelroad::RoadCase;

// Question 1, 2 + 1: the teaching panel unlocks 36.5 s after the round start, a counted one
// 20.7 s after it, and a round ends 12 s after its answer, so the taps come 1 s after each unlock.
const RoadCase kCases[] = {
    {"addition", "1004", 0,
     "wait 1\nswipeto stage1004\ntapnode stage1004\nwait 20\nscreenshot add-teaching\nwait 17.5\ntapnode wrong\nwait 33.7\n"
     "tapnode right\nwait 2\nscreenshot add-round1\nwait 31.7\ntapnode wrong\nwait 33.7\ntapnode right\n"
     "wait 15\nscreenshot add-end\n",
     {"add-teaching", "add-round1", "add-end"},
     "80"},
};
INSTANTIATE_TEST_SUITE_P(Games, AddSubRoad, ::testing::ValuesIn(kCases), answerpanelroad::roadName);

}  // namespace
