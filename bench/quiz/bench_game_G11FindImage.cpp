// The picture quiz's heaviest frame: ten pictures on the shelf with their frames, three cards
// on the pulsing bubble, the character, the star bar, a right tap's burst and tick under way.
// Not run by ctest; run build/bench/bench_game_G11FindImage by hand.
#include "GameFrame.h"
#include "engine/ui/Button.h"
#include "games/quiz/G11FindImage/G11Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(
        11, "February",
        {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<G11Layer*>(g.game);
    if (!game) return benchgame::timeFrames("picture quiz", g);
    g.run(7.5);
    benchgame::GameFrame::tap(game->itemOf(game->getQuestion().answerIds.at(0)));
    g.run(0.1);
    return benchgame::timeFrames("picture quiz (pictures, ten items)", g);
}
