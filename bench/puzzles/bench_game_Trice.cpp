// The answer box's heaviest frame: a won round's show, the success picture growing over the
// dimmed screen while the answers fly to the middle, the clouds drifting and the star flying.
// Not run by ctest; run build/bench/bench_game_Trice by hand.
#include "GameFrame.h"
#include "games/puzzles/Trice/TriceLayer2.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(6, "May", {{"GTpIdx", "1"}, {"GQuestIdx", "1_2_3"}, {"StageNum", "3"}, {"RId", "1"},
                                      {"Teach", "0"}});
    auto* game = dynamic_cast<TriceLayer2*>(g.game);
    if (!game) return 1;
    for (int frames = 0; frames < 60 * 10 && !game->isTouchOn(); ++frames) g.frame();
    for (AnswerBoxObj2* shape : game->getShapes())
        if (!shape->isError) benchgame::GameFrame::tap(shape);
    g.run(3.0 + 1.2);  // deliveries, judgement, the show under way
    return benchgame::timeFrames("answer box", g);
}
