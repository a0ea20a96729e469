// Skeleton nodes as a counting game uses them: a round builds two groups of twelve figures from
// one skeleton file each, and every frame moves their clocks and draws them.
//
// BM_SkeletonNodeCreate makes a figure node through FileUtils (the parsed file is shared with the
// figures still alive); BM_SkeletonParse is the same files parsed from scratch, for comparison.
// BM_SkeletonFrame is one 1136 x 768 frame of 24 figures of 12 slots each: clocks and drawing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonAssets.h"
#include "engine/SoftwareRenderer.h"
#include "engine/TextureCache.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

constexpr int kSlots = 12;

// A figure: a chain of bones, one 30 x 40 region per slot, half of them stored rotated.
std::string figureJson() {
    std::string json =
        R"({"skeleton": {"spine": "3.8.99", "width": 200, "height": 300}, "bones": [{"name": "b0"})";
    for (int i = 1; i < kSlots; ++i) {
        json += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" + std::to_string(i - 1) +
                R"(", "length": 20, "x": 12, "rotation": 15})";
    }
    json += R"(], "slots": [)";
    for (int i = 0; i < kSlots; ++i) {
        json += (i ? ", " : "") + std::string(R"({"name": "s)") + std::to_string(i) + R"(", "bone": "b)" +
                std::to_string(i) + R"(", "attachment": "r)" + std::to_string(i) + R"("})";
    }
    json += R"(], "skins": {"default": {)";
    for (int i = 0; i < kSlots; ++i) {
        json += (i ? ", " : "") + std::string(R"("s)") + std::to_string(i) + R"(": {"r)" + std::to_string(i) +
                R"(": {"x": 10, "rotation": -90, "width": 30, "height": 40}})";
    }
    json += R"(}}, "animations": {)";
    const char* names[] = {"std1", "walk0", "click0", "happy2", "cry1"};
    for (int a = 0; a < 5; ++a) {
        json += (a ? ", " : "") + std::string("\"") + names[a] + R"(": {"bones": {)";
        for (int i = 0; i < kSlots; ++i) {
            json +=
                (i ? ", " : "") + std::string(R"("b)") + std::to_string(i) +
                R"(": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": 10}, {"time": 1.0, "angle": 0}]})";
        }
        json += "}}";
    }
    return json + "}}";
}

std::string figureAtlas() {
    std::string atlas =
        "\nfigure.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (int i = 0; i < kSlots; ++i) {
        atlas += "r" + std::to_string(i) + "\n  rotate: " + (i % 2 ? "true" : "false") +
                 "\n  xy: " + std::to_string(i % 6 * 42) + ", " + std::to_string(i / 6 * 42) +
                 "\n  size: 30, 40\n  orig: 30, 40\n  offset: 0, 0\n  index: -1\n";
    }
    return atlas;
}

// Files in a temporary folder on the search paths, a quiet log, a director of the design size.
class Fixture {
public:
    Fixture() : _clock(1'630'893'600'000'000) {
        setLogToStderr(false);
        clock::setSource(&_clock);
        FileUtils::getInstance()->setSearchPaths({_dir.path()});
        testsupport::writeFile(_dir.file("figure.json"), figureJson());
        testsupport::writeFile(_dir.file("figure.atlas.txt"), figureAtlas());
        testsupport::writePng(_dir.file("figure.png"), 256, 256, Color4B(200, 120, 40, 255));
        Director* director = Director::getInstance();
        director->setFrameSize(Size(1136, 768));
        director->setDesignResolutionSize(1136, 768, ResolutionPolicy::FIXED_HEIGHT);
    }
    ~Fixture() {
        Director::destroyInstance();
        AutoreleasePool::instance().clear();
        TextureCache::destroyInstance();
        FileUtils::destroyInstance();
        clock::setSource(nullptr);
        setLogToStderr(true);
    }
    std::string file(const std::string& name) const { return _dir.file(name); }

private:
    testsupport::TempDir _dir{"kids-bench-skeleton"};
    ManualClock _clock;
};

void BM_SkeletonNodeCreate(benchmark::State& state) {
    Fixture fixture;
    SkeletonAnimation* kept = SkeletonAnimation::createWithJsonFile("figure.json", "figure.atlas.txt");
    kept->retain();
    for (auto _ : state) {
        SkeletonAnimation* node = SkeletonAnimation::createWithJsonFile("figure.json", "figure.atlas.txt");
        benchmark::DoNotOptimize(node);
        AutoreleasePool::instance().clear();
    }
    kept->release();
}
BENCHMARK(BM_SkeletonNodeCreate);

void BM_SkeletonParse(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        auto assets = loadSkeletonAssets(fixture.file("figure.json"), fixture.file("figure.atlas.txt"));
        benchmark::DoNotOptimize(assets);
    }
}
BENCHMARK(BM_SkeletonParse);

void BM_SkeletonFrame(benchmark::State& state) {
    Fixture fixture;
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    auto renderer = std::make_shared<SoftwareRenderer>();
    director->setFrameRenderer(renderer);
    for (int i = 0; i < 24; ++i) {
        SkeletonAnimation* figure = SkeletonAnimation::createWithJsonFile("figure.json", "figure.atlas.txt");
        figure->setPosition(100 + (i % 12) * 80, i < 12 ? 250 : 550);
        figure->setScale(i < 12 ? 0.5f : -0.5f, 0.5f);
        figure->setAnimation(0, "walk0", true);
        figure->addAnimation(0, "std1", true, 3.f);
        scene->addChild(figure);
    }
    for (auto _ : state) director->drawFrame(1.f / 60.f);
    state.counters["figures"] = 24;
    director->setFrameRenderer(nullptr);
}
BENCHMARK(BM_SkeletonFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
