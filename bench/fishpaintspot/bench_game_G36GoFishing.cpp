// The shape-fishing game's heaviest frame: seven fish in their slots, the fisher and the bubble,
// a greyed wrong fish under its shrinking badge and the crying fisher. Not run by ctest; run
// build/bench/bench_game_G36GoFishing by hand.
#include "GameFrame.h"
#include "engine/Layer.h"
#include "games/fishpaintspot/G36GoFishing/G36Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(44, "June",
                           {{"GTpIdx", "1"}, {"GQuestIdx", "3_3_3"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<G36Layer*>(g.game);
    if (!game) return 1;
    g.run(0.5);
    engine::InputRouter* input = engine::InputRouter::getInstance();
    const auto& fishes = game->getFishes();
    for (std::size_t k = 0; k < fishes.size(); ++k)
        if (fishes[k].isError) {
            const engine::Vec2 at = game->fishWorldPoint(static_cast<int>(k));
            input->touchesBegan({1}, {at});
            input->touchesEnded({1}, {at});
            break;
        }
    g.run(0.2);
    return benchgame::timeFrames("shape fishing", g);
}
