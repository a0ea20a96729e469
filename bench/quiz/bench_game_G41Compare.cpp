// The comparing game's heaviest frame: a four-picture question with its character, the
// tapped picture growing. Not run by ctest; run build/bench/bench_game_G41Compare by hand.
#include "GameFrame.h"
#include "engine/Node.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(41, "March",
                           {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    g.run(7.2);
    return benchgame::timeFrames("comparing", g);
}
