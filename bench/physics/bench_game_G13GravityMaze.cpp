// The tilt maze's heaviest frame: the map of every tile type (the largest of the demo), the ball
// rolling under a tilt along its top row while the cannons fire.
// Not run by ctest; run build/bench/bench_game_G13GravityMaze by hand.
#include "PhysicsGameBench.h"
#include "engine/TouchInput.h"
#include "games/physics/G13GravityMaze/G13Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchsupport::PhysicsGameBench bench;
    bench.start<G13Layer>(benchsupport::stageRow("2", 1, 1, false));
    engine::InputRouter::getInstance()->acceleration(0.3, 0.0, 0.0);
    bench.run(1.0);
    return bench.report("tilt maze, map 2 (every tile type)");
}
