// Every scene of the demo road, built on the demo content in a headless 1136 x 768 director with
// the demo user signed in to an in-process dev back end: the logo, the login screen, the home
// screen with its planets, gifts and promotion window, the September map with its tutorial, each
// built game a few seconds into its round (started from the map's stages), the results screen
// of a won round, the planet screen with the October package offer, and the parents' area.
// A quick pass (BM_RoadScenes) times each scene's frame update and render (on one thread, and
// with the window's renderer: the mean frame and the heaviest) and prints the memory each scene
// holds and its peak; the heaviest (update + render) is then opened afresh and timed properly
// (BM_HeaviestRoadScene*, which run the quick pass first when it has not run).
// Goals: update < 0.5 ms for the heaviest scene; every scene's heaviest frame with the window's
// renderer < 8 ms.
// Not run by ctest; run build/bench/bench_road_scenes by hand (with --benchmark_repetitions=N the
// summary takes the median of the repetitions). With ROAD_SHOTS=<folder> set,
// each scene is also saved there as a half-size PNG, as the quick pass sees it; with
// ROAD_SCENE=<name of the table> that scene is timed properly instead of the heaviest; with
// ROAD_TEXTURES set, the large pictures each scene holds are listed.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "DemoContent.h"
#include "MainLayer.h"
#include "SummaryReporter.h"
#include "UILayer/BPDownloadLayer.h"
#include "UILayer/LodingLayer.h"
#include "UILayer/LoginLayer.h"
#include "UILayer/LogoLayer.h"
#include "UILayer/ParentLayer.h"
#include "UILayer/StageLayer.h"
#include "UILayer/StageUINode.h"
#include "Utilities/Global.h"
#include "Utilities/ServiceHosts.h"
#include "Utilities/UserInfoDoc.h"
#include "devserver/DevServer.h"
#include "engine/Capture.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Scene.h"
#include "engine/SoftwareRenderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TouchInput.h"
#include "support/DevServerFixture.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;
constexpr double kUpdateGoalMs = 0.5, kRenderGoalMs = 8.0;
// Frames the quick pass times per scene; the heaviest scene's update runs this many frames.
constexpr int kQuickUpdates = 120, kQuickRenders = 10, kQuickWindowRenders = 60, kUpdateFrames = 600;
constexpr int kBuiltGames[] = {1, 2, 18, 21, 24, 25, 26, 28, 31, 32};

double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The first node of that name that is shown (it and every ancestor visible), depth first.
Node* shownNode(Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* hit = shownNode(child, name)) return hit;
    return nullptr;
}

