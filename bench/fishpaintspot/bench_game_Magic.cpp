// The spot-the-difference game's heaviest frame: a round of two pictures in its last 30 points,
// the clock shaking on its grid, the time bar falling, a ring being drawn, the wrong-tap cross
// fading and the hint hand. Not run by ctest; run build/bench/bench_game_Magic by hand.
#include "GameFrame.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"
#include "engine/ui/Button.h"
#include "games/fishpaintspot/Magic/MagicLayer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(5, "June",
                           {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<MagicLayer*>(g.game);
    if (!game) return 1;
    while (!game->areTargetsActive()) g.frame();
    g.run(15.2);
    engine::Sprite* panel = game->getPanel();
    const engine::Vec2 miss = panel->getParent()->convertToWorldSpace(panel->getPosition() + engine::Vec2(0.f, -200.f));
    engine::InputRouter* input = engine::InputRouter::getInstance();
    for (int i = 0; i < 36; ++i) {
        input->touchesBegan({1}, {miss});
        input->touchesEnded({1}, {miss});
        g.frame();
    }
    g.run(0.3);
    benchgame::GameFrame::tap(game->getLeftTargets()[0]);
    input->touchesBegan({1}, {miss});
    input->touchesEnded({1}, {miss});
    g.run(0.1);
    return benchgame::timeFrames("spot the difference", g);
}
