// The word-card game's heaviest frame: set 2's twelve cards dealt and two of them turning over
// after a match. Not run by ctest; run build/bench/bench_game_English by hand.
#include "GameFrame.h"
#include "engine/Node.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(38, "March",
                           {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    g.run(10.2);
    for (int i = 0; i < 7; ++i) {
        benchgame::GameFrame::tap(benchgame::findNamed(g.game, "skipButton"));
        g.run(0.1);
    }
    g.run(6.2);
    benchgame::GameFrame::tap(benchgame::findNamed(g.game, "card50"));
    benchgame::GameFrame::tap(benchgame::findNamed(g.game, "card100"));
    g.run(0.05);
    return benchgame::timeFrames("word cards", g);
}
