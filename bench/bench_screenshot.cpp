// The wrong-answer screenshot of a round: a 1136 x 768 game scene (a full-screen background, 60
// sprites, a line of text) captured at scale 0.4 and saved as a 454 x 307 RGB PNG in the writable
// directory, as the app does it; and its two halves (capture, encoding) alone.
// Goal: the whole screenshot under 8 ms. Not run by ctest; run build/bench/bench_screenshot.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "SummaryReporter.h"
#include "Utilities/Global.h"
#include "engine/Capture.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The 0.4 capture of this size gives the 454 x 307 picture: 1136 * 0.4 = 454.4 and 768 * 0.4 =
// 307.2, fractions dropped.
constexpr int kWidth = 1136, kHeight = 768;
constexpr double kGoalMs = 8.0;

// A picture with soft gradients and some grain, as painted game backgrounds are.
Texture2D* makePicture(const char* key, int width, int height, int seed) {
    std::vector<uint8_t> rgba(std::size_t(width) * height * 4);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &rgba[(std::size_t(y) * width + x) * 4];
            // Squares of 16 pixels alternate between 0 and 1, so the check shifts a channel by a
            // single level.
            const int grain = (x / 16 + y / 16) % 2;  // a faint check pattern
            // Integer arithmetic takes red from 90 at the left edge to 209 at x = 1135, before the
            // grain.
            p[0] = uint8_t(std::clamp(90 + 120 * x / width + grain, 0, 255));
            p[1] = uint8_t(std::clamp(160 + int(60 * std::sin(y * 0.02)) + grain, 0, 255));
            p[2] = uint8_t(std::clamp(200 - 100 * y / height + grain, 0, 255));
            const float dx = (x - width / 2.f) / (width / 2.f), dy = (y - height / 2.f) / (height / 2.f);
            // Seed 0 makes an opaque picture. Another seed keeps only the inscribed ellipse: a
            // corner has dx = dy = -1, sum 2, so alpha 0, while the centre has sum 0, so alpha
            // 255. The sprites therefore have transparent corners to blend.
            p[3] = seed == 0 ? 255 : uint8_t(dx * dx + dy * dy < 1.f ? 255 : 0);
        }
    Image image;
    image.initWithRGBAData(rgba.data(), width, height);
    return TextureCache::getInstance()->addImage(image, key);
}

// Shared by the benchmarks through round(), so the scene and the temporary directory are built
// once, outside the timed loops.
struct Round {
    Round() {
        std::string pattern = (fs::temp_directory_path() / "bench-screenshot-XXXXXX").string();
        // mkdtemp replaces the X's in place, which is why it gets the string's own writable
        // buffer; dir is taken from the pattern only afterwards.
        if (!::mkdtemp(pattern.data())) std::abort();
        dir = pattern + "/";
        setLogToStderr(false);
        FileUtils::getInstance()->setWritablePath(dir);
        Director* director = Director::getInstance();
        // Frame and design size are equal, so positions in design units are also pixels of the
        // 1136 x 768 scene.
        director->setFrameSize(Size(kWidth, kHeight));
        director->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FIXED_HEIGHT);
        scene = Scene::create();
        // The director never runs this scene, so the fixture holds a reference of its own to keep
        // it alive between benchmarks.
        scene->retain();
        Sprite* background = Sprite::createWithTexture(makePicture("bench-bg", kWidth, kHeight, 0));
        background->setPosition(kWidth / 2.f, kHeight / 2.f);
        scene->addChild(background);
        Texture2D* piece = makePicture("bench-piece", 96, 96, 1);
        // A fixed seed repeats the same layout on every run, which keeps timings comparable.
        std::mt19937 random(7);
        for (int i = 0; i < 60; ++i) {
            Sprite* sprite = Sprite::createWithTexture(piece);
            sprite->setPosition(float(random() % kWidth), float(random() % kHeight));
            sprite->setRotation(float(random() % 360));
            // Scales run from 0.5 to 1.49: a draw of 99 gives 0.5 + 0.99.
            sprite->setScale(0.5f + float(random() % 100) / 100.f);
            scene->addChild(sprite);
        }
        // Without a label the scene is still usable, but it then lacks its text and the capture
        // does less work.
        if (Label* title = Label::createWithSystemFont("数一数，有几个苹果？", "", 40)) {
            title->setPosition(kWidth / 2.f, kHeight - 60.f);
            scene->addChild(title);
        }
        // Called by hand because no director puts the scene on stage.
        scene->onEnter();
    }
    ~Round() {
        std::error_code ec;
        // The error_code overload reports failure instead of throwing, as an exception must not
        // leave a destructor.
        fs::remove_all(dir, ec);
    }
    std::string dir;
    Scene* scene = nullptr;
};

Round& round() {
    static Round r;
    return r;
}

void BM_WrongAnswerScreenshot(benchmark::State& state) {
    Round& r = round();
    // Every iteration saves under number 1, the same number the counters below read back.
    for (auto _ : state) Global::getInstance()->saveRoundScreenShot(r.scene, 1);
    std::unique_ptr<Image> saved(new Image);
    if (saved->initWithImageFile(Global::screenShotPath(1))) {
        state.counters["width"] = saved->getWidth();
        state.counters["height"] = saved->getHeight();
    }
    // This overload of file_size throws when the file does not exist, so a save that wrote nothing
    // does not pass unnoticed.
    state.counters["bytes"] = double(fs::file_size(Global::screenShotPath(1)));
}
BENCHMARK(BM_WrongAnswerScreenshot)->Unit(benchmark::kMillisecond);

void BM_CaptureAtFourTenths(benchmark::State& state) {
    Round& r = round();
    // The returned image is a temporary, so freeing it is part of each iteration's time.
    for (auto _ : state) benchmark::DoNotOptimize(utils::captureNode(r.scene, 0.4f));
}
BENCHMARK(BM_CaptureAtFourTenths)->Unit(benchmark::kMillisecond);

void BM_EncodeRgbPng(benchmark::State& state) {
    // Captured once before the loop, so that only the encoding is timed.
    std::unique_ptr<Image> image = utils::captureNode(round().scene, 0.4f);
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        Image::encodePNG(image->getData().data(), image->getWidth(), image->getHeight(), false, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_EncodeRgbPng)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The name must match the registered function. The goal line is skipped unless the reporter
    // has a positive time for it.
    if (const double ms = reporter.time("BM_WrongAnswerScreenshot"); ms > 0) {
        std::fflush(stdout);
        // The 454 x 307 here is fixed text, not the measured counters; it has to follow any change
        // of scene size or scale. A missed goal is only printed, and the exit code stays 0.
        std::printf("\nwrong-answer screenshot (454 x 307 RGB PNG): %.2f ms (goal < %.0f ms)%s\n", ms, kGoalMs,
                    ms < kGoalMs ? "" : "  MISSED");
    }
    benchmark::Shutdown();
    return 0;
}
