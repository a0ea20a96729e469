// The dodging flight's heaviest frame: past the eightieth wave, two obstacles a wave moving at 30
// units a frame, the flyer held up by a finger. The flyer reports no contact here, so the waves
// go on for the bench.
// Not run by ctest; run build/bench/bench_game_AirplaneFly by hand.
#include "PhysicsGameBench.h"
#include "engine/PhysicsBody.h"
#include "engine/TouchInput.h"
#include "games/physics/AirplaneFly/AirplaneFly.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchsupport::PhysicsGameBench bench;
    AirplaneFly* flight = bench.start<AirplaneFly>(benchsupport::stageRow("1", 1, 1, false));
    flight->getPlayerBody()->setContactTestBitmask(0);
    bench.run(3.1 + 100.0);  // the countdown, then waves 1 to 85
    engine::InputRouter::getInstance()->touchesBegan({1}, {engine::Vec2(600.f, 300.f)});
    bench.run(0.5);
    std::printf("wave %d, %d obstacles a wave at %d units a frame\n", flight->getWaveCount(),
                flight->getObstaclesPerWave(), flight->getObstacleSpeed());
    return bench.report("flight past wave 80");
}
