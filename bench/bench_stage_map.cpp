// One frame of the September stage map of the demo content (every stage node, the marker, the
// star counter and buttons), and one frame of the arithmetic game (id 21) mid-round, with its
// boat, both groups of figures, barrels and the answer panel. Each is timed for the frame's
// update (actions, timers, skeletons) and for drawing it at 1136 x 768.
// Goals for the map: update < 0.5 ms, render < 8 ms; the game's frame is printed beside them.
// Then the map scrolled across its four weeks and back as a drag does, one frame every 1/60 s of
// wall time, each frame's update and render with the window's renderer timed: the frames that
// bring a week background in (decoded on the loading thread) stay under 16 ms; and the frame
// that brings the map back after a round, which decodes the week in view itself.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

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
#include "engine/TextureCache.h"
#include "DemoContent.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Figures {
    double mapUpdateMs = 0, mapRenderMs = 0, gameUpdateMs = 0, gameRenderMs = 0;
    double scrollWorstInMs = 0, scrollWorstMs = 0, backToMapMs = 0;
    int scrollBroughtIn = 0, scrollMostShown = 0;
};
Figures gFigures;

struct Month {
    testsupport::TempDir dir{"kids-bench-map"};
    ManualClock clock{1'630'893'600'000'000};
    MainLayer* month = nullptr;
    SoftwareRenderer renderer;

    Month() {
        benchsupport::startOnDemoContent(clock, dir.path());
        TextureCache::getInstance()->setHalfSizeCopiesAhead(true);  // drawn as a window draws
        Director* director = Director::getInstance();
        Global* global = Global::getInstance();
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

// One frame as a window runs it: the update, then the picture drawn by the window's renderer;
// the milliseconds both took.
double windowFrameMs(Month& m, SoftwareRenderer& window) {
    double start = realSeconds();
    m.clock.advance(kFrame);
    Director::getInstance()->drawFrame(kFrame);
    window.renderScene(Director::getInstance()->getRunningScene());
    return (realSeconds() - start) * 1000.0;
}

int shownBackgrounds(StageLayer* map) {
    int shown = 0;
    for (int k = 0; k < 4; ++k) shown += map->isWeekBackgroundShown(k) ? 1 : 0;
    return shown;
}

void sleepUntil(double due) {
    double now = realSeconds();
    if (due > now) std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
}

constexpr double kFrameGoalMs = 16.0;

// From week 1 to week 4 and back at two pages a second.
void BM_ScrollAcrossTheWeeks(benchmark::State& state) {
    Month& m = world();
    if (m.month->getCurGameLayer()) m.month->specialHomeCallBcak(0, false, 0);
    StageLayer* map = m.month->getStageLayer();
    SoftwareRenderer window;
    Node* pages = map->getPageContainer();
    const float left = Director::getInstance()->getWinSize().width - 4 * 1136.f;
    const float perFrame = 2 * 1136.f * kFrame;
    double worstIn = 0, worst = 0;
    int broughtIn = 0, mostShown = 0;
    for (auto _ : state) {
        pages->setPositionX(0.f);
        for (int i = 0; i < 30; ++i) windowFrameMs(m, window);  // settled on week 1
        std::vector<float> path;
        for (float x = 0.f; x > left; x -= perFrame) path.push_back(x);
        for (float x = left; x < 0.f; x += perFrame) path.push_back(x);
        double due = realSeconds();
        for (float x : path) {
            due += kFrame;
            pages->setPositionX(x);
            int before = shownBackgrounds(map);
            double ms = windowFrameMs(m, window);
            int after = shownBackgrounds(map);
            worst = std::max(worst, ms);
            if (after > before) {
                ++broughtIn;
                worstIn = std::max(worstIn, ms);
            }
            mostShown = std::max(mostShown, after);
            sleepUntil(due);
        }
    }
    gFigures.scrollWorstInMs = worstIn;
    gFigures.scrollWorstMs = worst;
    gFigures.scrollBroughtIn = broughtIn;
    gFigures.scrollMostShown = mostShown;
}
BENCHMARK(BM_ScrollAcrossTheWeeks)->Iterations(3)->Unit(benchmark::kMillisecond);

// A round of week 1's arithmetic stage, then the way back to the map: the frame that does it.
void BM_BackToTheMapAfterARound(benchmark::State& state) {
    Month& m = world();
    SoftwareRenderer window;
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!m.month->getCurGameLayer()) m.startArithmeticRound();
        state.ResumeTiming();
        double start = realSeconds();
        m.month->specialHomeCallBcak(0, false, 0);
        double ms = (realSeconds() - start) * 1000.0 + windowFrameMs(m, window);
        worst = std::max(worst, ms);
    }
    gFigures.backToMapMs = worst;
}
BENCHMARK(BM_BackToTheMapAfterARound)->Iterations(3)->Unit(benchmark::kMillisecond);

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
    if (gFigures.scrollBroughtIn > 0)
        std::printf("September map scrolled across its weeks and back at two pages a second (update and render "
                    "with the window's renderer): %d frames brought a week background in, the heaviest %.1f ms "
                    "(goal < %.0f ms)%s; the heaviest frame of the scroll %.1f ms; at most %d of the 4 backgrounds "
                    "held at once\n",
                    gFigures.scrollBroughtIn, gFigures.scrollWorstInMs, kFrameGoalMs,
                    gFigures.scrollWorstInMs < kFrameGoalMs ? "" : "  MISSED", gFigures.scrollWorstMs,
                    gFigures.scrollMostShown);
    if (gFigures.backToMapMs > 0)
        std::printf("the frame back to the map after a round (its week in view decoded then): %.1f ms\n",
                    gFigures.backToMapMs);
    benchmark::Shutdown();
    return 0;
}
