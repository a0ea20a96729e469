// The fishing game's heaviest frame: five fish on their tracks, the boat with its baskets and
// the question, and the hook on its way down with the line stretched every frame. Not run by
// ctest; run build/bench/bench_game_GoFishing by hand.
#include "GameFrame.h"
#include "games/fishpaintspot/GoFishing/FishNode.h"
#include "games/fishpaintspot/GoFishing/GoFishingLayer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(36, "June",
                           {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<GoFishingLayer*>(g.game);
    if (!game) return 1;
    while (!game->isTouchOn()) g.frame();
    for (FishNode* fish : game->getFishes())
        if (fish->getIsError() == 0) {
            benchgame::GameFrame::tap(fish);
            break;
        }
    g.run(1.0);
    return benchgame::timeFrames("fishing", g);
}
