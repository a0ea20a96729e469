// One headless frame of a busy screen: 2,000 nodes (20 layers of 100), each running a looping
// move there and back, 200 one-by-one touch listeners that hit-test their node the way the
// screens do, and one touch began and ended per frame. Time per iteration is one frame; it
// should stay well under 0.5 ms.
#include <benchmark/benchmark.h>

#include "engine/Actions.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/TouchInput.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

void BM_Frame(benchmark::State& state) {
    const int layers = 20;
    // Integer division: 2000 / 20 gives 100 nodes a layer. An argument that is not a multiple of
    // 20 is rounded down, and one below 20 leaves the layers empty.
    const int perLayer = static_cast<int>(state.range(0)) / layers;
    const int listenerEvery = 10;

    ManualClock clock(1'630'893'600'000'000);
    // The engine is given the address of a local, so the source has to be set back to null before
    // this function returns.
    clock::setSource(&clock);
    Director* director = Director::getInstance();
    director->setFrameSize(Size(1136, 768));
    director->setDesignResolutionSize(1136, 768, ResolutionPolicy::FIXED_HEIGHT);
    Scene* scene = Scene::create();
    director->runWithScene(scene);

    int hits = 0;
    int index = 0;
    for (int l = 0; l < layers; ++l) {
        Layer* layer = Layer::create();
        scene->addChild(layer, l);
        for (int i = 0; i < perLayer; ++i, ++index) {
            Node* node = Node::create();
            node->setContentSize(Size(40, 40));
            // Spreads the nodes over the 1136 x 768 design area without random numbers, so each
            // run has the same layout: x stays within 20 to 1119 and y within 14 to 753.
            node->setAnchorPoint(Vec2(0.5f, 0.5f));
            node->setPosition(static_cast<float>((index * 37) % 1100 + 20),
                              static_cast<float>((index * 53) % 740 + 14));
            layer->addChild(node, i % 3);
            // The two moves cancel out, so a node is back where it began after one second, about
            // 60 frames, and does not drift however many iterations run.
            node->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, Vec2(20, 0)), MoveBy::create(0.5f, Vec2(-20, 0)), nullptr)));
            if (index % listenerEvery == 0) {
                auto* listener = EventListenerTouchOneByOne::create();
                // Holds a plain node pointer and a reference to the local `hits`, so no touch may
                // be sent once either is gone.
                listener->onTouchBegan = [node, &hits](Touch* touch, Event*) {
                    Vec2 p = node->convertTouchToNodeSpace(touch);
                    const Size& s = node->getContentSize();
                    if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
                    ++hits;
                    return true;
                };
                listener->onTouchEnded = [](Touch*, Event*) {};
                director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
            }
        }
    }
    // One frame is drawn before the loop, which keeps the first frame's work out of the timing.
    director->drawFrame(kFrame);

    InputRouter* input = InputRouter::getInstance();
    const Vec2 points[] = {{300, 200}, {620, 410}, {20, 14}, {1000, 700}};
    std::size_t frame = 0;
    for (auto _ : state) {
        const Vec2& p = points[frame++ % 4];
        input->touchesBegan({0}, {p});
        input->touchesEnded({0}, {p});
        // Moves the manual clock by the same step the director is given, so the two advance
        // together.
        clock.advance(kFrame);
        director->drawFrame(kFrame);
    }
    state.counters["nodes"] = static_cast<double>(index);
    // Rounds up because index 0 also gets a listener: (2000 + 9) / 10 = 200.
    state.counters["listeners"] = static_cast<double>((index + listenerEvery - 1) / listenerEvery);
    benchmark::DoNotOptimize(hits);

    InputRouter::destroyInstance();
    Director::destroyInstance();
    AutoreleasePool::instance().clear();
    clock::setSource(nullptr);
}
BENCHMARK(BM_Frame)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
