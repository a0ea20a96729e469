// Figure splitting's heaviest frame: a round of the third group (up to eight figure pieces, as
// many candidates and the odd piece) with a piece dragged over the board every frame.
#include "GameFrame.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"
#include "engine/ui/Button.h"
#include "games/G29GraphDivide/G29Layer.h"

int main(int argc, char** argv) {
    static bench::GameFrame world("January");
    G29Layer* game = world.start<G29Layer>(
        {{"GTpIdx", "1"}, {"GQuestIdx", "3"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    world.step(3.2);
    engine::ui::Button* piece = game->piecesNamed("right").front();
    const engine::Vec2 from = piece->getParent()->convertToWorldSpace(piece->getPosition());
    const engine::Size& board = game->getBoard()->getContentSize();
    const engine::Vec2 over = game->getBoard()->convertToWorldSpace(engine::Vec2(board.width / 2, board.height / 2));
    engine::InputRouter::getInstance()->touchesBegan({1}, {from});
    world.frame();
    static int moves = 0;
    // The finger sways over the board; each frame brings one move.
    return bench::runGameFrameBench(argc, argv, "FigureSplittingDrag", world, [over] {
        const float dx = static_cast<float>(moves++ % 40) - 20.f;
        engine::InputRouter::getInstance()->touchesMoved({1}, {over + engine::Vec2(dx, 0.f)});
    });
}
