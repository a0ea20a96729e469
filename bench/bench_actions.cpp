// Cost of the action tick: `range(0)` nodes, each running a looping sequence of an eased move,
// a scale, a fade and a call step, stepped one 1/60 s frame per iteration. And the cost of
// building and running one such sequence (the pattern every screen repeats per tap).
#include <benchmark/benchmark.h>

#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

ActionInterval* typicalSequence(int* counter) {
    return Sequence::create(EaseOut::create(MoveBy::create(0.3f, Vec2(40, 0)), 3.f),
                            ScaleTo::create(0.2f, 1.2f), FadeTo::create(0.1f, 200),
                            CallFunc::create([counter] { ++*counter; }), MoveBy::create(0.3f, Vec2(-40, 0)),
                            nullptr);
}

void BM_ActionTick(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->drawFrame(1.f / 60.f);
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(RepeatForever::create(typicalSequence(&calls)));
    }
    for (auto _ : state) director->drawFrame(1.f / 60.f);
    benchmark::DoNotOptimize(calls);
    Director::destroyInstance();
    AutoreleasePool::instance().clear();
}
BENCHMARK(BM_ActionTick)->Arg(100)->Arg(1000)->Arg(5000);

void BM_RunSequence(benchmark::State& state) {
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    director->drawFrame(1.f / 60.f);
    Node* node = Node::create();
    scene->addChild(node);
    int calls = 0;
    for (auto _ : state) {
        node->runAction(typicalSequence(&calls));
        node->stopAllActions();
        AutoreleasePool::instance().clear();
    }
    Director::destroyInstance();
    AutoreleasePool::instance().clear();
}
BENCHMARK(BM_RunSequence);

}  // namespace

BENCHMARK_MAIN();
