#pragma once

// The heaviest frame of one of December's picking games, on the demo content in a headless
// 1136 x 768 director: the frame update (the game's actions, skeletons, video decoding) and its
// render, on one thread and with the window's renderer (bands over worker threads).
// Goals: update < 0.5 ms, render < 8 ms per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "DemoContent.h"
#include "SummaryReporter.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "support/TestFiles.h"

namespace pickingbench {

constexpr float kFrame = 1.f / 60.f;
constexpr double kUpdateGoalMs = 0.5, kRenderGoalMs = 8.0;

struct Stage {
    testsupport::TempDir dir{"kids-bench-picking"};
    engine::ManualClock clock{1'630'893'600'000'000};
    engine::SoftwareRenderer single;
    engine::SoftwareRenderer window;
    engine::Scene* scene = nullptr;

    Stage() {
        benchsupport::startOnDemoContent(clock, dir.path());
        engine::FileUtils::getInstance()->setSearchPaths(
            {dir.path(), std::string(benchsupport::kDemoTree) + "packages/src/", benchsupport::kDemoTree});
        Global::getInstance()->setCurMonthStr("December");
        single.setThreadCount(0);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }
    void frame() {
        clock.advance(kFrame);
        engine::Director::getInstance()->drawFrame(kFrame);
    }
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
    }
};

inline Stage& stage() {
    static Stage s;
    return s;
}

/// Runs the three timings of the frame that `next` steps (a frame update and whatever the
/// frame needs around it) and prints the summary line.
inline int run(int argc, char** argv, const std::string& what, const std::function<void()>& next) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Stage& s = stage();
    s.single.renderScene(s.scene);  // pictures loaded before timing
    s.window.renderScene(s.scene);
    double updateMs = 0;
    benchmark::RegisterBenchmark("BM_GameFrameUpdate", [&](benchmark::State& state) {
        double total = 0;
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            next();
            total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        updateMs = total * 1000.0 / static_cast<double>(state.iterations());
        state.SetLabel(what);
    })->Iterations(600)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_GameFrameRender", [&](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            next();
            state.ResumeTiming();
            s.single.renderScene(s.scene);
        }
        state.SetLabel(what);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_GameFrameRenderWindowRenderer", [&](benchmark::State& state) {
        for (auto _ : state) {
            state.PauseTiming();
            next();
            state.ResumeTiming();
            s.window.renderScene(s.scene);
        }
        state.counters["threads"] = s.window.getThreadCount();
        state.SetLabel(what);
    })->Unit(benchmark::kMillisecond);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double single = reporter.time("BM_GameFrameRender"), window = reporter.time("BM_GameFrameRenderWindowRenderer");
    std::printf("\n%s: update %.4f ms (goal < %.1f)%s, render %.3f ms with the window's renderer (%d worker threads; "
                "goal < %.0f)%s, %.3f ms on one thread\n",
                what.c_str(), updateMs, kUpdateGoalMs, updateMs < kUpdateGoalMs ? "" : " MISSED", window,
                s.window.getThreadCount(), kRenderGoalMs, window < kRenderGoalMs ? "" : " MISSED", single);
    benchmark::Shutdown();
    return 0;
}

}  // namespace pickingbench
