// The snake's heaviest frame: the snake grown to 110 segments (an eaten length of 1000), with
// twenty dots and five obstacles on the field, stepping at its highest speed. The head reports
// no contact here, so no obstacle ends the round during the bench.
// Not run by ctest; run build/bench/bench_game_G10Snake by hand.
#include "PhysicsGameBench.h"
#include "engine/PhysicsBody.h"
#include "engine/Sprite.h"
#include "games/physics/G10Snake/G10Layer3.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchsupport::PhysicsGameBench bench;
    G10Layer3* snake = bench.start<G10Layer3>(benchsupport::stageRow("3", 1, 1, false));
    snake->getHead()->getPhysicsBody()->setContactTestBitmask(0);
    for (int i = 0; i < 100; ++i) snake->increaseBodyLength(10);
    for (int i = 0; i < 5; ++i) snake->spawnFood(0.f);
    for (int i = 0; i < 5; ++i) snake->spawnObstacle(0.f);
    bench.run(1.0);
    return bench.report("snake at 110 segments");
}