struct Road {
    testsupport::TempDir dir{"kids-bench-road"};
    ManualClock clock{1'630'893'600'000'000};
    std::unique_ptr<testsupport::DevServerFixture> server;
    SoftwareRenderer renderer;

    Road() {
        benchsupport::startOnDemoContent(clock, dir.path());
        TextureCache::getInstance()->setHalfSizeCopiesAhead(true);  // drawn as a window draws
        renderer.setThreadCount(0);
        server = std::make_unique<testsupport::DevServerFixture>();
        if (!server->ok()) {
            std::fprintf(stderr, "the dev back end did not start\n");
            std::exit(1);
        }
        std::string host = "127.0.0.1:" + std::to_string((*server)->apiPort());
        serviceHosts().account = host;
        serviceHosts().content = host;
        serviceHosts().log = host;
        // Signed in as the login screen leaves it.
        devserver::Account demo = devserver::demoAccount();
        devserver::Tokens tokens = (*server)->issueTokens(demo.userId);
        Global::saveString(tokens.refreshToken, "refresh_token");
        Global::saveString(demo.userId, "userid");
        Global* global = Global::getInstance();
        global->setAccessToken(tokens.accessToken);
        std::string none;
        global->initUserData(none);
        global->lastRequestSucceeded = true;
        global->setCurMonthStr("September");
    }

    /// The home screen as a child first sees it on the day: the dev back end's demo gifts
    /// (fifteen minutes and a pet item) waiting, the promotion window not shown yet.
    void freshHomeDay() {
        (*server)->addGift(devserver::demoAccount().userId, "1");
        (*server)->addGift(devserver::demoAccount().userId, "2");
        Global::saveInt(0, "everyDayOpen1");
    }

    /// The home screen's tutorial marked finished (as once the child has played it) or not.
    void setHomeTutorialDone(bool done) {
        SLInfoForJsonManager* documents = Global::getInstance()->getUserDataManager();
        rapidjson::Document& record = *documents->getUserInfoDoc();
        rapidjson::Value& steps = userdoc::objectMember(record, "dataNewbie", record.GetAllocator());
        for (const char* step : {"newbieState_1", "newbieState_2"})
            userdoc::setText(steps, step, done ? "1" : "0", record.GetAllocator());
        documents->saveDataForJson();
    }

    /// Shows the scene `make` builds and runs it for that long; false without a scene. It is
    /// built as the app's scene changes build theirs: once the running scene and the pictures
    /// only it held are gone.
    bool open(const std::function<Scene*()>& make, double seconds) {
        if (!show(make)) return false;
        step(seconds);
        return true;
    }

    bool show(const std::function<Scene*()>& make) {
        bool made = false;
        Director::getInstance()->replaceScene([&]() -> Scene* {
            Scene* scene = make();
            made = scene != nullptr;
            return scene;
        });
        step(kFrame);
        return made;
    }

    /// Runs frames for that much scene time; after each, the dev back end's replies are handed
    /// over (the clock standing still), as a fast network would.
    void step(double seconds) {
        HttpClient* http = HttpClient::getInstance();
        for (double t = 0; t < seconds; t += kFrame) {
            frame();
            if (http->pendingCount() > 0) http->settle(std::chrono::seconds(10));
        }
    }

    void frame() {
        clock.advance(kFrame);
        Director::getInstance()->drawFrame(kFrame);
    }

    /// Runs frames, a little real time apart, until the node is shown; false after 10 s.
    bool waitFor(const std::string& name) {
        double end = nowSeconds() + 10.0;
        while (!shownNode(running(), name)) {
            if (nowSeconds() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    bool tap(const std::string& name) {
        Node* node = shownNode(running(), name);
        if (!node) return false;
        const Size& size = node->getContentSize();
        Vec2 at = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
        InputRouter::getInstance()->touchesBegan({1}, {at});
        InputRouter::getInstance()->touchesEnded({1}, {at});
        return true;
    }

    Scene* running() const { return Director::getInstance()->getRunningScene(); }

    /// The September map, half a second in.
    MainLayer* openMap() {
        if (!show(MainLayer::createScene)) return nullptr;
        step(0.5);
        return Global::getInstance()->getMainLayer();
    }

    /// The map's first stage of the game, started as a tap on it does.
    bool startGame(int gameId) {
        MainLayer* month = openMap();
        if (!month) return false;
        for (StageUINode* node : month->getStageLayer()->getStageNodes())
            if (node->getGameId() == gameId) {
                Global::getInstance()->setCurStage(node);
                month->createGameForStageInfo(node);
                return month->getCurGameLayer() != nullptr;
            }
        return false;
    }
};

Road& road() {
    static Road* r = new Road();
    return *r;
}

struct RoadScene {
    std::string name;
    /// Opens the scene and runs it to the moment measured; false when it cannot be built.
    std::function<bool(Road&)> open;
    double updateMs = 0, renderMs = 0;
    // With the window's renderer: the mean frame and the heaviest.
    double windowMs = 0, windowWorstMs = 0;
    // Memory once the scene is timed and the pictures it does not hold are dropped (MiB):
    // resident, the texture cache's pictures, the heap in use, and the heap free but kept by
    // the allocator.
    double residentMiB = 0, texturesMiB = 0, heapMiB = 0, heapFreeMiB = 0;
    // The largest resident size from the scene's opening to the end of its timing.
    double peakMiB = 0;
    bool built = false;
};

std::vector<RoadScene> roadScenes() {
    std::vector<RoadScene> scenes;
    scenes.push_back({"logo", [](Road& r) { return r.open(LogoLayer::createScene, 1.0); }});
    scenes.push_back({"login screen", [](Road& r) { return r.open(LoginLayer::createScene, 1.0); }});
    scenes.push_back({"home (planets, gifts, promotion)", [](Road& r) {
                          r.freshHomeDay();
                          r.setHomeTutorialDone(false);
                          if (!r.open(LodingLayer::createScene, 0.0) || !r.waitFor(LodingLayer::kCoverArmed))
                              return false;  // no gift boxes
                          r.step(6.0);  // the promotion window comes 5 s after the build
                          return true;
                      }});
    scenes.push_back({"September map (tutorial)", [](Road& r) { return r.openMap() != nullptr; }});
    for (int id : kBuiltGames)
        scenes.push_back({"game " + std::to_string(id) + " mid-round", [id](Road& r) {
                              if (!r.startGame(id)) return false;
                              r.step(6.0);
                              return true;
                          }});
    scenes.push_back({"results (won round)", [](Road& r) {
                          if (!r.startGame(21)) return false;
                          r.step(3.0);
                          MainLayer::StageMap extra;
                          Global::getInstance()->getMainLayer()->showSettleAccountsLayer(100, extra);
                          r.step(3.0);
                          return true;
                      }});
    scenes.push_back({"planet screen (October offer)", [](Road& r) {
                          r.setHomeTutorialDone(true);
                          if (!r.open(LodingLayer::createScene, 0.0) || !r.waitFor("201710")) return false;
                          r.step(1.0);
                          // The promotion window and the advertisement closed, as a child does.
                          for (const char* close : {"keloClose", "adsClose"})
                              if (r.tap(close)) r.step(0.5);
                          if (!r.tap("201710") || !r.waitFor(BPDownloadLayer::kHurryButtonName)) return false;
                          r.step(1.0);
                          return true;
                      }});
    scenes.push_back({"parents' area", [](Road& r) { return r.open(ParentLayer::createScene, 1.0); }});
    return scenes;
}

double meanUpdateMs(Road& r, int frames) {
    double start = nowSeconds();
    for (int i = 0; i < frames; ++i) r.frame();
    return (nowSeconds() - start) * 1000.0 / frames;
}

// Each render follows an untimed frame update, so moving pictures are drawn where they go.
// The mean and the heaviest frame, in milliseconds.
std::pair<double, double> renderMs(Road& r, SoftwareRenderer& renderer, int frames) {
    double total = 0, worst = 0;
    for (int i = 0; i < frames; ++i) {
        r.frame();
        double start = nowSeconds();
        renderer.renderScene(r.running());
        double took = nowSeconds() - start;
        total += took;
        worst = std::max(worst, took);
    }
    return {total * 1000.0 / frames, worst * 1000.0};
}

// A size line of /proc/self/status ("VmRSS:", "VmHWM:") in MiB.
double statusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::strtod(line.c_str() + field.size(), nullptr) / 1024.0;
    return 0;
}

double residentMiB() {
    return statusMiB("VmRSS:");
}

// After the cached pictures no scene holds are dropped: what this scene holds.
void measureMemory(RoadScene& scene) {
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    TextureCache* textures = TextureCache::getInstance();
    textures->removeUnusedTextures();
    double bytes = 0;
    // With ROAD_TEXTURES set, the pictures of 1 MiB and more each scene holds are listed.
    const bool list = std::getenv("ROAD_TEXTURES") != nullptr;
    if (list) std::printf("%s holds:\n", scene.name.c_str());
    for (const std::string& key : textures->getKeys())
        if (Texture2D* texture = textures->getTextureForKey(key)) {
            double size = 4.0 * texture->getPixelsWide() * texture->getPixelsHigh();
            bytes += size;
            if (list && size >= 1048576.0) std::printf("  %6.1f MiB %s\n", size / 1048576.0, key.c_str());
        }
    struct mallinfo2 heap = mallinfo2();
    scene.residentMiB = residentMiB();
    scene.texturesMiB = bytes / 1048576.0;
    scene.heapMiB = static_cast<double>(heap.uordblks + heap.hblkhd) / 1048576.0;
    scene.heapFreeMiB = static_cast<double>(heap.fordblks) / 1048576.0;
}

// The renderer as the window makes it: the picture split in bands over its worker threads.
SoftwareRenderer& windowRenderer() {
    static SoftwareRenderer renderer;
    return renderer;
}

std::vector<RoadScene> gScenes;
RoadScene* gHeaviest = nullptr;
// The scene timed properly: the heaviest unless another is chosen.
RoadScene* gTimed = nullptr;
double gUpdateMs = 0, gRenderMs = 0;

// "game 21 mid-round" -> "game_21_mid-round".
std::string fileName(const std::string& name) {
    std::string out;
    for (char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') out += c;
        else if (c == ' ') out += '_';
    return out + ".png";
}

constexpr double kPeakGoalMiB = 150.0;
// The largest resident size over the quick pass (every scene in turn).
double gPeakMiB = 0;

void quickPass() {
    Road& r = road();
    const char* shots = std::getenv("ROAD_SHOTS");
    gScenes = roadScenes();
    for (RoadScene& scene : gScenes) {
        gPeakMiB = std::max(gPeakMiB, statusMiB("VmHWM:"));
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
        scene.built = scene.open(r);
        if (!scene.built) continue;
        if (shots) utils::saveNodeToPNG(r.running(), 0.5f, std::string(shots) + "/" + fileName(scene.name));
        r.renderer.renderScene(r.running());  // pictures loaded before timing
        scene.updateMs = meanUpdateMs(r, kQuickUpdates);
        scene.renderMs = renderMs(r, r.renderer, kQuickRenders).first;
        windowRenderer().renderScene(r.running());
        std::tie(scene.windowMs, scene.windowWorstMs) = renderMs(r, windowRenderer(), kQuickWindowRenders);
        measureMemory(scene);
        scene.peakMiB = statusMiB("VmHWM:");
        if (!gHeaviest || scene.updateMs + scene.renderMs > gHeaviest->updateMs + gHeaviest->renderMs)
            gHeaviest = &scene;
    }
    gPeakMiB = std::max(gPeakMiB, statusMiB("VmHWM:"));
}

// Both run on the timed scene (the heaviest unless chosen), opened once afresh before them.
void BM_HeaviestRoadSceneUpdate(benchmark::State& state) {
    Road& r = road();
    for (auto _ : state) r.frame();
    state.SetLabel(gTimed->name);
}

void BM_HeaviestRoadSceneRender(benchmark::State& state) {
    Road& r = road();
    for (auto _ : state) {
        state.PauseTiming();
        r.frame();
        state.ResumeTiming();
        r.renderer.renderScene(r.running());
    }
    state.SetLabel(gTimed->name);
}

int gWindowThreads = 0;

// The same frames through a renderer as the window makes it: the picture split in bands over
// its worker threads.
void BM_HeaviestRoadSceneRenderWindowRenderer(benchmark::State& state) {
    Road& r = road();
    windowRenderer().renderScene(r.running());
    for (auto _ : state) {
        state.PauseTiming();
        r.frame();
        state.ResumeTiming();
        windowRenderer().renderScene(r.running());
    }
    gWindowThreads = windowRenderer().getThreadCount();
    state.counters["threads"] = gWindowThreads;
    state.SetLabel(gTimed->name);
}

void printTable() {
    std::printf(
        "\nroad scenes, quick pass (ms per frame; render on one thread, then with the window's renderer "
        "over %d frames, mean and heaviest; goal: heaviest < %.0f):\n%-36s %9s %9s %9s %9s\n",
        kQuickWindowRenders, kRenderGoalMs, "scene", "update", "render", "window", "heaviest");
    int missed = 0;
    for (const RoadScene& scene : gScenes) {
        if (scene.built) {
            bool over = scene.windowWorstMs >= kRenderGoalMs;
            missed += over;
            std::printf("%-36s %9.4f %9.3f %9.3f %9.3f%s\n", scene.name.c_str(), scene.updateMs,
                        scene.renderMs, scene.windowMs, scene.windowWorstMs, over ? "  MISSED" : "");
        } else {
            std::printf("%-36s   not built\n", scene.name.c_str());
        }
    }
    std::printf("every built scene's heaviest frame with the window's renderer under %.0f ms: %s\n",
                kRenderGoalMs, missed ? "MISSED" : "met");
    std::printf(
        "\nmemory after each scene in turn, the pictures no scene holds dropped, and the peak from its "
        "opening on (MiB):\n%-36s %9s %9s %9s %9s %9s\n",
        "scene", "resident", "textures", "heap", "heap free", "peak");
    for (const RoadScene& scene : gScenes)
        if (scene.built)
            std::printf("%-36s %9.1f %9.1f %9.1f %9.1f %9.1f\n", scene.name.c_str(), scene.residentMiB,
                        scene.texturesMiB, scene.heapMiB, scene.heapFreeMiB, scene.peakMiB);
    std::printf("peak resident over the whole road: %.1f MiB (goal < %.0f)%s\n", gPeakMiB, kPeakGoalMiB,
                gPeakMiB < kPeakGoalMiB ? "" : "  MISSED");
}


bool gQuickPassDone = false;
void ensureQuickPass() {
    if (gQuickPassDone) return;
    gQuickPassDone = true;
    quickPass();
}

// The scene timed properly, opened afresh once: the heaviest, or ROAD_SCENE's.
bool ensureTimedScene() {
    if (gTimed) return true;
    ensureQuickPass();
    if (!gHeaviest) return false;
    const char* chosen = std::getenv("ROAD_SCENE");
    for (RoadScene& scene : gScenes)
        if (chosen && scene.built && scene.name == chosen) gTimed = &scene;
    if (!gTimed) gTimed = gHeaviest;
    if (!gTimed->open(road())) {
        std::printf("the scene %s could not be opened again\n", gTimed->name.c_str());
        std::exit(1);
    }
    road().renderer.renderScene(road().running());
    return true;
}

// The quick pass over every scene with its two tables, a benchmark of its own (run once).
void BM_RoadScenes(benchmark::State& state) {
    for (auto _ : state) {
        ensureQuickPass();
        printTable();
    }
}

template <void (*Timed)(benchmark::State&)>
void onTheTimedScene(benchmark::State& state) {
    if (!ensureTimedScene()) {
        state.SkipWithError("no scene of the road could be built");
        return;
    }
    Timed(state);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("BM_RoadScenes", BM_RoadScenes)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("BM_HeaviestRoadSceneUpdate", onTheTimedScene<BM_HeaviestRoadSceneUpdate>)
        ->Iterations(kUpdateFrames)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_HeaviestRoadSceneRender", onTheTimedScene<BM_HeaviestRoadSceneRender>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_HeaviestRoadSceneRenderWindowRenderer",
                                 onTheTimedScene<BM_HeaviestRoadSceneRenderWindowRenderer>)
        ->Unit(benchmark::kMillisecond);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    gUpdateMs =
        reporter.time("BM_HeaviestRoadSceneUpdate/iterations:" + std::to_string(kUpdateFrames)) / 1000.0;
    gRenderMs = reporter.time("BM_HeaviestRoadSceneRender");
    double windowRenderMs = reporter.time("BM_HeaviestRoadSceneRenderWindowRenderer");
    std::fflush(stdout);
    if (gTimed)
        std::printf("\n%s of the road: %s update %.4f ms (goal < %.1f)%s render %.3f ms with the window's renderer "
                    "(%d worker threads; goal < %.0f)%s, %.3f ms on one thread\n",
                    gTimed == gHeaviest ? "heaviest scene" : "chosen scene", gTimed->name.c_str(), gUpdateMs,
                    kUpdateGoalMs, gUpdateMs < kUpdateGoalMs ? "" : " MISSED", windowRenderMs, gWindowThreads,
                    kRenderGoalMs, windowRenderMs < kRenderGoalMs ? "" : " MISSED", gRenderMs);
    benchmark::Shutdown();
    if (gQuickPassDone) HttpClient::getInstance()->settle(std::chrono::seconds(5));
    return 0;
}
