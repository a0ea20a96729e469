// The pet dig's heaviest frame: the whole board with the pet's puppet, a tile dug open with the
// pet jumping and the bar filling. Not run by ctest; run build/bench/bench_game_DigDiamond by hand.
#include "GameFrame.h"
#include "games/petgames/DigDiamond/DigDiamondLayer.h"
#include "games/petgames/DigDiamond/DigShape.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(30, "July", {});
    g.run(6.6);
    if (auto* dig = static_cast<DigDiamondLayer*>(g.game))
        for (int i = 0; i < 4; ++i) benchgame::GameFrame::tap(dig->getTile(25));
    g.run(0.2);
    return benchgame::timeFrames("dig", g);
}
