#pragma once
// The heaviest frame of one of the physics games, on November's demo package in a headless
// 1136 x 768 director: the game layer in a scene with a physics world, brought by the bench's
// setup to its busiest moment, then one frame update (world steps, contact routing, the game's
// update and actions) and one render with the window's renderer timed.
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
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "support/TestFiles.h"

namespace benchsupport {

class PhysicsGameBench {
public:
    static constexpr float kFrame = 1.f / 60.f;
    static constexpr double kUpdateGoalMs = 0.5, kRenderGoalMs = 8.0;
    /// Frames timed: ten and two seconds of play, so the moment set up is the moment measured.
    static constexpr int kUpdateFrames = 600, kRenderFrames = 120;

    PhysicsGameBench() {
        startOnDemoContent(clock, dir.path());
        engine::FileUtils::getInstance()->setSearchPaths(
            {dir.path(), kDemoTree, std::string(kDemoTree) + "packages/src/"});
        Global::getInstance()->setCurMonthStr("November");
        scene = engine::Scene::createWithPhysics();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
    }

    /// The game created, added as the month scene adds it and started with the stage's data.
    template <class Game>
    Game* start(std::map<std::string, std::string> stage) {
        Game* game = Game::create();
        scene->addChild(game, 10);
        game->loadInfoStartGame(stage);
        return game;
    }

    void frame() {
        clock.advance(kFrame);
        engine::Director::getInstance()->drawFrame(kFrame);
    }
    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
    }

    /// Registers the update and render benchmarks, runs them and prints the figures with the goals.
    int report(const std::string& what) {
        windowRenderer.renderScene(scene);  // pictures loaded before timing
        benchmark::RegisterBenchmark("BM_FrameUpdate", [this](benchmark::State& state) {
            for (auto _ : state) frame();
        })->Iterations(kUpdateFrames)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("BM_FrameRenderWindowRenderer", [this](benchmark::State& state) {
            for (auto _ : state) {
                state.PauseTiming();
                frame();
                state.ResumeTiming();
                windowRenderer.renderScene(scene);
            }
            state.counters["threads"] = windowRenderer.getThreadCount();
        })->Iterations(kRenderFrames)->Unit(benchmark::kMillisecond);
        bench::SummaryReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        // Timed in microseconds and milliseconds, named with their fixed iterations.
        const double updateMs = reporter.time("BM_FrameUpdate/iterations:" + std::to_string(kUpdateFrames)) / 1000.0;
        const double renderMs = reporter.time("BM_FrameRenderWindowRenderer/iterations:" + std::to_string(kRenderFrames));
        std::fflush(stdout);
        std::printf("\n%s: update %.4f ms (goal < %.1f)%s, render %.3f ms with the window's renderer (%d worker "
                    "threads; goal < %.0f)%s\n",
                    what.c_str(), updateMs, kUpdateGoalMs, updateMs < kUpdateGoalMs ? "" : " MISSED", renderMs,
                    windowRenderer.getThreadCount(), kRenderGoalMs, renderMs < kRenderGoalMs ? "" : " MISSED");
        benchmark::Shutdown();
        return 0;
    }

    testsupport::TempDir dir{"kids-bench-physics"};
    engine::ManualClock clock{1'630'893'600'000'000};
    engine::Scene* scene = nullptr;
    engine::SoftwareRenderer windowRenderer;
};

/// The stage data of a November stage row.
inline std::map<std::string, std::string> stageRow(const std::string& quest, int playType, int count, bool teach) {
    return {{"GTpIdx", std::to_string(playType)}, {"GQuestIdx", quest}, {"StageNum", std::to_string(count)},
            {"RId", "1"}, {"Teach", teach ? "1" : "0"}};
}

}  // namespace benchsupport
