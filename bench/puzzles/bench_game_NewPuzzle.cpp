// The shape puzzle's heaviest frame: the stage's last shape just settled, the success picture
// growing over the dimmed screen while the star flies to the bar. Not run by ctest; run
// build/bench/bench_game_NewPuzzle by hand.
#include "GameFrame.h"
#include "engine/Sprite.h"
#include "games/puzzles/NewPuzzle/NewPuzzleLayer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(19, "May", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"},
                                       {"Teach", "0"}, {"hadG", "0"}});
    auto* game = dynamic_cast<NewPuzzleLayer*>(g.game);
    if (!game) return 1;
    g.run(0.5);
    auto* input = engine::InputRouter::getInstance();
    for (int tries = 0; tries < 8 && !game->getSpots().empty(); ++tries) {
        PuzzleObject* spot = game->getSpots().at(0);
        engine::Sprite* shape = game->getTrayPieces().at(static_cast<size_t>(spot->getType() - 1));
        const engine::Vec2 from = shape->getParent()->convertToWorldSpace(shape->getPosition());
        input->touchesBegan({1}, {from});
        g.frame();
        input->touchesMoved({1}, {spot->getCenterPos()});
        g.frame();
        input->touchesEnded({1}, {spot->getCenterPos()});
        g.run(game->getSpots().size() == 1 ? 0.9 : 0.6);
    }
    return benchgame::timeFrames("shape puzzle", g);
}
