// The barbecue's heaviest frame: food cooking on all six boards in the last ten seconds, the
// countdown shown, the bar moving after done food was taken.
// Not run by ctest; run build/bench/bench_game_G34Barbecue by hand.
#include "GameFrame.h"
#include "engine/ui/Button.h"
#include "games/quiz/G34Barbecue/G34Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(
        34, "February",
        {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<G34Layer*>(g.game);
    if (!game) return benchgame::timeFrames("barbecue", g);
    // Play from 8 s; food laid 1.5 s in and done 5 s later; burnt food taken so boards refill.
    g.run(8.0 + 29.0);
    for (int board = 0; board < 6; ++board) benchgame::GameFrame::tap(game->getBoard(board));
    g.run(2.0);
    for (int board = 0; board < 6; ++board) benchgame::GameFrame::tap(game->getBoard(board));
    g.run(0.2);
    return benchgame::timeFrames("barbecue (six boards, countdown)", g);
}
