// The video lesson's heaviest frame: December's first video playing, its pictures decoded on
// the frame clock and drawn over the screen. The video starts again when it ends, so every
// timed frame is a playing one. Not run by ctest; run build/bench/bench_game_G20Video.
#include "GameFrame.h"
#include "engine/ui/VideoPlayer.h"
#include "games/picking/G20Video/G20Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(20, "December",
                           {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", "0"}});
    auto* game = dynamic_cast<G20Layer*>(g.game);
    engine::ui::VideoPlayer* player = game ? game->getVideoPlayer() : nullptr;
    if (!player || !player->isDecoding()) {
        std::printf("the demo video does not decode\n");
        return 1;
    }
    // The lesson would end with the video; the player keeps playing it from the start instead.
    player->addEventListener([player](engine::Ref*, engine::ui::VideoPlayer::EventType type) {
        if (type == engine::ui::VideoPlayer::EventType::COMPLETED) player->play();
    });
    g.run(0.5);
    return benchgame::timeFrames("video lesson, a playing video", g);
}
