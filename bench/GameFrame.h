#pragma once

// One mini-game on the demo content, in a headless 1136 x 768 director, opened on a plain scene
// with a stage's data and played to its heaviest moment by the caller; then its frame update and
// its render (on one thread and with the window's renderer, the picture in bands over worker
// threads) are timed. Goals: update < 0.5 ms, render < 8 ms per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "BaseLayer.h"
#include "DemoContent.h"
#include "SummaryReporter.h"
#include "Utilities/Global.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/TouchInput.h"
#include "games/GameTable.h"
#include "support/TestFiles.h"

namespace benchgame {

constexpr float kFrame = 1.f / 60.f;
constexpr double kUpdateGoalMs = 0.5, kRenderGoalMs = 8.0;

struct GameFrame {
    testsupport::TempDir dir{"kids-bench-game"};
    engine::ManualClock clock{1'630'893'600'000'000};
    BaseLayer* game = nullptr;
    /// A screen the caller put on the scene instead of a game (gameId 0).
    engine::Node* screen = nullptr;

    /// The game of `gameId` on month `month` (a package folder of the demo content).
    GameFrame(int gameId, const std::string& month, std::map<std::string, std::string> stage) {
        benchsupport::startOnDemoContent(clock, dir.path());
        engine::FileUtils::getInstance()->setSearchPaths(
            {dir.path(), std::string(benchsupport::kDemoTree) + "packages/src/", benchsupport::kDemoTree});
        Global::getInstance()->setCurMonthStr(month.c_str());
        engine::Scene* scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        frame();
        if (gameId == 0) return;
        game = gametable::createGame(gameId);
        if (!game) return;
        scene->addChild(game);
        game->loadInfoStartGame(stage);
    }

    void frame() {
        if (beforeFrame) beforeFrame();
        clock.advance(kFrame);
        engine::Director::getInstance()->drawFrame(kFrame);
    }

    /// Runs before every frame (input a timed frame carries, such as a finger moving).
    std::function<void()> beforeFrame;

    void run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
    }

    /// A tap at the centre of the node.
    static void tap(engine::Node* node) {
        if (!node) return;
        const engine::Size& size = node->getContentSize();
        engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        engine::InputRouter::getInstance()->touchesBegan({1}, {at});
        engine::InputRouter::getInstance()->touchesEnded({1}, {at});
    }

    engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
};

/// The first node of the tree under `root` (itself included, depth first) that matches.
inline engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (engine::Node* child : root->getChildren())
        if (engine::Node* hit = findNode(child, match)) return hit;
    return nullptr;
}
inline engine::Node* findNamed(engine::Node* root, const std::string& name) {
    return findNode(root, [&name](engine::Node* n) { return n->getName() == name; });
}

/// Registers the three timings of the frame the caller built, runs them and prints the summary.
inline int timeFrames(const char* name, GameFrame& g) {
    if (!g.game && !g.screen) {
        std::printf("%s could not be started\n", name);
        return 1;
    }
    static GameFrame* frames = &g;
    static engine::SoftwareRenderer oneThread, window;
    oneThread.setThreadCount(0);
    oneThread.renderScene(g.running());
    window.renderScene(g.running());
    static double updateMs = 0;
    benchmark::RegisterBenchmark("BM_GameFrameUpdate",
                                 [](benchmark::State& state) {
                                     double total = 0;
                                     for (auto _ : state) {
                                         auto start = std::chrono::steady_clock::now();
                                         frames->frame();
                                         total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                                                      .count();
                                     }
                                     updateMs = total * 1000.0 / static_cast<double>(state.iterations());
                                 })
        ->Iterations(600)
        ->Unit(benchmark::kMicrosecond);
    for (auto [label, renderer] : {std::pair{"BM_GameFrameRender", &oneThread}, std::pair{"BM_GameFrameRenderWindowRenderer", &window}})
        benchmark::RegisterBenchmark(label,
                                     [renderer](benchmark::State& state) {
                                         for (auto _ : state) {
                                             state.PauseTiming();
                                             frames->frame();
                                             state.ResumeTiming();
                                             renderer->renderScene(frames->running());
                                         }
                                         state.counters["threads"] = renderer->getThreadCount();
                                     })
            ->Unit(benchmark::kMillisecond);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double windowMs = reporter.time("BM_GameFrameRenderWindowRenderer");
    std::printf("\n%s, heaviest frame: update %.4f ms (goal < %.1f)%s, render %.3f ms with the window's renderer "
                "(%d worker threads; goal < %.0f)%s, %.3f ms on one thread\n",
                name, updateMs, kUpdateGoalMs, updateMs < kUpdateGoalMs ? "" : " MISSED", windowMs,
                window.getThreadCount(), kRenderGoalMs, windowMs < kRenderGoalMs ? "" : " MISSED",
                reporter.time("BM_GameFrameRender"));
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchgame
