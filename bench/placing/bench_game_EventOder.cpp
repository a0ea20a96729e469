// The story order game's heaviest frame: a five-frame board with its pictures in the list and
// the list closing up after a placement. Not run by ctest; run build/bench/bench_game_EventOder.
#include "GameFrame.h"
#include "engine/Node.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(
        23, "April", {{"GTpIdx", "0"}, {"GQuestIdx", "2"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}});
    g.run(1.0);
    return benchgame::timeFrames("story order", g);
}
