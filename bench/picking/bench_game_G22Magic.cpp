// The magic box's heaviest frame: the teaching round's reveal under way after the right board's
// tap, with the box lifting off its lit display, the belt running again, the sign and the
// answers on the three boards. Not run by ctest; run build/bench/bench_game_G22Magic by hand.
#include "GameFrame.h"
#include "engine/ui/Button.h"
#include "games/picking/G22Magic/G22Layer2.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(22, "January",
                           {{"GTpIdx", "1"}, {"GQuestIdx", "3"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "1"}});
    auto* game = dynamic_cast<G22Layer2*>(g.game);
    if (!game) return 1;
    while (game->getRoundCounter() == 0 || game->isBusy()) g.frame();
    g.run(5.5);
    for (engine::ui::Button* board : game->getAnswerBoards())
        if (board->getName() == "right") benchgame::GameFrame::tap(board);
    g.run(3.6);
    return benchgame::timeFrames("magic box", g);
}
