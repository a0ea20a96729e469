// One frame of a physics game: `range(0)` balls on nodes inside a walled screen under gravity,
// stepped the way the physics games step their world: three steps of 1/180 s from the game's
// per-frame update, with the node sync before and after every step. Time per iteration is
// one headless frame in milliseconds. The second variant also reports every contact to a
// world listener (contact-test masks on every ball), as the tilt maze does.
#include <benchmark/benchmark.h>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerPhysicsContact.h"
#include "engine/Node.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsContact.h"
#include "engine/PhysicsWorld.h"
#include "engine/Scene.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

void runPhysicsFrames(benchmark::State& state, bool reportContacts) {
    const int balls = static_cast<int>(state.range(0));
    ManualClock clock(1'630'893'600'000'000);
    clock::setSource(&clock);
    Director* director = Director::getInstance();
    director->setFrameSize(Size(1136, 768));
    director->setDesignResolutionSize(1136, 768, ResolutionPolicy::FIXED_HEIGHT);
    Scene* scene = Scene::createWithPhysics();
    director->runWithScene(scene);
    PhysicsWorld* world = scene->getPhysicsWorld();
    world->setGravity(Vec2(0, -400));
    world->setAutoStep(false);

    Node* game = Node::create();
    scene->addChild(game);
    game->schedule(
        [world](float) {
            for (int i = 0; i < 3; ++i) world->step(1.f / 180.f);
        },
        "physics");

    Node* frame = Node::create();
    frame->setPosition(568, 384);
    frame->setPhysicsBody(
        PhysicsBody::createEdgeBox(Size(1136, 768), PhysicsMaterial(PHYSICS_INFINITY, 0.7f, 0.5f), 4));
    game->addChild(frame);

    int contacts = 0;
    if (reportContacts) {
        auto* listener = EventListenerPhysicsContact::create();
        listener->onContactBegin = [&contacts](PhysicsContact&) {
            ++contacts;
            return true;
        };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, game);
    }

    const int columns = 50;
    for (int i = 0; i < balls; ++i) {
        Node* node = Node::create();
        node->setPosition(static_cast<float>(20 + (i % columns) * 22),
                          static_cast<float>(30 + (i / columns) * 22));
        PhysicsBody* body = PhysicsBody::createCircle(8, PhysicsMaterial(3, 0.7f, 0.5f));
        body->setVelocity(
            Vec2(static_cast<float>((i * 37) % 200 - 100), static_cast<float>((i * 53) % 200 - 100)));
        body->setVelocityLimit(500);
        if (reportContacts) body->setContactTestBitmask(0xFFFF);
        node->setPhysicsBody(body);
        game->addChild(node);
    }

    for (auto _ : state) {
        clock.advance(kFrame);
        director->drawFrame(kFrame);
    }
    state.counters["contacts"] = static_cast<double>(contacts);
    state.counters["steps"] = static_cast<double>(world->getStepCount());
    Director::destroyInstance();
    AutoreleasePool::instance().clear();
    clock::setSource(nullptr);
}

void BM_PhysicsFrame(benchmark::State& state) {
    runPhysicsFrames(state, false);
}
BENCHMARK(BM_PhysicsFrame)->Arg(250)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_PhysicsFrameReportingContacts(benchmark::State& state) {
    runPhysicsFrames(state, true);
}
BENCHMARK(BM_PhysicsFrameReportingContacts)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
