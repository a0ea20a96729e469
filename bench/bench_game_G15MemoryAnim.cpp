// Hide-and-find's heaviest frame: level 2, round 3, six heads up out of the grass with their
// animations, the star bar holding two stars. Not run by ctest; run build/bench/bench_game_G15MemoryAnim.
#include "PickingGameBench.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "games/G15MemoryAnim/G15Layer.h"

int main(int argc, char** argv) {
    pickingbench::Stage& s = pickingbench::stage();
    G15Layer* game = G15Layer::create();
    s.scene->addChild(game);
    std::map<std::string, std::string> data = {
        {"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}};
    game->loadInfoStartGame(data);
    auto tappable = [game] {
        for (int n : game->getHideList())
            if (!game->getHitButton(n)->isVisible()) return false;
        return !game->getHideList().empty() && !game->isJudgeLocked();
    };
    for (int round = 1; round <= 3; ++round) {
        while (game->getRoundNum() < round || !tappable()) s.frame();
        if (round == 3) break;
        for (int n : game->getHideList())
            game->headBtnCallback(game->getHitButton(n), engine::ui::Widget::TouchEventType::ENDED);
    }
    s.frames(1.0);  // every head up
    return pickingbench::run(argc, argv, "hide-and-find, six heads", [&s] { s.frame(); });
}
