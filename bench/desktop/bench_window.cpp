// The window's share of a frame at the desktop's 960x640: taking the renderer's frame into the
// SDL texture, composing and presenting it (BM_WindowPresent, a new frame every time, with no
// scene drawing), and a whole window frame of a full-screen colour layer with 40 sprites
// (BM_WindowFrame: director frame, software rendering, upload, present). Needs an X display:
// a private Xvfb is started when Xvfb is installed, else $DISPLAY is used.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine_window/TestDisplay.h"
#include "engine/Clock.h"
#include "engine/DesktopWindow.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

std::unique_ptr<DesktopWindow> openWindow(benchmark::State& state, ManualClock& clock) {
    std::string why;
    if (testsupport::ensureTestDisplay(&why).empty()) {
        state.SkipWithError(("no X display: " + why).c_str());
        return nullptr;
    }
    clock::setSource(&clock);
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->setDesignResolutionSize(1136, 768, ResolutionPolicy::FIXED_HEIGHT);
    DesktopWindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    auto window = DesktopWindow::open(options);
    if (!window) {
        state.SkipWithError("the window did not open");
        return nullptr;
    }
    window->useManualClock(&clock);
    return window;
}

void closeWindow(std::unique_ptr<DesktopWindow>& window) {
    window.reset();
    Director::destroyInstance();
    clock::setSource(nullptr);
}

void BM_WindowPresent(benchmark::State& state) {
    ManualClock clock(1'630'893'600'000'000);
    auto window = openWindow(state, clock);
    if (!window) return;
    // Two frames in turn, so every upload is of pixels the texture does not hold yet.
    std::vector<uint32_t> frames[2] = {std::vector<uint32_t>(kWidth * kHeight, 0xFF2040C0),
                                       std::vector<uint32_t>(kWidth * kHeight, 0xFFC04020)};
    int turn = 0;
    window->setFrameSource([&] {
        FramePixels px;
        px.data = reinterpret_cast<const uint8_t*>(frames[turn ^= 1].data());
        px.width = kWidth;
        px.height = kHeight;
        px.stride = kWidth * 4;
        px.format = FramePixels::Format::ARGB32;
        return px;
    });
    for (auto _ : state) window->stepFrame();
    closeWindow(window);
}
BENCHMARK(BM_WindowPresent)->Unit(benchmark::kMicrosecond);

void BM_WindowFrame(benchmark::State& state) {
    ManualClock clock(1'630'893'600'000'000);
    auto window = openWindow(state, clock);
    if (!window) return;
    testsupport::TempDir dir("bench-window");
    const std::string png = dir.file("sprite.png");
    testsupport::writePng(png, 96, 64, Color4B(30, 160, 90, 255));
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(LayerColor::create(Color4B(200, 60, 40, 255)));
    for (int i = 0; i < 40; ++i) {
        Sprite* sprite = Sprite::create(png);
        if (!sprite) break;
        sprite->setPosition(static_cast<float>(60 + (i % 10) * 110), static_cast<float>(100 + (i / 10) * 160));
        sprite->setRotation(static_cast<float>(i * 9));
        scene->addChild(sprite);
    }
    for (auto _ : state) window->stepFrame();
    closeWindow(window);
}
BENCHMARK(BM_WindowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
