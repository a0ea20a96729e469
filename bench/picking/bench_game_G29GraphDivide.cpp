// Figure splitting's heaviest frame: a round of the third group (up to eight gray figure
// pieces, as many candidates and the odd piece) with a piece held over the board. Not run by
// ctest; run build/bench/bench_game_G29GraphDivide by hand.
#include "GameFrame.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/picking/G29GraphDivide/G29Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(29, "January",
                           {{"GTpIdx", "1"}, {"GQuestIdx", "3"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<G29Layer*>(g.game);
    if (!game) return 1;
    g.run(3.2);
    engine::ui::Button* piece = game->piecesNamed("right").front();
    const engine::Size& board = game->getBoard()->getContentSize();
    engine::InputRouter::getInstance()->touchesBegan({1}, {piece->getParent()->convertToWorldSpace(piece->getPosition())});
    g.frame();
    engine::InputRouter::getInstance()->touchesMoved(
        {1}, {game->getBoard()->convertToWorldSpace(engine::Vec2(board.width / 2, board.height / 2))});
    g.frame();
    return benchgame::timeFrames("figure splitting", g);
}
