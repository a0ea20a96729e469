// One frame of the September stage map of the demo content (every stage node, the marker, the
// star counter and buttons), and one frame of the arithmetic game (id 21) mid-round, with its
// boat, both groups of figures, barrels and the answer panel. Each is timed for the frame's
// update (actions, timers, skeletons) and for drawing it at 1136 x 768.
// Goals for the map: update < 0.5 ms, render < 8 ms; the game's frame is printed beside them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "MainLayer.h"
#include "UILayer/StageLayer.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr const char* kDemoTree = KIDS_BINARY_DIR "/res/";

struct Figures {
    double mapUpdateMs = 0, mapRenderMs = 0, gameUpdateMs = 0, gameRenderMs = 0;
};
Figures gFigures;

struct Month {
    testsupport::TempDir dir{"kids-bench-map"};
    ManualClock clock{1'630'893'600'000'000};
    MainLayer* month = nullptr;
    SoftwareRenderer renderer;

    Month() {
        // The record and the statistics are logged whole; the figures are what matters here.
        setLogToStderr(false);
        clock::setSource(&clock);
        Director* director = Director::getInstance();
        director->setFrameSize(Size(1136, 768));
        director->setDesignResolutionSize(1136, 768, ResolutionPolicy::FIXED_HEIGHT);
        FileUtils* files = FileUtils::getInstance();
        files->setWritablePath(dir.path());
        files->setSearchPaths({dir.path(), kDemoTree});
        Global::uploadLog = false;
        Global* global = Global::getInstance();
        global->getUserDataManager()->initDataForJson("");
        global->setCurMonthStr("September");
        Scene* scene = MainLayer::createScene();
        director->runWithScene(scene);
        step(0.5);
        month = global->getMainLayer();
        renderer.setThreadCount(0);
    }

    void step(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            clock.advance(kFrame);
            Director::getInstance()->drawFrame(kFrame);
        }
    }

    /// Starts week 1's arithmetic stage and runs to the first answer panel.
    void startArithmeticRound() {
        for (StageUINode* node : month->getStageLayer()->getStageNodes())
            if (node->getGameId() == 21) {
                Global::getInstance()->setCurStage(node);
                month->createGameForStageInfo(node);
                break;
            }
        step(12.0);
    }
};

Month& world() {
    static Month* month = new Month();
    return *month;
}

double realSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double meanMs(benchmark::State& state, double totalSeconds) {
    return state.iterations() ? totalSeconds * 1000.0 / static_cast<double>(state.iterations()) : 0.0;
}

void updateFrames(benchmark::State& state, double& figure) {
    Month& m = world();
    double total = 0;
    for (auto _ : state) {
        double start = realSeconds();
        m.clock.advance(kFrame);
        Director::getInstance()->drawFrame(kFrame);
        total += realSeconds() - start;
    }
    figure = meanMs(state, total);
}

void renderFrames(benchmark::State& state, double& figure) {
    Month& m = world();
    double total = 0;
    for (auto _ : state) {
        double start = realSeconds();
        m.renderer.renderScene(Director::getInstance()->getRunningScene());
        total += realSeconds() - start;
    }
    figure = meanMs(state, total);
}

void BM_StageMapUpdate(benchmark::State& state) {
    updateFrames(state, gFigures.mapUpdateMs);
    state.counters["nodes"] = static_cast<double>(world().month->getStageLayer()->getStageNodes().size());
}
BENCHMARK(BM_StageMapUpdate)->Unit(benchmark::kMicrosecond);

void BM_StageMapRender(benchmark::State& state) {
    renderFrames(state, gFigures.mapRenderMs);
}
BENCHMARK(BM_StageMapRender)->Unit(benchmark::kMillisecond);

void BM_ArithmeticMidRoundUpdate(benchmark::State& state) {
    if (!world().month->getCurGameLayer()) world().startArithmeticRound();
    updateFrames(state, gFigures.gameUpdateMs);
}
BENCHMARK(BM_ArithmeticMidRoundUpdate)->Unit(benchmark::kMicrosecond);

void BM_ArithmeticMidRoundRender(benchmark::State& state) {
    if (!world().month->getCurGameLayer()) world().startArithmeticRound();
    renderFrames(state, gFigures.gameRenderMs);
}
BENCHMARK(BM_ArithmeticMidRoundRender)->Unit(benchmark::kMillisecond);

void report(const char* what, double ms, double goalMs) {
    if (goalMs > 0)
        std::printf("%s: %.4f ms per frame (goal < %.1f ms)%s\n", what, ms, goalMs, ms < goalMs ? "" : "  MISSED");
    else
        std::printf("%s: %.4f ms per frame\n", what, ms);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    report("September map update", gFigures.mapUpdateMs, 0.5);
    report("September map render", gFigures.mapRenderMs, 8.0);
    report("game 21 mid-round update", gFigures.gameUpdateMs, 0);
    report("game 21 mid-round render", gFigures.gameRenderMs, 0);
    benchmark::Shutdown();
    return 0;
}
