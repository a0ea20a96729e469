// The balance boat's heaviest frame: balancing with the clouds drifting, the boat bobbing and
// the most stones gliding past. Not run by ctest; run build/bench/bench_game_G37BalanceWood by hand.
#include "GameFrame.h"
#include "engine/ui/Button.h"
#include "games/petgames/G37BalanceWood/G37Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchgame::GameFrame g(37, "July", {});
    g.run(1.0);
    if (auto* boat = static_cast<G37Layer*>(g.game)) benchgame::GameFrame::tap(boat->getStartButton());
    g.run(16.0);
    return benchgame::timeFrames("balance boat", g);
}
