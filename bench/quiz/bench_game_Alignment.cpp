// The claw game's heaviest frame: three rows of blocks (the column-first bank), the right one
// fetched by the claw, the scene dimmed behind it as it jumps to the centre.
// Not run by ctest; run build/bench/bench_game_Alignment by hand.
#include "GameFrame.h"
#include "engine/ui/Button.h"
#include "games/quiz/Alignment/AlignmentLayer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(
        40, "February",
        {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<AlignmentLayer*>(g.game);
    if (!game) return benchgame::timeFrames("claw game", g);
    g.run(3.0 + 4.6);
    benchgame::GameFrame::tap(game->rightBlock());
    g.run(5.7);
    return benchgame::timeFrames("claw game (eighteen blocks, fetch)", g);
}
