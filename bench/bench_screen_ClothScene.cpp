// The dressing room's heaviest frame: both shelves built (126 cells), an item dragged over the
// puppet. Not run by ctest; run build/bench/bench_screen_ClothScene by hand.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

#include "DemoContent.h"
#include "SummaryReporter.h"
#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/TouchInput.h"
#include "engine/ui/Button.h"
#include "pet/ClothScene.h"
#include "pet/PetRecord.h"
#include "support/TestFiles.h"

namespace {
constexpr float kFrame = 1.f / 60.f;
testsupport::TempDir dir{"kids-bench-cloth"};
engine::ManualClock benchClock{1'630'893'600'000'000};

// The clock moves before the frame is drawn, and by the same step the director is given, so scene
// time depends on the number of calls and not on how long a frame really takes.
void frame() {
    benchClock.advance(kFrame);
    engine::Director::getInstance()->drawFrame(kFrame);
}
engine::Scene* running() { return engine::Director::getInstance()->getRunningScene(); }
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchsupport::startOnDemoContent(benchClock, dir.path());
    rapidjson::Document* doc = Global::getInstance()->getUserDataManager()->getUserInfoDoc();
    // Parse replaces the document's whole content, so it has to come before the pet record is
    // completed and the scene is built.
    doc->Parse(R"({"dataPet":{"pet1State":"1","pet2State":"1","bodyIdx":"1"}})");
    pet::ensurePetRecord(*doc);
    engine::Director::getInstance()->runWithScene(ClothScene::createScene());
    // Half a second of scene time (30 / 60) passes before the room is looked up.
    for (int i = 0; i < 30; ++i) frame();
    ClothScene* room = nullptr;
    // The break matters: a failed cast sets room back to null, so a later child would wipe out the
    // match. With no match, room ends null and the check below stops the run.
    for (engine::Node* child : running()->getChildren())
        if ((room = dynamic_cast<ClothScene*>(child))) break;
    if (!room || !room->getHatShelf()) {
        std::printf("the dressing room could not be opened\n");
        return 1;
    }
    engine::Node* cell = room->getCell(false, 1);
    const engine::Size& size = cell->getContentSize();
    engine::Vec2 from = cell->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::Vec2 over = room->getPetButton()->convertToWorldSpace(engine::Vec2::ZERO);
    // This touch is never ended, so the drag is still in progress while the benchmarks run.
    engine::InputRouter::getInstance()->touchesBegan({1}, {from});
    frame();
    engine::InputRouter::getInstance()->touchesMoved({1}, {over});
    for (int i = 0; i < 15; ++i) frame();

    // Static, so the benchmark functions can use them when they run later; the update lambda names
    // updateMs without capturing it.
    static engine::SoftwareRenderer oneThread, window;
    oneThread.setThreadCount(0);
    static double updateMs = 0;
    benchmark::RegisterBenchmark("BM_ClothFrameUpdate",
                                 [](benchmark::State& state) {
                                     double total = 0;
                                     for (auto _ : state) {
                                         auto start = std::chrono::steady_clock::now();
                                         frame();
                                         total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                                     }
                                     // Mean per frame: 0.12 s over 600 frames gives 0.2 ms. With
                                     // repetitions, the last one's mean stays.
                                     updateMs = total * 1000.0 / static_cast<double>(state.iterations());
                                 })
        ->Iterations(600)
        ->Unit(benchmark::kMicrosecond);
    // The renderer pointer is captured by value because the loop variable is gone by the time the
    // benchmarks run.
    for (auto [label, renderer] : {std::pair{"BM_ClothFrameRender", &oneThread}, std::pair{"BM_ClothFrameRenderWindowRenderer", &window}})
        benchmark::RegisterBenchmark(label,
                                     [renderer](benchmark::State& state) {
                                         // No frame is advanced here, so repeated renders draw an
                                         // unchanged scene.
                                         for (auto _ : state) renderer->renderScene(running());
                                     })
            ->Unit(benchmark::kMillisecond);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The render times are looked up by their registered names, so both must be changed together.
    std::printf("\ndressing room, heaviest frame: update %.4f ms (goal < 0.5), render %.3f ms with the window's renderer "
                "(%d worker threads; goal < 8), %.3f ms on one thread\n",
                updateMs, reporter.time("BM_ClothFrameRenderWindowRenderer"), window.getThreadCount(),
                reporter.time("BM_ClothFrameRender"));
    benchmark::Shutdown();
    return 0;
}
