// The barbecue's heaviest frame: food cooking on all six boards in the last ten seconds, the
// countdown shown, the bar moving after a done food was taken.
// Not run by ctest; run build/bench/bench_game_G34Barbecue by hand.
#include "QuizGameBench.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/G34Barbecue/G34Layer.h"

int main(int argc, char** argv) {
    return quizbench::run(argc, argv, "barbecue (six boards, countdown)", [](quizbench::Stage& stage) {
        G34Layer* game = stage.start<G34Layer>(
            {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}});
        // Play from 8 s; food laid 1.5 s in, done 5 s later; burnt food taken so boards refill.
        stage.step(8.0 + 29.0);
        for (int board = 0; board < 6; ++board)
            game->boardBtnCallback(game->getBoard(board), G34Layer::TouchPhase::ENDED);
        stage.step(2.0);
        for (int board = 0; board < 6; ++board)
            game->boardBtnCallback(game->getBoard(board), G34Layer::TouchPhase::ENDED);
        stage.step(0.2);
    });
}
