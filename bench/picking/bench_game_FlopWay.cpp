// The card flip's heaviest frame: a round against the time bar in its last 30 % (the clock
// shaking on its grid, the time-up layer's grid shaking hidden beneath, the bar falling) with a
// card turned up. Not run by ctest; run build/bench/bench_game_FlopWay by hand.
#include "GameFrame.h"
#include "engine/ui/Button.h"
#include "games/picking/FlopWay/FlopWay1Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(8, "January",
                           {{"GTpIdx", "3"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<FlopWay1Layer*>(g.game);
    if (!game) return 1;
    g.run(14.2 + 145.0);
    benchgame::GameFrame::tap(game->faceWithTag(0));
    g.run(0.2);
    return benchgame::timeFrames("card flip", g);
}
