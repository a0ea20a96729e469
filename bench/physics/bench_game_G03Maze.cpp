// The drag maze's heaviest frame: a food maze with its walls, foods and order strip, the radish
// pulled along the corridor by a finger through its pin joint.
// Not run by ctest; run build/bench/bench_game_G03Maze by hand.
#include "PhysicsGameBench.h"
#include "engine/TouchInput.h"
#include "engine/ui/Button.h"
#include "games/physics/G03Maze/G03Layer.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchsupport::PhysicsGameBench bench;
    G03Layer* maze = bench.start<G03Layer>(benchsupport::stageRow("41_42_43", 2, 3, false));
    bench.run(7.0);
    engine::InputRouter* input = engine::InputRouter::getInstance();
    const engine::Vec2 from = maze->getPlayerButton()->getPosition();
    input->touchesBegan({1}, {from});
    input->touchesMoved({1}, {from + engine::Vec2(120.f, 0.f)});
    bench.run(0.2);
    return bench.report("drag maze 41, the radish pulled by a finger");
}
