// The second cake game's heaviest frame: four pieces gliding onto the table beside the answer
// board and the character. Not run by ctest; run build/bench/bench_game_CakeMania2.
#include "GameFrame.h"
#include "engine/Node.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(
        43, "April", {{"GTpIdx", "0"}, {"GQuestIdx", "5"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    g.run(0.5);
    return benchgame::timeFrames("second cake", g);
}
