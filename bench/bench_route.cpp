// The route-drawing game (id 1) on the demo content: one finger stroke that draws the four-tile
// route of the demo board and one touch on the rabbit that clears it again, through the
// engine's touch dispatch (every touch finds its tile among the 45 and runs the drawing rules).
// Goal: a stroke and its clearing together < 0.5 ms, far below a 16.7 ms frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TouchInput.h"
#include "games/routes/Carrot/CarrotLayer.h"
#include "games/routes/RouteTiles/SpriteShape.h"
#include "DemoContent.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
double gStrokeMs = 0;

struct Board {
    testsupport::TempDir dir{"kids-bench-route"};
    ManualClock clock{1'630'893'600'000'000};
    CarrotLayer* game = nullptr;
    std::vector<Vec2> route;
    Vec2 rabbit;

    Board() {
        benchsupport::startOnDemoContent(clock, dir.path());
        Director* director = Director::getInstance();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        game = CarrotLayer::create();
        std::map<std::string, std::string> stage = {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "3"},
                                                    {"RId", "1"},    {"Teach", "0"}};
        game->loadInfoStartGame(stage);
        scene->addChild(game, 10);
        for (double t = 0; t < 5.5; t += kFrame) {
            clock.advance(kFrame);
            director->drawFrame(kFrame);
        }
        auto world = [this](int row, int col) {
            SpriteShape* tile = game->tileAt(row, col);
            return tile->getParent()->convertToWorldSpace(tile->getPosition());
        };
        rabbit = world(2, 1);
        route = {rabbit, world(2, 2), world(1, 2), world(1, 3), world(2, 3)};
    }
};

double realSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_RouteStrokeAndClear(benchmark::State& state) {
    static Board* board = new Board();
    InputRouter* input = InputRouter::getInstance();
    double total = 0;
    for (auto _ : state) {
        double start = realSeconds();
        input->touchesBegan({0}, {board->route.front()});
        for (std::size_t i = 1; i < board->route.size(); ++i) input->touchesMoved({0}, {board->route[i]});
        input->touchesEnded({0}, {board->route.back()});
        input->touchesBegan({0}, {board->rabbit});
        input->touchesEnded({0}, {board->rabbit});
        total += realSeconds() - start;
        // Let the step sounds end, as they do between strokes.
        board->clock.advance(1.0);
        Director::getInstance()->drawFrame(kFrame);
    }
    if (board->game->getRoute().size() != 0) state.SkipWithError("the route was not cleared");
    gStrokeMs = state.iterations() ? total * 1000.0 / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_RouteStrokeAndClear)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    std::printf("route stroke and clear: %.4f ms (goal < 0.5 ms)%s\n", gStrokeMs, gStrokeMs < 0.5 ? "" : "  MISSED");
    benchmark::Shutdown();
    return 0;
}
