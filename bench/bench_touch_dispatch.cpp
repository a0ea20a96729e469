// Cost of one touch move through the dispatcher, which orders listeners by walking the running
// scene on every event: a scene of `range(0)` nodes, a listener on every tenth.
#include <benchmark/benchmark.h>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/TouchInput.h"

using namespace engine;

namespace {

void buildScene(int nodes) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* parent = scene;
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        parent->addChild(node, i % 7 - 3);
        if (i % 10 == 0) {
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [](Touch*, Event*) { return true; };
            listener->onTouchMoved = [](Touch*, Event*) {};
            Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        }
        if (i % 50 == 49) parent = node;  // some depth
    }
    AutoreleasePool::instance().clear();
}

void BM_TouchMove(benchmark::State& state) {
    buildScene(static_cast<int>(state.range(0)));
    InputRouter* input = InputRouter::getInstance();
    input->touchesBegan({1}, {{10, 10}});
    float x = 10;
    for (auto _ : state) {
        x += 1;
        input->touchesMoved({1}, {{x, 10}});
    }
    input->touchesEnded({1}, {{x, 10}});
    InputRouter::destroyInstance();
    Director::destroyInstance();
    AutoreleasePool::instance().clear();
}
BENCHMARK(BM_TouchMove)->Arg(100)->Arg(1000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
