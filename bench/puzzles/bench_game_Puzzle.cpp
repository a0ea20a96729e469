// The story puzzle's heaviest frame: the last piece of the five-piece story just settled, the
// companion cheering over the dimmed screen while the star flies to the bar. Not run by ctest;
// run build/bench/bench_game_Puzzle by hand.
#include "GameFrame.h"
#include "engine/Sprite.h"
#include "games/puzzles/Puzzle/PuzzleLayer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(39, "May", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"},
                                       {"Teach", "0"}, {"hadG", "0"}});
    auto* game = dynamic_cast<PuzzleLayer*>(g.game);
    if (!game) return 1;
    g.run(0.5);
    auto* input = engine::InputRouter::getInstance();
    for (int placed = 0; placed < 5; ++placed) {
        const std::shared_ptr<PuzSpr> piece = game->getPieces().front();
        PuzzleObject* target = nullptr;
        for (PuzzleObject* spot : game->getSpots())
            if (!target && !spot->isSuc() && spot->getType() == piece->type) target = spot;
        if (!target) return 1;
        const engine::Vec2 from = piece->sprite->getParent()->convertToWorldSpace(piece->sprite->getPosition());
        input->touchesBegan({1}, {from});
        g.frame();
        input->touchesMoved({1}, {target->getCenterPos()});
        g.frame();
        input->touchesEnded({1}, {target->getCenterPos()});
        g.run(placed == 4 ? 0.6 : 1.2);
    }
    return benchgame::timeFrames("story puzzle", g);
}
