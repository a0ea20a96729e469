// The magic box's heaviest frame: the teaching round with the box down over the item, its lamps
// and display lit, the three boards showing their answers, the hand cycling and the belt held,
// then the reveal under way after the right board's tap (the belt running again, the signs).
#include "GameFrame.h"
#include "games/G22Magic/G22Layer2.h"
#include "engine/ui/Button.h"

int main(int argc, char** argv) {
    static bench::GameFrame world("January");
    G22Layer2* game = world.start<G22Layer2>(
        {{"GTpIdx", "1"}, {"GQuestIdx", "3"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "1"}});
    while (game->getRoundCounter() == 0 || game->isBusy()) world.frame();
    world.step(5.5);
    for (engine::ui::Button* board : game->getAnswerBoards())
        if (board->getName() == "right") {
            const engine::Size& size = board->getContentSize();
            world.tap(board->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        }
    world.step(3.6);
    return bench::runGameFrameBench(argc, argv, "MagicBoxReveal", world);
}
