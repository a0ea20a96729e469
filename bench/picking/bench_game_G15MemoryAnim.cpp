// Hide-and-find's heaviest frame: level 2, round 3, six heads up out of the grass with their
// animations, the star bar holding two stars. Not run by ctest; run build/bench/bench_game_G15MemoryAnim.
#include "GameFrame.h"
#include "engine/ui/Button.h"
#include "games/picking/G15MemoryAnim/G15Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(15, "December",
                           {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<G15Layer*>(g.game);
    if (!game) return benchgame::timeFrames("hide-and-find", g);
    auto tappable = [game] {
        for (int n : game->getHideList())
            if (!game->getHitButton(n)->isVisible()) return false;
        return !game->getHideList().empty() && !game->isJudgeLocked();
    };
    // Two rounds picked right, then round 3 up to its six heads.
    for (int round = 1; round <= 3; ++round) {
        for (int i = 0; i < 3000 && (game->getRoundNum() < round || !tappable()); ++i) g.frame();
        if (round == 3) break;
        for (int n : game->getHideList())
            game->headBtnCallback(game->getHitButton(n), engine::ui::Widget::TouchEventType::ENDED);
    }
    g.run(1.0);
    return benchgame::timeFrames("hide-and-find, six heads", g);
}
