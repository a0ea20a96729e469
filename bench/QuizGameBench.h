#pragma once

// The picture quiz, the barbecue and the claw game benchmarked alone: a game layer in a scene
// on the demo content (month February) in a headless 1136 x 768 director, brought to its
// heaviest moment, then its frame update and its render with the window's renderer timed.
// Goals: update < 0.5 ms, render < 8 ms per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "DemoContent.h"
#include "SummaryReporter.h"
#include "Utilities/ServiceHosts.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "support/TestFiles.h"

namespace quizbench {

constexpr float kFrame = 1.f / 60.f;
constexpr double kUpdateGoalMs = 0.5, kRenderGoalMs = 8.0;

struct Stage {
    testsupport::TempDir dir{"kids-bench-quiz"};
    engine::ManualClock clock{1'630'893'600'000'000};
    engine::SoftwareRenderer renderer;  // as the window makes it

    Stage() {
        benchsupport::startOnDemoContent(clock, dir.path());
        engine::FileUtils::getInstance()->setSearchPaths(
            {dir.path(), std::string(benchsupport::kDemoTree) + "packages/src/", benchsupport::kDemoTree});
        Global::getInstance()->setCurMonthStr("February");
        // Statistics go nowhere.
        for (std::string* host : {&serviceHosts().account, &serviceHosts().content, &serviceHosts().log,
                                  &serviceHosts().gameInit})
            *host = "127.0.0.1:1";
    }
    /// A new scene holding `layer`, started with the stage keys.
    template <class Layer>
    Layer* start(std::map<std::string, std::string> keys) {
        engine::Scene* scene = engine::Scene::create();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        engine::Director* director = engine::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        layer->loadInfoStartGame(keys);
        return layer;
    }
    void frame() {
        clock.advance(kFrame);
        engine::Director::getInstance()->drawFrame(kFrame);
    }
    void step(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
    }
    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
};

inline double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// Registers the update and render benchmarks of one moment (`open` builds it afresh on the
/// stage), runs them and prints the figures beside the goals.
inline int run(int argc, char** argv, const char* game, const std::function<void(Stage&)>& open) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    static Stage* stage = new Stage();
    open(*stage);
    stage->renderer.renderScene(stage->running());  // pictures loaded before timing
    benchmark::RegisterBenchmark("BM_HeaviestFrameUpdate",
                                 [](benchmark::State& state) {
                                     for (auto _ : state) stage->frame();
                                 })
        ->Iterations(600)
        ->Unit(benchmark::kMicrosecond);
    // Each render follows an untimed update, so moving pictures are drawn where they go.
    benchmark::RegisterBenchmark("BM_HeaviestFrameRenderWindowRenderer", [](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            stage->frame();
            state.ResumeTiming();
            stage->renderer.renderScene(stage->running());
        }
        state.counters["threads"] = stage->renderer.getThreadCount();
    })->Unit(benchmark::kMillisecond);
    open(*stage);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double updateMs = reporter.time("BM_HeaviestFrameUpdate/iterations:600") / 1000.0;
    double renderMs = reporter.time("BM_HeaviestFrameRenderWindowRenderer");
    std::printf(
        "\n%s, heaviest frame: update %.4f ms (goal < %.1f)%s, render %.3f ms with the window's renderer "
        "(goal < %.0f)%s\n",
        game, updateMs, kUpdateGoalMs, updateMs < kUpdateGoalMs ? "" : " MISSED", renderMs, kRenderGoalMs,
        renderMs < kRenderGoalMs ? "" : " MISSED");
    benchmark::Shutdown();
    engine::HttpClient::getInstance()->settle(std::chrono::seconds(5));
    return 0;
}

}  // namespace quizbench
