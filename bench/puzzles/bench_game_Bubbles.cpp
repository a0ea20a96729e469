// The bubble row's heaviest frame: six rows of labelled blocks stand under their grey covers
// after the overflow, the companion is sad and the overflow animation plays over the table. Not
// run by ctest; run build/bench/bench_game_Bubbles by hand.
#include "GameFrame.h"
#include "engine/Node.h"
#include "games/puzzles/Bubbles/BubblesLayer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(33, "May", {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "1"}, {"RId", "1"},
                                       {"Teach", "0"}});
    auto* game = dynamic_cast<BubblesLayer*>(g.game);
    if (!game) return 1;
    g.run(7.2);
    engine::Node* skip = game->getChildByName("skipButton");
    for (int pair = 0; pair < 4 && skip; ++pair) {
        benchgame::GameFrame::tap(skip);
        g.frame();
    }
    for (int frames = 0; frames < 60 * 30 && !game->isLostRound(); ++frames) g.frame();
    g.run(1.5);
    return benchgame::timeFrames("bubble row", g);
}
