// The cake game's heaviest frame: the board with its question and all seven pieces under their
// hidden stars, the character standing. Not run by ctest; run build/bench/bench_game_CakeMania.
#include "GameFrame.h"
#include "engine/Node.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(
        42, "April", {{"GTpIdx", "0"}, {"GQuestIdx", "3"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}});
    g.run(7.2);
    return benchgame::timeFrames("cake", g);
}
