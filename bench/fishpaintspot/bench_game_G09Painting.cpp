// The painting game's heaviest frame: a painted canvas under the open sticker panel, with a
// placed sticker; and the heaviest touch, a 20-point stroke with the big brush (20 stamps drawn
// into the canvas). Not run by ctest; run build/bench/bench_game_G09Painting by hand.
#include "GameFrame.h"
#include "engine/Layer.h"
#include "engine/RenderTexture.h"
#include "engine/TouchInput.h"
#include "games/fishpaintspot/G09Painting/G09Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(9, "June",
                           {{"GTpIdx", "2"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<G09Layer*>(g.game);
    if (!game) return 1;
    g.run(3.2);
    benchgame::GameFrame::tap(game->getPlayArea()->getChildByName("sizeBig"));
    engine::InputRouter* input = engine::InputRouter::getInstance();
    const engine::Vec2 centre = game->getCanvas()->getParent()->convertToWorldSpace(
        engine::Vec2(game->getCanvas()->getContentSize().width / 2, game->getCanvas()->getContentSize().height / 2));
    static engine::Vec2 at = centre - engine::Vec2(300.f, 0.f);
    input->touchesBegan({2}, {at});
    for (int i = 0; i < 30; ++i) {
        at += engine::Vec2(20.f, (i % 2 ? 8.f : -8.f));
        input->touchesMoved({2}, {at});
        g.frame();
    }
    benchmark::RegisterBenchmark("BM_PaintingStrokeBigBrush20Points", [](benchmark::State& state) {
        engine::InputRouter* router = engine::InputRouter::getInstance();
        float dx = 20.f;
        for (auto _ : state) {
            at.x += dx;
            if (at.x > 700.f || at.x < 250.f) dx = -dx;
            router->touchesMoved({2}, {at});
        }
    })->Unit(benchmark::kMicrosecond);
    benchgame::GameFrame::tap(game->getPlayArea()->getChildByName("adornBtn"));
    g.run(0.2);
    return benchgame::timeFrames("painting", g);
}
