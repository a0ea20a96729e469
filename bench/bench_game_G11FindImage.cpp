// The picture quiz's heaviest frame: ten pictures on the shelf with their frames, three cards
// on the pulsing bubble, the character, the star bar, a right tap's burst and tick under way.
// Not run by ctest; run build/bench/bench_game_G11FindImage by hand.
#include "QuizGameBench.h"
#include "engine/ui/Button.h"
#include "games/G11FindImage/G11Layer.h"

int main(int argc, char** argv) {
    return quizbench::run(argc, argv, "picture quiz (pictures, ten items)", [](quizbench::Stage& stage) {
        G11Layer* game = stage.start<G11Layer>(
            {{"GTpIdx", "1"}, {"GQuestIdx", "2"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "0"}});
        stage.step(7.5);
        int id = game->getQuestion().answerIds.at(0);
        game->itemsCallback(game->itemOf(id), G11Layer::TouchPhase::ENDED);
        stage.step(0.1);
    });
}
