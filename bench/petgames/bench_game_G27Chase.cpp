// The pet chase's heaviest frame: both figures running round the planet, the time label and the
// reward meter fed every tick. Not run by ctest; run build/bench/bench_game_G27Chase by hand.
#include "GameFrame.h"
#include "engine/ui/Button.h"
#include "games/petgames/G27Chase/G27Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(27, "July", {});
    g.run(3.0);
    if (auto* chase = static_cast<G27Layer*>(g.game)) benchgame::GameFrame::tap(chase->getTapArea());
    g.run(2.5);
    return benchgame::timeFrames("chase", g);
}
