/*
 * Drives the director frame by frame through a test fixture and checks what each frame did. Scene
 * switches are requested first and then carried out by step(), so most tests compare the state
 * before the step with the state after it. Recording scenes, hooks, timers and a renderer append
 * to one shared event list, and its exact order is the thing tested. The later tests leave the
 * frame loop and check how frame size, design size and policy give the visible area and the
 * conversion between view and world points.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "support/Harness.h"
#include "support/TestFiles.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

using Events = std::vector<std::string>;

// A scene that writes its life cycle into a shared list.
class RecordingScene : public Scene {
public:
    // The new scene's reference goes to the autorelease pool, so a raw pointer from here stays
    // valid past the next pool drain only if someone else, such as the director, holds the scene.
    // The list is borrowed and must outlive the scene, because exit and cleanup still write to it.
    static RecordingScene* create(const std::string& name, Events* events) {
        auto* scene = new RecordingScene();
        scene->init();
        scene->autorelease();
        scene->setName(name);
        scene->_events = events;
        return scene;
    }
    void onEnter() override {
        // The base class runs first, so an entry in the list means that step of the life cycle has
        // already been carried out. The two overrides below keep the same order.
        Scene::onEnter();
        _events->push_back(getName() + " enter");
    }
    void onExit() override {
        Scene::onExit();
        _events->push_back(getName() + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        _events->push_back(getName() + " cleanup");
    }

private:
    Events* _events = nullptr;
};

class DirectorTest : public EngineTest {
protected:
    // Asks for the instance on each call instead of keeping a pointer, which would dangle after a
    // test destroys the director.
    Director* director() { return Director::getInstance(); }
    Events events;
};

// --- Scene stack --------------------------------------------------------------------------------

TEST_F(DirectorTest, RunWithSceneEntersAtOnce) {
    RecordingScene* a = RecordingScene::create("A", &events);
    director()->runWithScene(a);
    // No step() comes before this check: the first scene enters inside runWithScene, unlike later
    // switches, which wait for a frame.
    EXPECT_EQ(events, (Events{"A enter"}));
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, ReplaceSwitchesInTheNextFrameAndCleansTheOldScene) {
    RecordingScene* a = RecordingScene::create("A", &events);
    // A weak reference does not keep the scene alive, so it can show below that the last owner let
    // go.
    WeakRef<Scene> weakA(a);
    director()->runWithScene(a);
    RecordingScene* b = RecordingScene::create("B", &events);
    director()->replaceScene(b);
    EXPECT_EQ(director()->getRunningScene(), a);  // nothing before the frame
    step();
    // The old scene is fully finished, cleanup included, before the new one enters. B's onEnter
    // can therefore rely on A having stopped.
    EXPECT_EQ(events, (Events{"A enter", "A exit", "A cleanup", "B enter"}));
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(director()->getSceneCount(), 1u);
    EXPECT_TRUE(weakA.expired());
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopCleansTheTop) {
    RecordingScene* home = RecordingScene::create("home", &events);
    director()->runWithScene(home);
    RecordingScene* pet = RecordingScene::create("pet", &events);
    director()->pushScene(pet);
    step();
    EXPECT_EQ(director()->getSceneCount(), 2u);
    RecordingScene* dress = RecordingScene::create("dress", &events);
    director()->pushScene(dress);
    step();
    director()->popScene();
    step();
    director()->popScene();
    step();
    // A scene that is pushed over exits without cleanup and enters again when it comes back to the
    // top; cleanup is written only for the scene that was popped. So pet enters and exits twice
    // but is cleaned once, and home is never cleaned here.
    EXPECT_EQ(events, (Events{"home enter", "home exit", "pet enter", "pet exit", "dress enter", "dress exit",
                              "dress cleanup", "pet enter", "pet exit", "pet cleanup", "home enter"}));
    EXPECT_EQ(director()->getRunningScene(), home);
    EXPECT_EQ(director()->getSceneCount(), 1u);
}

TEST_F(DirectorTest, SwitchesRequestedInOneFrameLandOnTheFinalTop) {
    RecordingScene* a = RecordingScene::create("A", &events);
    director()->runWithScene(a);
    // The stack goes from A to A, B and back to A before any frame runs. The top at frame time is
    // the scene already running, so nobody enters or exits, and B gets no exit or cleanup for an
    // enter it never had.
    director()->pushScene(RecordingScene::create("B", &events));
    director()->popScene();  // B never ran
    step();
    EXPECT_EQ(events, (Events{"A enter"}));

    RecordingScene* c = RecordingScene::create("C", &events);
    director()->pushScene(c);
    // The stack is A, C when this is called and A, D afterwards, which gives the count of 2. A
    // exits without cleanup because it stays below D, and C leaves no event at all.
    director()->replaceScene(RecordingScene::create("D", &events));  // D takes C's place
    step();
    EXPECT_EQ(events, (Events{"A enter", "A exit", "D enter"}));
    EXPECT_EQ(director()->getSceneCount(), 2u);
}

// --- Scenes and their pictures -------------------------------------------------------------------

// A scene that shows one picture.
Scene* sceneShowing(const std::string& picture) {
    Scene* scene = Scene::create();
    // If the sprite cannot be made the scene is simply returned empty, so a test has to look at
    // the cache to know that the picture was really loaded.
    if (Sprite* sprite = Sprite::create(picture)) scene->addChild(sprite);
    return scene;
}

class ScenePicturesTest : public DirectorTest {
protected:
    // Writes the pictures to disk before a test body asks for them. They stay there for the whole
    // test, so a picture missing from the cache was dropped from memory, not lost as a file.
    void setUpServices() override {
        for (const char* name : {"old.png", "shared.png", "ahead.png", "new.png"})
            ASSERT_TRUE(testsupport::writePng(tempDir() + name, 8, 8, Color4B::GREEN));
    }
    // Looks the picture up without loading it. The files remain on disk, so a lookup that loaded
    // them could never answer false.
    bool cached(const std::string& name) { return TextureCache::getInstance()->getTextureForKey(name) != nullptr; }
};

// The old scene leaves, is released and takes the pictures only it held; a picture another
// scene holds and one loaded ahead for later stay. The new scene is built only then.
TEST_F(ScenePicturesTest, ASceneMadeInItsPlaceIsBuiltOnceTheOldSceneAndItsPicturesAreGone) {
    Scene* old = sceneShowing("old.png");
    old->addChild(Sprite::create("shared.png"));
    // A second sprite on the same picture, kept alive by its own retain, so shared.png still has a
    // user after the old scene and its sprites are gone. The release at the end of the test pairs
    // with this retain.
    Sprite* keeper = Sprite::create("shared.png");  // held elsewhere
    keeper->retain();
    WeakRef<Scene> weakOld(old);
    director()->runWithScene(old);
    // Needed before the replace: the pool drains after the scene switch within a frame. Without
    // this step the pool's pending reference would still keep the old scene alive when the maker
    // runs, and weakOld would not have expired.
    step();  // the frame it was made in is over
    // Loaded after that first frame and used by no sprite here. It checks that the switch does not
    // sweep out each unused picture, but just those the leaving scene had been holding.
    ASSERT_NE(TextureCache::getInstance()->addImage("ahead.png"), nullptr);
    struct AtBuild {
        // Each flag starts at the opposite of the value expected later, so a maker that never ran
        // would fail the checks instead of passing by default.
        bool oldGone = false, running = true, oldPicture = true, sharedPicture = false, aheadPicture = false;
    } seen;
    int built = 0;
    // The lambda captures locals by reference and is kept until the next frame, so the step that
    // runs it must come while those locals still exist.
    director()->replaceScene([&]() -> Scene* {
        ++built;
        // Inside the maker no scene is running: the old one has been released and the new one does
        // not exist yet. Code in a maker must not count on getRunningScene().
        seen = {weakOld.expired(), director()->getRunningScene() != nullptr, cached("old.png"), cached("shared.png"),
                cached("ahead.png")};
        return sceneShowing("new.png");
    });
    EXPECT_EQ(built, 0);  // nothing before the frame
    step();
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(seen.oldGone);
    EXPECT_FALSE(seen.running);
    EXPECT_FALSE(seen.oldPicture);
    EXPECT_TRUE(seen.sharedPicture);
    EXPECT_TRUE(seen.aheadPicture);
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(director()->getRunningScene()->isRunning());
    EXPECT_TRUE(cached("new.png"));
    keeper->release();
}

// Here the new scene is passed ready made, so new.png is loaded while the old scene is still
// running and both pictures are in memory until the switch. Passing a maker instead avoids that
// overlap.
TEST_F(ScenePicturesTest, AReplacedSceneTakesThePicturesOnlyItHeld) {
    director()->runWithScene(sceneShowing("old.png"));
    step();
    ASSERT_NE(TextureCache::getInstance()->addImage("ahead.png"), nullptr);
    director()->replaceScene(sceneShowing("new.png"));
    step();
    EXPECT_FALSE(cached("old.png"));
    EXPECT_TRUE(cached("new.png"));
    EXPECT_TRUE(cached("ahead.png"));
}

// Pushed over, the old scene stays on the stack: it exits before the new one is built, and a
// picture it let go on its way out goes from the cache.
TEST_F(ScenePicturesTest, ASceneMadeOverTheRunningOneIsBuiltOnceThatOneHasExited) {
    // Drops its texture while exiting. The scene itself stays on the stack, so the picture can
    // leave the cache only if unused pictures are looked for after onExit and not just when a
    // scene is destroyed.
    struct LettingGo : Scene {
        Sprite* sprite = nullptr;
        void onExit() override {
            Scene::onExit();
            sprite->setTexture(nullptr);
        }
    };
    // The local type has no create(), so init and autorelease are called by hand, in the order
    // RecordingScene::create uses. The director's stack keeps the scene alive from runWithScene
    // on, which is why the raw pointer can still be compared at the end.
    auto* below = new LettingGo();
    below->init();
    below->autorelease();
    below->sprite = Sprite::create("old.png");
    below->addChild(below->sprite);
    director()->runWithScene(below);
    step();
    // Both start as true, so the checks below fail if the maker is never called.
    bool belowRunning = true, oldPicture = true;
    director()->pushScene([&]() -> Scene* {
        belowRunning = below->isRunning();
        oldPicture = cached("old.png");
        return sceneShowing("new.png");
    });
    step();
    EXPECT_FALSE(belowRunning);
    EXPECT_FALSE(oldPicture);
    EXPECT_EQ(director()->getSceneCount(), 2u);
    // The popped scene held the only sprite showing new.png, so that picture goes with it, while
    // the scene below becomes the running one again without being rebuilt.
    director()->popScene();
    step();
    EXPECT_EQ(director()->getRunningScene(), below);
    EXPECT_FALSE(cached("new.png"));
}

TEST_F(DirectorTest, AMakerThatMakesNoSceneLeavesAnEmptySceneRunning) {
    director()->runWithScene(RecordingScene::create("A", &events));
    // By the time the maker answers with null the old scene has already exited and been cleaned
    // up, so there is nothing to go back to. An empty scene takes the place, and getRunningScene()
    // does not become null.
    director()->replaceScene([]() -> Scene* { return nullptr; });
    step();
    EXPECT_EQ(events, (Events{"A enter", "A exit", "A cleanup"}));
    ASSERT_NE(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(logContains("made no scene"));
    // A later replace in the same frame wins over a maker.
    bool made = false;
    director()->replaceScene([&]() -> Scene* {
        made = true;
        return Scene::create();
    });
    // This overwrites the pending maker before the frame comes, so the maker is dropped without
    // being called and whatever it would have built or loaded never happens.
    director()->replaceScene(RecordingScene::create("B", &events));
    step();
    EXPECT_FALSE(made);
    EXPECT_EQ(director()->getRunningScene()->getName(), "B");
}

TEST_F(DirectorTest, PoppingTheLastSceneLeavesNoneRunning) {
    director()->runWithScene(RecordingScene::create("A", &events));
    director()->popScene();
    step();
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(events, (Events{"A enter", "A exit", "A cleanup"}));
    // The stack is already empty here. The request is reported in the log at once, before any
    // frame, and leaves nothing behind that would upset the next step.
    director()->popScene();
    EXPECT_TRUE(logContains("no scene to pop"));
    step();  // frames go on without a scene
}

TEST_F(DirectorTest, ActionsOnTheOldSceneStopWhenItIsReplaced) {
    Scene* a = runEmptyScene();
    int fired = 0;
    // The callback is due after 1 second and the test advances 2, so it would fire if the actions
    // of the old scene outlived the switch.
    a->runAction(Sequence::create(DelayTime::create(1.f), CallFunc::create([&] { ++fired; })));
    director()->replaceScene(Scene::create());
    advance(2.0);
    EXPECT_EQ(fired, 0);
}

// --- Frame order --------------------------------------------------------------------------------

class FrameRecorder : public FrameRenderer {
public:
    // Borrows the list, as RecordingScene does; the renderer is shared with the director, so the
    // list must last as long as the director may draw.
    explicit FrameRecorder(Events* events) : _events(events) {}
    void renderScene(Scene* scene) override { _events->push_back("render " + scene->getName()); }

private:
    Events* _events;
};

TEST_F(DirectorTest, OneFrameRunsTasksUpdatesTimersActionsHooksSwitchDrainAndDrawInOrder) {
    Scene* scene = runEmptyScene();
    // Named so that drawing the outgoing scene would show up as "render first" in the list.
    scene->setName("first");
    struct Updating : Node {
        Events* events = nullptr;
        void update(float) override { events->push_back("update"); }
    };
    auto* node = new Updating();
    node->autorelease();
    node->events = &events;
    scene->addChild(node);
    node->scheduleUpdate();
    // An interval of 0 makes the timer due in each frame, so it has to appear in the single frame
    // below.
    node->schedule([&](float) { events.push_back("timer"); }, 0.f, "timer");
    node->runAction(CallFunc::create([&] { events.push_back("action"); }));
    // Added in reverse, so the expected order can come only from the order number and not from the
    // order of registration.
    director()->addFrameHook(200, [&](float) { events.push_back("hook 200"); });
    director()->addFrameHook(100, [&](float) { events.push_back("hook 100"); });
    director()->setFrameRenderer(std::make_shared<FrameRecorder>(&events));
    MainThreadQueue::instance().post([&] { events.push_back("task"); });

    RecordingScene* next = RecordingScene::create("next", &events);
    // Requested before the frame, yet the update, timer and action of the old scene's node still
    // run in it, because the switch comes after the frame hooks.
    director()->replaceScene(next);
    // Its destructor writes the entry, and the pool holds the sole reference, so "drain" marks the
    // exact moment at which the autorelease pool is emptied.
    struct Dying : Ref {
        Events* events;
        explicit Dying(Events* e) : events(e) {}
        ~Dying() override { events->push_back("drain"); }
    };
    (new Dying(&events))->autorelease();

    step();
    // The drain follows the switch, so a scene autoreleased in this frame is already held by the
    // director when its pool reference goes. Drawing comes last and shows the new scene in the
    // same frame it entered.
    EXPECT_EQ(events, (Events{"task", "update", "timer", "action", "hook 100", "hook 200", "next enter",
                              "drain", "render next"}));
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingAtAll) {
    Scene* scene = runEmptyScene();
    int timer = 0;
    int tasks = 0;
    scene->schedule([&](float) { ++timer; }, 0.f, "t");
    step();
    director()->stopAnimation();
    // Read after the stop, so an equal count later proves that advance() got no frame through, not
    // even an empty one.
    unsigned int frames = director()->getTotalFrames();
    MainThreadQueue::instance().post([&] { ++tasks; });
    advance(1.0);
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(tasks, 0);
    EXPECT_EQ(director()->getTotalFrames(), frames);
    director()->startAnimation();
    step();
    // One step adds one call: the second that passed while stopped is not made up for. The task
    // posted during the stop was kept in the queue and runs now.
    EXPECT_EQ(timer, 2);
    EXPECT_EQ(tasks, 1);
}

TEST_F(DirectorTest, PauseStopsTimeDrivenWorkOnly) {
    Scene* scene = runEmptyScene();
    int timer = 0, actions = 0, hooks = 0, tasks = 0, draws = 0;
    struct CountingRenderer : FrameRenderer {
        int* draws;
        explicit CountingRenderer(int* d) : draws(d) {}
        void renderScene(Scene*) override { ++*draws; }
    };
    director()->setFrameRenderer(std::make_shared<CountingRenderer>(&draws));
    scene->schedule([&](float) { ++timer; }, 0.f, "t");
    // Belongs to the old scene and would count up every 0.02 seconds if time were passing for
    // actions.
    scene->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.02f), CallFunc::create([&] { ++actions; }))));
    director()->addFrameHook(100, [&](float) { ++hooks; });
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    MainThreadQueue::instance().post([&] { ++tasks; });
    RecordingScene* next = RecordingScene::create("next", &events);
    director()->replaceScene(next);
    // Five paused frames still empty the task queue, carry out the scene switch and draw, which
    // gives 5 draws and one task run.
    step(5);
    // The counters only go up from 0, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(timer + actions + hooks, 0);
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(draws, 5);
    EXPECT_EQ(director()->getRunningScene(), next);  // scene switches are not time-driven
    director()->resume();
    // The first timer went with the replaced scene, so the new scene needs its own. The hook
    // belongs to the director and goes on counting across the switch.
    next->schedule([&](float) { ++timer; }, 0.f, "t");
    step();
    EXPECT_EQ(timer, 1);
    EXPECT_EQ(hooks, 1);
}

TEST_F(DirectorTest, FrameHooksRunByOrderAndMayRemoveThemselves) {
    runEmptyScene();
    Events order;
    int selfId = 0;
    director()->addFrameHook(200, [&](float) { order.push_back("skeleton"); });
    // The id is known only once addFrameHook has returned, so the lambda reads it through a
    // reference when the hook runs, by which time it is set.
    selfId = director()->addFrameHook(100, [&](float) {
        order.push_back("physics");
        director()->removeFrameHook(selfId);
    });
    director()->addFrameHook(100, [&](float) { order.push_back("physics 2"); });
    step(2);
    // The first frame gives three entries and the second two. Removing a hook from inside its own
    // call must not skip the next one: "physics 2" has the same order number and still runs in
    // that first frame. Hooks with equal numbers keep the order in which they were added.
    EXPECT_EQ(order, (Events{"physics", "physics 2", "skeleton", "physics 2", "skeleton"}));
}

TEST_F(DirectorTest, TasksPostedFromAnotherThreadRunInTheNextFrame) {
    runEmptyScene();
    // A default thread id stands for no thread, so while ranOn still equals it the task has not
    // run.
    std::thread::id ranOn;
    std::thread worker(
        [&] { MainThreadQueue::instance().post([&] { ranOn = std::this_thread::get_id(); }); });
    // Joining first makes sure the task is in the queue before the frame starts, and shows that
    // posting by itself does not run it on the worker.
    worker.join();
    EXPECT_EQ(ranOn, std::thread::id());
    step();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(MainThreadQueue::instance().isMainThread());
}

TEST_F(DirectorTest, DestroyInstanceGivesAFreshDirector) {
    Scene* scene = runEmptyScene();
    WeakRef<Scene> weak(scene);
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, 0.f, "t");
    Director::destroyInstance();
    // Uses the lookup that does not create an instance; getInstance() would make a new director
    // and hide the result.
    EXPECT_EQ(Director::getInstanceIfExists(), nullptr);
    EXPECT_TRUE(weak.expired());
    Director* fresh = Director::getInstance();
    EXPECT_EQ(fresh->getRunningScene(), nullptr);
    EXPECT_EQ(fresh->getScheduler()->getTimerCount(), 0u);
    // A frame without a scene must work on a new director, and the timer of the old scene must not
    // come along into the new scheduler.
    fresh->drawFrame(1.f / 60.f);
    EXPECT_EQ(calls, 0);
}

// --- Geometry -----------------------------------------------------------------------------------

struct ResolutionCase {
    // The name becomes part of the test's name, where googletest accepts only letters, digits and
    // underscores and wants no duplicates. Frame and policy are the input; visible, origin and
    // scale are the expected results for a design of 1136 x 768.
    const char* name;
    Size frame;
    ResolutionPolicy policy;
    Size visible;
    Vec2 origin;
    Vec2 scale;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ResolutionCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ResolutionCase& c, std::ostream* os) {
    *os << c.name;
}

// DirectorTest is already a googletest fixture, so the parameter is added through the interface
// class instead of deriving from TestWithParam, which would bring in a second Test base.
class Resolution : public DirectorTest, public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(Resolution, PolicyGivesVisibleAreaAndScale) {
    const ResolutionCase& c = GetParam();
    director()->setFrameSize(c.frame);
    director()->setDesignResolutionSize(1136, 768, c.policy);
    Size visible = director()->getVisibleSize();
    EXPECT_NEAR(visible.width, c.visible.width, 1e-3);
    EXPECT_NEAR(visible.height, c.visible.height, 1e-3);
    Vec2 origin = director()->getVisibleOrigin();
    EXPECT_NEAR(origin.x, c.origin.x, 1e-3);
    EXPECT_NEAR(origin.y, c.origin.y, 1e-3);
    Vec2 scale = director()->getFrameScale();
    EXPECT_NEAR(scale.x, c.scale.x, 1e-4);
    EXPECT_NEAR(scale.y, c.scale.y, 1e-4);

    // The frame's corners map to the visible area's corners when nothing is letterboxed.
    if (c.policy != ResolutionPolicy::SHOW_ALL) {
        // The view's y runs down and the world's y runs up, so view point (0, 0) is the upper edge
        // of the visible area. For NoBorderCrops that is 192 + 384 = 576.
        Vec2 topLeft = director()->convertToGL(Vec2(0, 0));
        EXPECT_NEAR(topLeft.x, origin.x, 0.01);
        EXPECT_NEAR(topLeft.y, origin.y + visible.height, 0.01);
    }
    // The round trip holds for each policy, SHOW_ALL included, since it only asks that the two
    // conversions undo each other.
    const Vec2 probes[] = {{0, 0}, {100, 50}, {c.frame.width, c.frame.height}};
    for (const Vec2& p : probes) {
        Vec2 back = director()->convertToUI(director()->convertToGL(p));
        EXPECT_NEAR(back.x, p.x, 1e-2);
        EXPECT_NEAR(back.y, p.y, 1e-2);
    }
}

// DesktopDefault scales by 640 / 768 = 0.8333, so a frame 960 wide shows 960 / 0.8333 = 1152
// units. WideFixedWidth scales by 2272 / 1136 = 2, leaving 1000 / 2 = 500 units of height. ShowAll
// takes the smaller of the ratios 1 and 2, NoBorder the larger of 1 and 0.5. NoBorder then sees
// 384 of 768 units, centred, so its origin is (768 - 384) / 2 = 192.
INSTANTIATE_TEST_SUITE_P(
    Table, Resolution,
    ::testing::Values(
        ResolutionCase{
            "DesignSizedFrame", {1136, 768}, ResolutionPolicy::FIXED_HEIGHT, {1136, 768}, {0, 0}, {1, 1}},
        // The desktop's default view: fixed height widens the design to the frame's shape.
        ResolutionCase{"DesktopDefault",
                       {960, 640},
                       ResolutionPolicy::FIXED_HEIGHT,
                       {1152, 768},
                       {0, 0},
                       {640.f / 768, 640.f / 768}},
        ResolutionCase{
            "FourThirds", {1024, 768}, ResolutionPolicy::FIXED_HEIGHT, {1024, 768}, {0, 0}, {1, 1}},
        ResolutionCase{
            "WideFixedWidth", {2272, 1000}, ResolutionPolicy::FIXED_WIDTH, {1136, 500}, {0, 0}, {2, 2}},
        ResolutionCase{
            "ShowAllKeepsTheDesign", {1136, 1536}, ResolutionPolicy::SHOW_ALL, {1136, 768}, {0, 0}, {1, 1}},
        ResolutionCase{
            "ExactFitStretches", {568, 1536}, ResolutionPolicy::EXACT_FIT, {1136, 768}, {0, 0}, {0.5f, 2}},
        ResolutionCase{
            "NoBorderCrops", {1136, 384}, ResolutionPolicy::NO_BORDER, {1136, 384}, {0, 192}, {1, 1}}),
    [](const ::testing::TestParamInfo<ResolutionCase>& info) { return std::string(info.param.name); });

TEST_F(DirectorTest, WindowSizeCanBeSetApartFromTheVisibleSize) {
    EXPECT_EQ(director()->getWinSize(), Size(1136, 768));
    director()->setWinSizeOverride(Size(1024, 640));
    EXPECT_EQ(director()->getWinSize(), Size(1024, 640));
    EXPECT_EQ(director()->getVisibleSize(), Size(1136, 768));
    // A default Size clears the override, and the window size follows the design size again. The
    // visible size is not touched by either call.
    director()->setWinSizeOverride(Size());
    EXPECT_EQ(director()->getWinSize(), Size(1136, 768));
}

TEST_F(DirectorTest, ViewPointsHaveYDownAndWorldPointsYUp) {
    // 10 units below the upper edge of a view 768 high is 768 - 10 = 758 in world units.
    Vec2 world = director()->convertToGL(Vec2(100, 10));
    EXPECT_NEAR(world.x, 100, 1e-4);
    EXPECT_NEAR(world.y, 758, 1e-4);
    Vec2 view = director()->convertToUI(Vec2(0, 0));
    EXPECT_NEAR(view.y, 768, 1e-4);
}

}  // namespace
