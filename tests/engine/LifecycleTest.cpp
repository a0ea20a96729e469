/*
 * Drives an engine frame by frame and checks when the work owned by a node runs, waits, stops or
 * comes back. The fixture starts an empty scene, hands nodes a standard load of one action, one
 * timer, a per-frame update and a touch listener, and lets callbacks write what happened into
 * plain records on the test's stack. Tests then change the tree or the pause state between calls
 * that advance time, and compare the records with counts worked out at 60 frames a second. A
 * second group uses an action that logs the frame and the time of its steps, to pin down when an
 * action first ticks and how often it is stopped. Since the callbacks hold references to locals,
 * those locals have to outlive the frames in which the callbacks can fire.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ActionManager.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

constexpr float kFrame = 1.f / 60.f;

// Everything time-driven or touch-driven one node can own, with what happened to each.
struct Work {
    // Both lists hold run times as given by now(), so a test can check how long after entering a
    // callback fired as well as how often.
    std::vector<double> actionAt;
    std::vector<double> timerAt;
    int updates = 0;
    int touches = 0;
};

// A node that reports its per-frame updates to a Work it doesn't own. That Work must live as long
// as the node can still be updated.
class Busy : public Node {
public:
    // The record is attached after init(), and update() uses it without a null check, so updates
    // may be scheduled only on a node that has come out of here. The node is returned
    // autoreleased: a caller that needs it beyond the current pool must retain it or give it a
    // parent.
    static Busy* create(Work* work) {
        auto* node = new Busy();
        node->init();
        node->autorelease();
        node->_work = work;
        return node;
    }
    void update(float) override { ++_work->updates; }

private:
    Work* _work = nullptr;
};

class LifecycleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
    }

    double now() { return runner().getTimeRun(); }

    // Ties a one-by-one touch listener to the node's place in the scene graph. The result of
    // `began` decides whether the listener claims the touch and so gets its later events. The
    // listener is returned so that a test can still add further handlers, such as onTouchEnded,
    // before it sends a touch.
    EventListenerTouchOneByOne* listenOn(Node* node, std::function<bool()> began) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [began](Touch*, Event*) { return began(); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // Gives the node one of each kind of work: an action that fires once after 0.5 s, a timer that
    // repeats each second under the key "tick", the per-frame update and a listener that claims
    // touches. The lambdas refer to the caller's Work and to this fixture, not to copies, so both
    // must outlive the node's callbacks.
    void giveWork(Busy* node, Work& work) {
        node->runAction(Sequence::create(DelayTime::create(0.5f),
                                         CallFunc::create([&] { work.actionAt.push_back(now()); })));
        // The removal test asks for this key by name through isScheduled, so the two strings have
        // to stay the same.
        node->schedule([&](float) { work.timerAt.push_back(now()); }, 1.f, "tick");
        node->scheduleUpdate();
        listenOn(node, [&] {
            ++work.touches;
            return true;
        });
    }

    // Counts the listeners the dispatcher still holds for the node, which shows whether a cleanup
    // has reached them without sending a touch.
    std::size_t listenersOf(Node* node) {
        return Director::getInstance()->getEventDispatcher()->getListenersForTarget(node).size();
    }

    Scene* scene = nullptr;
};

// --- Work of nodes outside the running scene waits ----------------------------------------------

enum class Arrangement { WorkThenAttach, AttachThenWork, LeftBeforeAnyFrame };

// Runs the same expectations for three ways to reach one state: a node with work, below a parent
// that is outside the running scene.
class WaitingWork : public LifecycleTest, public ::testing::WithParamInterface<Arrangement> {};

TEST_P(WaitingWork, StartsWhenTheNodeEntersWhateverTheOrder) {
    Work work;
    Node* parent = Node::create();
    parent->retain();  // kept outside the tree while it waits
    Busy* node = Busy::create(&work);
    switch (GetParam()) {
        case Arrangement::WorkThenAttach:
            giveWork(node, work);
            parent->addChild(node);
            break;
        case Arrangement::AttachThenWork:
            parent->addChild(node);
            giveWork(node, work);
            break;
        // Here the node is running when it gets its work, but it leaves before a frame is stepped,
        // so nothing may have fired yet. Passing false keeps the work; a removal with cleanup
        // would drop it and the second half of the test would find nothing.
        case Arrangement::LeftBeforeAnyFrame:
            parent->addChild(node);
            scene->addChild(parent);
            giveWork(node, work);
            parent->removeFromParentAndCleanup(false);  // its work waits with it
            break;
    }
    // Three seconds is longer than both the 0.5 s action and the 1 s timer, so either would show
    // up here if time counted while the node is outside.
    advance(3.0);
    tap(Vec2(10, 10));
    EXPECT_TRUE(work.actionAt.empty());
    EXPECT_TRUE(work.timerAt.empty());
    EXPECT_EQ(work.updates, 0);
    EXPECT_EQ(work.touches, 0);

    // Taken before the parent is added, so the delays are measured from the moment of entering. If
    // the three waiting seconds counted, the action would come far earlier than 0.5 s after this
    // point.
    double entered = now();
    scene->addChild(parent);
    // The scene holds the parent by now, so the reference taken at the start can be given back.
    // Releasing before addChild could destroy the parent.
    parent->release();
    advance(1.0);
    tap(Vec2(10, 10));
    ASSERT_EQ(work.actionAt.size(), 1u);
    EXPECT_NEAR(work.actionAt[0] - entered, 0.5, 1e-3);
    ASSERT_EQ(work.timerAt.size(), 1u);
    EXPECT_NEAR(work.timerAt[0] - entered, 1.0, 1e-3);
    // One second at 60 frames gives exactly 60 updates, so neither a missed first frame nor an
    // extra one goes unnoticed.
    EXPECT_EQ(work.updates, 60);
    EXPECT_EQ(work.touches, 1);
}

INSTANTIATE_TEST_SUITE_P(Orders, WaitingWork,
                         ::testing::Values(Arrangement::WorkThenAttach, Arrangement::AttachThenWork,
                                           Arrangement::LeftBeforeAnyFrame),
                         [](const ::testing::TestParamInfo<Arrangement>& info) -> std::string {
                             // The names become part of the test names, where googletest accepts
                             // only letters, digits and underscores. The return after the switch
                             // covers values outside the enum.
                             switch (info.param) {
                                 case Arrangement::WorkThenAttach: return "WorkThenAttach";
                                 case Arrangement::AttachThenWork: return "AttachThenWork";
                                 case Arrangement::LeftBeforeAnyFrame: return "LeftBeforeAnyFrame";
                             }
                             return "Unknown";
                         });

// Being added to a running scene isn't enough for work to start: the node must go through the base
// onEnter. Deferred swallows that call, so neither it nor the child below it runs until enterNow()
// calls the base version, which enters the child too.
TEST_F(LifecycleTest, SubclassThatDefersItsEnterRunsNothingUntilItEntersItself) {
    struct Deferred : Node {
        void onEnter() override {}  // enters later, by itself
        void enterNow() { Node::onEnter(); }
    };
    auto* late = new Deferred();
    late->autorelease();
    Work work;
    Busy* child = Busy::create(&work);
    late->addChild(child);
    giveWork(child, work);
    int own = 0;
    // An interval of 0 means once per frame, so `own` should match the child's update count: 60
    // after one second.
    late->schedule([&](float) { ++own; }, 0.f, "own");
    scene->addChild(late);
    advance(2.0);
    EXPECT_FALSE(late->isRunning());
    // Neither counter can go below zero, so a sum of 0 proves that both are 0.
    EXPECT_EQ(own + work.updates, 0);
    EXPECT_TRUE(work.actionAt.empty());

    late->enterNow();
    advance(1.0);
    EXPECT_TRUE(child->isRunning());
    EXPECT_EQ(own, 60);
    EXPECT_EQ(work.updates, 60);
    EXPECT_EQ(work.actionAt.size(), 1u);
}

// --- Stopping and removal -----------------------------------------------------------------------

TEST_F(LifecycleTest, StopAllActionsStopsOnlyThatNodesActions) {
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    parent->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    parent->runAction(RotateBy::create(1.f, 90));
    child->runAction(MoveBy::create(1.f, Vec2(0, 100)));
    advance(0.5);
    parent->stopAllActions();
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    // Read back instead of being assumed to be 50, since the point is that the position no longer
    // changes. The child's move goes on and ends at 100 after its one second.
    float stoppedAt = parent->getPositionX();
    advance(1.0);
    EXPECT_FLOAT_EQ(parent->getPositionX(), stoppedAt);
    EXPECT_FLOAT_EQ(child->getPositionY(), 100.f);
}

TEST_F(LifecycleTest, RemovingWithCleanupStopsTheWholeSubtree) {
    Work top, mid, leaf;
    Busy* a = Busy::create(&top);
    Busy* b = Busy::create(&mid);
    Busy* c = Busy::create(&leaf);
    scene->addChild(a);
    a->addChild(b);
    b->addChild(c);
    giveWork(a, top);
    giveWork(b, mid);
    giveWork(c, leaf);
    // One frame lets all three nodes start working. It is the single update that the check at the
    // end still expects.
    step();
    a->retain();  // the app may keep a removed node
    a->removeFromParent();
    for (Node* n : {static_cast<Node*>(a), static_cast<Node*>(b), static_cast<Node*>(c)}) {
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        EXPECT_FALSE(n->isScheduled("tick"));
        EXPECT_FALSE(n->isScheduled(kUpdateKey));
        EXPECT_EQ(listenersOf(n), 0u);
    }
    // Added back, nothing of the old work comes back.
    scene->addChild(a);
    a->release();
    // Two seconds would be enough for the action and the timer of each node to fire, had adding
    // the subtree back revived them. The update count stays at 1, from the frame before the
    // removal.
    advance(2.0);
    tap(Vec2(1, 1));
    for (Work* w : {&top, &mid, &leaf}) {
        EXPECT_TRUE(w->actionAt.empty());
        EXPECT_TRUE(w->timerAt.empty());
        EXPECT_EQ(w->updates, 1);
        EXPECT_EQ(w->touches, 0);
    }
}

// Removes a sibling from inside an exit hook while the parent is still going through its children.
// A loop that relied on an unchanged child list could skip a child or touch a removed one, so
// afterwards each child must be parentless, not running and without actions.
TEST_F(LifecycleTest, RemoveAllChildrenCleansEveryChildEvenWhenAHookRemovesASibling) {
    struct Leaving : Node {
        std::function<void()> onLeave;
        void onExit() override {
            Node::onExit();
            // The hook is emptied before it is called, so it runs at most once even if the call
            // leads back to onExit.
            if (onLeave) std::exchange(onLeave, nullptr)();
        }
    };
    Node* parent = Node::create();
    scene->addChild(parent);
    auto* first = new Leaving();
    first->autorelease();
    Node* second = Node::create();
    Node* third = Node::create();
    // The cast gives the list a single element type, as `first` has a type of its own. Each action
    // repeats forever, so a count of 0 later can't come from an action that simply ended, and the
    // extra reference keeps the nodes readable after their removal.
    for (Node* n : {static_cast<Node*>(first), second, third}) {
        parent->addChild(n);
        n->runAction(RepeatForever::create(RotateBy::create(1.f, 30)));
        n->retain();
    }
    first->onLeave = [parent, third] { parent->removeChild(third); };
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    for (Node* n : {static_cast<Node*>(first), second, third}) {
        EXPECT_EQ(n->getParent(), nullptr);
        EXPECT_FALSE(n->isRunning());
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
        n->release();
    }
    // Steps a frame after the references are gone, so that anything still registered for the
    // removed nodes would run here.
    step();
}

// The work stands still while the node has no parent and then goes on from where it was. The first
// half second gives 50 units and 5 ticks at 0.1 s, the second outside adds nothing, and the last
// half second brings 100 units and 10 ticks.
TEST_F(LifecycleTest, RemovingWithoutCleanupKeepsTheWorkForTheNextParent) {
    Node* home = Node::create();
    Node* other = Node::create();
    scene->addChild(home);
    scene->addChild(other);
    Node* node = Node::create();
    home->addChild(node);
    int ticks = 0;
    node->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    advance(0.5);
    // Removal takes away the parent's hold on the node, so the test keeps its own until `other`
    // has taken it over.
    node->retain();
    node->removeFromParentAndCleanup(false);
    float x = node->getPositionX();
    advance(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    EXPECT_EQ(ticks, 5);
    other->addChild(node);
    node->release();
    advance(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.f);
    EXPECT_EQ(ticks, 10);
}

// Stopping all actions from inside a running sequence must end that sequence as well: its next
// call step is never reached. The move stops too, so the node doesn't get to 50.
TEST_F(LifecycleTest, NodeStopsItsOwnActionsInsideItsCallStep) {
    Node* node = Node::create();
    scene->addChild(node);
    bool after = false;
    node->runAction(Sequence::create(CallFunc::create([node] { node->stopAllActions(); }),
                                     CallFunc::create([&] { after = true; })));
    node->runAction(MoveBy::create(1.f, Vec2(50, 0)));
    advance(1.0);
    EXPECT_FALSE(after);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_LT(node->getPositionX(), 50.f);
}

// The removal happens while an action of the node is being stepped, and no test reference keeps
// the node alive. The rest of the sequence must not run, and the node must be gone afterwards.
TEST_F(LifecycleTest, NodeRemovesItselfInsideItsCallStep) {
    Node* node = Node::create();
    scene->addChild(node);
    WeakRef<Node> weak(node);
    bool after = false;
    int timerCalls = 0;
    node->schedule([&](float) { ++timerCalls; }, 0.f, "tick");
    node->runAction(Sequence::create(DelayTime::create(0.1f),
                                     CallFunc::create([node] { node->removeFromParent(); }),
                                     CallFunc::create([&] { after = true; })));
    advance(0.5);
    EXPECT_FALSE(after);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The delay of 0.1 s is six frames, and the limit of 7 leaves room for one more around the
    // frame of removal. A timer that outlived its node would reach about 30 calls in the 0.5 s.
    EXPECT_LE(timerCalls, 7);
}

// The handler claims the touch and removes its own node in the same call. Since the listener goes
// with the node, the end of that touch must find no one to call, and the node must not be kept
// alive by the claimed touch.
TEST_F(LifecycleTest, NodeRemovesItselfInsideItsTouchHandler) {
    Node* node = Node::create();
    scene->addChild(node);
    WeakRef<Node> weak(node);
    int began = 0;
    auto* listener = listenOn(node, [&] {
        ++began;
        if (auto* n = weak.get()) n->removeFromParent();
        return true;
    });
    int ended = 0;
    listener->onTouchEnded = [&](Touch*, Event*) { ++ended; };
    touchBegin(0, Vec2(5, 5));
    step();
    touchEnd(0, Vec2(5, 5));
    step();
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(weak.expired());
}

// --- Actions: first step, handles, tags ---------------------------------------------------------

// Records the frame and dt of each step; done after `steps` steps.
class Probe : public FiniteTimeAction {
public:
    struct Step {
        int frame;
        float dt;
    };
    // The log and the frame counter are borrowed, so both must outlive the action. The counter is
    // read through its pointer at each step, which lets a test change the frame number after the
    // action was created.
    static Probe* create(std::vector<Step>* log, const int* frame, int steps = 3) {
        auto* p = new Probe();
        p->_log = log;
        p->_frame = frame;
        p->_steps = steps;
        p->autorelease();
        return p;
    }
    // The copy writes to the same log and reads the same frame counter, but starts with no steps
    // done and no stops counted.
    Probe* clone() const override { return create(_log, _frame, _steps); }
    void step(float dt) override {
        _log->push_back({*_frame, dt});
        ++_done;
    }
    bool isDone() const override { return _done >= _steps; }
    // Counts the calls before passing them on, so a test can tell one stop from none or two. The
    // counter belongs to the object: the test must retain the action to read it after the manager
    // has let go.
    void stop() override {
        ++stops;
        FiniteTimeAction::stop();
    }
    int stops = 0;

private:
    std::vector<Step>* _log = nullptr;
    const int* _frame = nullptr;
    int _steps = 0;
    int _done = 0;
};

struct FirstTickCase {
    const char* name;
    // Arranges for `run()` to happen at some point; frame 1 is the first frame stepped after.
    std::function<void(Scene* scene, std::function<void()> run)> arrange;
    // The frame in which the first step is expected, and the dt it should get: 0 when the action
    // is run inside a frame ahead of the action tick, a whole frame otherwise.
    int firstFrame;
    float firstDt;
};
// Found by googletest through the argument's type, so a failure shows the case's name instead of
// the raw bytes of the struct.
void PrintTo(const FirstTickCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstTick : public LifecycleTest, public ::testing::WithParamInterface<FirstTickCase> {};

TEST_P(FirstTick, ComesAtTheNextActionTickWithTheTimeSinceTheCall) {
    const FirstTickCase& c = GetParam();
    std::vector<Probe::Step> steps;
    int frame = 0;
    Node* node = Node::create();
    scene->addChild(node);
    // The callback may run at once or in a later frame, depending on the case. It refers to
    // `steps` and `frame`, which live until the test ends, and checks that runAction itself
    // doesn't step the action.
    c.arrange(scene, [&] {
        node->runAction(Probe::create(&steps, &frame));
        EXPECT_TRUE(steps.empty()) << "stepped inside runAction";
    });
    // Assigns the outer `frame`, which the probe reads through its pointer; a new loop variable
    // would leave the log at 0. Five frames are enough for the latest case, whose three steps fall
    // in frames 2, 3 and 4.
    for (frame = 1; frame <= 5; ++frame) step();
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].frame, c.firstFrame);
    EXPECT_FLOAT_EQ(steps[0].dt, c.firstDt);
    EXPECT_EQ(steps[1].frame, c.firstFrame + 1);
    EXPECT_FLOAT_EQ(steps[1].dt, kFrame);
}

// Runs a callback from inside one update. It empties the slot first, so later frames do nothing.
struct UpdateHook : Node {
    std::function<void()> once;
    void update(float) override {
        if (once) std::exchange(once, nullptr)();
    }
};

// The cases differ in where the call falls relative to the action tick. Between frames, the whole
// of frame 1 lies after the call, so the first dt is one frame. A main-thread task, an update or a
// timer runs in frame 1 ahead of the tick, so the action is stepped in that frame with 0 elapsed.
// A call step or the frame hook comes too late for frame 1, and the first step is in frame 2 with
// a full frame.
INSTANTIATE_TEST_SUITE_P(
    Table, FirstTick,
    ::testing::Values(
        FirstTickCase{"BetweenFrames", [](Scene*, std::function<void()> run) { run(); }, 1, kFrame},
        FirstTickCase{"FromAMainThreadTask",
                      [](Scene*, std::function<void()> run) { MainThreadQueue::instance().post(run); }, 1,
                      0.f},
        FirstTickCase{"FromAnUpdate",
                      [](Scene* scene, std::function<void()> run) {
                          auto* hook = new UpdateHook();
                          hook->autorelease();
                          hook->once = run;
                          scene->addChild(hook);
                          hook->scheduleUpdate();
                      },
                      1, 0.f},
        FirstTickCase{"FromATimer",
                      [](Scene* scene, std::function<void()> run) {
                          scene->scheduleOnce([run](float) { run(); }, 0.f, "run");
                      },
                      1, 0.f},
        FirstTickCase{
            "FromACallStep",
            [](Scene* scene, std::function<void()> run) { scene->runAction(CallFunc::create(run)); }, 2,
            kFrame},
        FirstTickCase{"FromAFrameHook",
                      [](Scene*, std::function<void()> run) {
                          // The hook is called in each frame, but `run` must happen once. The flag
                          // is shared through a pointer because copies of the lambda have to see
                          // the same value and its call operator is const.
                          auto fired = std::make_shared<bool>(false);
                          Director::getInstance()->addFrameHook(100, [run, fired](float) {
                              if (!*fired) run();
                              *fired = true;
                          });
                      },
                      2, kFrame}),
    [](const ::testing::TestParamInfo<FirstTickCase>& info) { return std::string(info.param.name); });

// Time spent outside the scene isn't handed over: after two waiting seconds the first dt is a
// single frame for the node that enters between frames. The one that enters from a main-thread
// task, inside the frame, gets 0.
TEST_F(LifecycleTest, FirstTickOfAWaitingActionCountsFromTheEnter) {
    std::vector<Probe::Step> steps;
    int frame = 0;
    Node* node = Node::create();
    node->retain();
    node->runAction(Probe::create(&steps, &frame));
    advance(2.0);
    EXPECT_TRUE(steps.empty());
    scene->addChild(node);  // between frames
    node->release();
    MainThreadQueue::instance().post([&] {
        Node* late = Node::create();
        late->runAction(Probe::create(&steps, &frame, 1));
        scene->addChild(late);  // inside the frame, before the action tick
    });
    frame = 1;
    step();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_FLOAT_EQ(steps[0].dt, kFrame);
    EXPECT_FLOAT_EQ(steps[1].dt, 0.f);
}

// The start scale of 1 is captured by runAction, though the node isn't in the scene yet. Halfway
// from 1 to 2 is 1.5; a start taken on entering would be 5 and give 3.5.
TEST_F(LifecycleTest, StartValuesAreTakenWhenTheActionIsRun) {
    Node* node = Node::create();
    node->runAction(ScaleTo::create(1.f, 2.f));
    node->setScale(5.f);  // after the start: the scale still goes from 1
    scene->addChild(node);
    advance(0.5);
    EXPECT_NEAR(node->getScale(), 1.5f, 1e-4);
}

// The probe ends by itself after two steps, which already calls its stop() once. Stopping it again
// through the node must not add a second call. The test's own reference keeps the probe readable
// after the manager drops it.
TEST_F(LifecycleTest, StoppingAFinishedKeptActionIsANoOp) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<Probe::Step> steps;
    int frame = 0;
    Probe* probe = Probe::create(&steps, &frame, 2);
    probe->retain();
    node->runAction(probe);
    ActionManager* manager = Director::getInstance()->getActionManager();
    EXPECT_TRUE(manager->isActionRunning(probe));
    advance(0.5);
    EXPECT_FALSE(manager->isActionRunning(probe));
    EXPECT_EQ(probe->stops, 1);
    node->stopAction(probe);
    EXPECT_EQ(probe->stops, 1);
    probe->release();
}

TEST_F(LifecycleTest, StoppingARunningActionCallsItsStopOnce) {
    Node* node = Node::create();
    scene->addChild(node);
    std::vector<Probe::Step> steps;
    int frame = 0;
    // A thousand steps keep the probe from finishing by itself, so its one stop() can come only
    // from the calls below. The later calls find nothing left to stop.
    Probe* probe = Probe::create(&steps, &frame, 1000);
    probe->retain();
    node->runAction(probe);
    step(2);
    node->stopAction(probe);
    node->stopAction(probe);
    node->stopAllActions();
    EXPECT_EQ(probe->stops, 1);
    step(2);
    EXPECT_EQ(steps.size(), 2u);
    probe->release();
}

// With a repeated tag, lookup and single stop both take the action that was run first. After
// `first` is stopped `second` is found, and another action is added so that the stop of all has
// two to take. The one tagged 7 is left.
TEST_F(LifecycleTest, TaggedActionsAreFoundAndStoppedOneOrAll) {
    Node* node = Node::create();
    scene->addChild(node);
    Action* first = node->runAction(RepeatForever::create(RotateBy::create(1.f, 10)));
    first->setTag(1234);
    Action* second = node->runAction(RepeatForever::create(RotateBy::create(1.f, 10)));
    second->setTag(1234);
    node->runAction(RepeatForever::create(RotateBy::create(1.f, 10)))->setTag(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(1234), first);
    node->stopActionByTag(1234);
    EXPECT_EQ(node->getActionByTag(1234), second);
    node->runAction(RepeatForever::create(RotateBy::create(1.f, 10)))->setTag(1234);
    node->stopAllActionsByTag(1234);
    EXPECT_EQ(node->getActionByTag(1234), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(99), nullptr);
}

// The three delays end in the same frame, so the log shows the stepping order. It follows the
// runAction calls, not the z order of the nodes, and isn't grouped by node: "high 2" comes after
// "low".
TEST_F(LifecycleTest, ActionsOfDifferentNodesStepInTheOrderTheyWereRun) {
    Node* low = Node::create();
    Node* high = Node::create();
    scene->addChild(low, -1);
    scene->addChild(high, 1);
    std::vector<std::string> order;
    high->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { order.push_back("high"); })));
    low->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { order.push_back("low"); })));
    high->runAction(
        Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { order.push_back("high 2"); })));
    advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"high", "low", "high 2"}));
}

// --- Pausing ------------------------------------------------------------------------------------

TEST_F(LifecycleTest, PausedNodeStopsItsOwnWorkButNotItsChildrenNorItsListeners) {
    Work parentWork, childWork;
    Busy* parent = Busy::create(&parentWork);
    Busy* child = Busy::create(&childWork);
    scene->addChild(parent);
    parent->addChild(child);
    giveWork(parent, parentWork);
    giveWork(child, childWork);
    parent->runAction(MoveBy::create(1.f, Vec2(60, 0)));
    // A quarter second is too short for the parent's action or timer to fire. The child goes on to
    // 2.25 s in total, which gives one action and two timer calls.
    advance(0.25);
    parent->pause();
    float x = parent->getPositionX();
    int updates = parentWork.updates;
    advance(2.0);
    tap(Vec2(1, 1));
    EXPECT_FLOAT_EQ(parent->getPositionX(), x);
    EXPECT_EQ(parentWork.updates, updates);
    EXPECT_TRUE(parentWork.actionAt.empty());
    EXPECT_TRUE(parentWork.timerAt.empty());
    EXPECT_EQ(parentWork.touches, 1);  // listeners stay live
    EXPECT_EQ(childWork.actionAt.size(), 1u);
    EXPECT_EQ(childWork.timerAt.size(), 2u);

    parent->resume();
    // With the 0.25 s before the pause this makes one second of active time, so the move ends at
    // 60 and the timer fires for the first time. The two paused seconds don't count.
    advance(0.75);
    EXPECT_FLOAT_EQ(parent->getPositionX(), 60.f);
    EXPECT_EQ(parentWork.actionAt.size(), 1u);
    EXPECT_EQ(parentWork.timerAt.size(), 1u);
}

TEST_F(LifecycleTest, DirectorPauseFreezesActionsUntilResume) {
    Node* node = Node::create();
    scene->addChild(node);
    node->runAction(MoveBy::create(1.f, Vec2(120, 0)));
    advance(0.5);
    Director::getInstance()->pause();
    float x = node->getPositionX();
    // Time goes by for the harness, yet the move stays at 60. After the resume, 0.25 s brings it
    // to 90 and another 0.25 s to 120.
    advance(3.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
    Director::getInstance()->resume();
    advance(0.25);
    EXPECT_NEAR(node->getPositionX(), 90.f, 1e-3);
    advance(0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 120.f);
}

// Records the order in which a whole subtree enters and leaves. Each override calls the base first
// and reports afterwards, so in both directions children come before their parent, and siblings
// follow child order.
TEST_F(LifecycleTest, EnterAndExitReachEveryDescendant) {
    std::vector<std::string> events;
    struct Tracked : Node {
        std::vector<std::string>* events = nullptr;
        void onEnter() override {
            Node::onEnter();
            events->push_back(getName() + " enter");
        }
        void onExit() override {
            Node::onExit();
            events->push_back(getName() + " exit");
        }
    };
    auto make = [&](const char* name) {
        auto* n = new Tracked();
        n->autorelease();
        n->setName(name);
        n->events = &events;
        return n;
    };
    Tracked* top = make("top");
    Tracked* left = make("left");
    top->addChild(left);
    left->addChild(make("leaf"));
    top->addChild(make("right"));
    scene->addChild(top);
    top->removeFromParent();
    // The base hook enters the children, so a subclass that chains first reports after them.
    EXPECT_EQ(events, (std::vector<std::string>{"leaf enter", "left enter", "right enter", "top enter",
                                                "leaf exit", "left exit", "right exit", "top exit"}));
}

}  // namespace
