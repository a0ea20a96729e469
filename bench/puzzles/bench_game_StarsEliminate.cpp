// Star elimination's heaviest frame: six rows stand under their grey covers after the overflow,
// the companion cries and the overflow animation plays over the table. Not run by ctest; run
// build/bench/bench_game_StarsEliminate by hand.
#include "GameFrame.h"
#include "games/puzzles/StarsEliminate/StarsEliminateLayer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(12, "May", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"},
                                       {"Teach", "1"}});
    auto* game = dynamic_cast<StarsEliminateLayer*>(g.game);
    if (!game) return 1;
    g.run(4.0);
    // One right tap ends the teaching; then the rows pile up until the table overflows.
    if (RowBlock* right = game->rightBlockOfRow(0)) benchgame::GameFrame::tap(right);
    for (int frames = 0; frames < 60 * 30 && !game->isLostRound(); ++frames) g.frame();
    g.run(1.5);
    return benchgame::timeFrames("star elimination", g);
}
