// The Ferris wheel game's heaviest frame: a hinted wheel round with its twelve baskets, frames
// and verdict sprites, the pattern hint and the tray in place. Not run by ctest; run
// build/bench/bench_game_FerrisWheel by hand.
#include "GameFrame.h"
#include "engine/Node.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(
        16, "April", {{"GTpIdx", "2"}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    g.run(5.5);
    return benchgame::timeFrames("Ferris wheel", g);
}
