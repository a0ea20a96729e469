// The subtraction game played in kids-desktop from the September map of the demo content: its
// teaching round skipped and three counted rounds.
#include "games/arithmetic/AnswerPanel/AnswerPanelRoad.h"

namespace {

using answerpanelroad::AddSubRoad;
using answerpanelroad::RoadCase;

// Question 1, 5 - 2: the skip starts round 1, whose answers are taken from 17.1 s on; a round
// ends 8 s after its answer.
const RoadCase kCases[] = {
    {"subtraction", "1015", 2,
     "wait 1\nswipeto stage1015\ntapnode stage1015\nwait 5\nscreenshot sub-teaching\ntapnode skipButton\nwait 13\n"
     "screenshot sub-round1\nwait 5.1\ntapnode right\nwait 26.1\ntapnode wrong\nwait 26.1\ntapnode wrong\n"
     "wait 10\nscreenshot sub-end\n",
     {"sub-teaching", "sub-round1", "sub-end"},
     "60"},
};
INSTANTIATE_TEST_SUITE_P(Games, AddSubRoad, ::testing::ValuesIn(kCases), answerpanelroad::roadName);

}  // namespace
