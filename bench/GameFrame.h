#pragma once

// One game of a month package on the demo content, in a headless 1136 x 768 director on a
// manual clock, for the frame benchmarks of the games: the game made and started with its stage
// data, run to the moment a benchmark wants, then its frame update and its render (through a
// renderer made as the window makes it) timed. Goals: update < 0.5 ms, render < 8 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "DemoContent.h"
#include "SummaryReporter.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/TouchInput.h"
#include "support/TestFiles.h"

namespace bench {

struct GameFrame {
    static constexpr float kFrame = 1.f / 60.f;
    testsupport::TempDir dir{"kids-bench-game"};
    engine::ManualClock clock{1'630'893'600'000'000};
    engine::SoftwareRenderer windowRenderer;
    engine::Scene* scene = nullptr;

    /// The month's package folder on the search paths before the rest of the demo content.
    explicit GameFrame(const std::string& month) {
        benchsupport::startOnDemoContent(clock, dir.path());
        engine::FileUtils::getInstance()->setSearchPaths(std::vector<std::string>{
            dir.path(), std::string(benchsupport::kDemoTree) + "packages/src/", std::string(benchsupport::kDemoTree)});
        Global::getInstance()->setCurMonthStr(month.c_str());
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }

    /// The game in the scene, handed its stage data after it is added (or before: `loadFirst`).
    template <class T>
    T* start(std::map<std::string, std::string> stage, bool loadFirst = false) {
        T* game = T::create();
        if (loadFirst) game->loadInfoStartGame(stage);
        scene->addChild(game, 10);
        if (!loadFirst) game->loadInfoStartGame(stage);
        return game;
    }

    void frame() {
        clock.advance(kFrame);
        engine::Director::getInstance()->drawFrame(kFrame);
    }
    void step(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
    }
    /// A finger down and up at a world point, between two frames.
    static void tap(const engine::Vec2& at) {
        engine::InputRouter::getInstance()->touchesBegan({1}, {at});
        engine::InputRouter::getInstance()->touchesEnded({1}, {at});
    }
};

/// Times `frame()` of the moment `prepare` runs to, as the update, and its render; prints both
/// beside the goals under `name`. `prepare` may run again before the render pass (the moment
/// is set up afresh for it).
inline int runGameFrameBench(int argc, char** argv, const std::string& name, GameFrame& world,
                             const std::function<void()>& perFrame = {}) {
    static double updateMs = 0;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    world.windowRenderer.renderScene(world.scene);
    benchmark::RegisterBenchmark(("BM_" + name + "Update").c_str(), [&world, perFrame](benchmark::State& state) {
        double total = 0;
        for (auto _ : state) {
            if (perFrame) perFrame();
            auto start = std::chrono::steady_clock::now();
            world.frame();
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        updateMs = total * 1000.0 / static_cast<double>(state.iterations());
    })->Iterations(600)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_" + name + "RenderWindowRenderer").c_str(), [&world, perFrame](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            if (perFrame) perFrame();
            world.frame();
            state.ResumeTiming();
            world.windowRenderer.renderScene(world.scene);
        }
        state.counters["threads"] = world.windowRenderer.getThreadCount();
    })->Unit(benchmark::kMillisecond);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double renderMs = reporter.time("BM_" + name + "RenderWindowRenderer");
    std::printf("\n%s: update %.4f ms (goal < 0.5)%s, render %.3f ms with the window's renderer (%d worker threads; goal < 8)%s\n",
                name.c_str(), updateMs, updateMs < 0.5 ? "" : " MISSED", renderMs, world.windowRenderer.getThreadCount(),
                renderMs < 8.0 ? "" : " MISSED");
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
