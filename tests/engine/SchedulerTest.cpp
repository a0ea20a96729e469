/*
 * Runs timers and per-frame updates on simulated frames and checks in which frame, with which dt
 * and in what order the callbacks come. Most tests share one fixture: it starts an empty scene
 * with one child node, a test schedules on that node or on some other target, step() or advance()
 * moves time on, and the callbacks write into locals that the expectations read. A parameterised
 * table covers interval, repeat and delay; the single tests cover rescheduling, pausing, removal
 * and ordering. The last test drives a scheduler of its own by calling update() directly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/MainThreadQueue.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

// One call of a timer: the frame it came in (1 = the first frame after scheduling) and its dt.
struct Call {
    int frame;
    float dt;
};

class SchedulerTest : public EngineTest {
protected:
    // The base SetUp comes first because runEmptyScene() and the nodes need the engine it
    // prepares. The node joins the running scene here, before any test steps a frame.
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
        node = Node::create();
        scene->addChild(node);
    }

    // Runs `frames` frames, recording which frame each call falls in.
    std::vector<Call> record(int frames, const std::function<void(std::function<void(float)>)>& install) {
        // The callback refers to the locals calls and frame, so it must not run after record
        // returns: a test should step no further while that timer is live. frame is still 0 during
        // install, so a call made straight from schedule() would show up as frame 0 and fail the
        // comparison.
        std::vector<Call> calls;
        int frame = 0;
        install([&calls, &frame](float dt) { calls.push_back({frame, dt}); });
        for (frame = 1; frame <= frames; ++frame) step();
        return calls;
    }

    Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }

    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Keeps repeats, so a frame with two calls appears twice, as in {1, 2, 2}.
std::vector<int> framesOf(const std::vector<Call>& calls) {
    std::vector<int> frames;
    for (const Call& c : calls) frames.push_back(c.frame);
    return frames;
}

// --- The timing table ---------------------------------------------------------------------------

struct TimingCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters and
    // digits.
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    // Must reach the last expected frame. Frames beyond it, such as 200 for a single call in frame
    // 120, show that no further call follows.
    int frames;
    std::vector<int> expectedFrames;  // frame of every call, in order
    float firstDt;                    // dt of the first call
    float laterDt;                    // dt of every later call
};
// GoogleTest finds this overload through the namespace of TimingCase and uses it in failure
// messages; without it the parameter would be printed as raw bytes.
void PrintTo(const TimingCase& c, std::ostream* os) {
    *os << c.name;
}

class SchedulerTiming : public SchedulerTest, public ::testing::WithParamInterface<TimingCase> {};

// Due times count from scheduling, and a call lands in the first frame whose end reaches its due
// time. With 0.01 s, frame 2 ends at 0.0333 s and so takes the calls due at 0.02 and 0.03. The dt
// handed over is the interval or delay that has passed, not the length of the frame, except at
// interval 0.
TEST_P(SchedulerTiming, CallsFallOnTheDueGrid) {
    const TimingCase& c = GetParam();
    std::vector<Call> calls = record(c.frames, [&](std::function<void(float)> cb) {
        node->schedule(std::move(cb), c.interval, c.repeat, c.delay, "timer");
    });
    EXPECT_EQ(framesOf(calls), c.expectedFrames);
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_FLOAT_EQ(calls[i].dt, i == 0 ? c.firstDt : c.laterDt) << "call " << i;
}

// Length of one step() in seconds. The frame numbers in the table rest on it: 0.25 s is 15 frames,
// 2 s is 120.
constexpr float kFrame = 1.f / 60.f;

INSTANTIATE_TEST_SUITE_P(
    Table, SchedulerTiming,
    ::testing::Values(
        // Interval 0: one call per frame with the frame's dt.
        TimingCase{"EveryFrame", 0.f, kRepeatForever, 0.f, 4, {1, 2, 3, 4}, kFrame, kFrame},
        // 0.01 s: every due time reached gives a call, so some frames get two.
        TimingCase{"Hundredth", 0.01f, kRepeatForever, 0.f, 6, {1, 2, 2, 3, 3, 4, 5, 5, 6, 6}, 0.01f, 0.01f},
        // 0.017 s: a little longer than a frame, so the first frame has none.
        TimingCase{"Seventeen", 0.017f, kRepeatForever, 0.f, 6, {2, 3, 4, 5, 6}, 0.017f, 0.017f},
        TimingCase{"OneFrame", 1.f / 60.f, kRepeatForever, 0.f, 4, {1, 2, 3, 4}, kFrame, kFrame},
        // First call one interval after scheduling.
        TimingCase{"OneSecond", 1.f, kRepeatForever, 0.f, 121, {60, 120}, 1.f, 1.f},
        // With a delay the first call comes after the delay (dt = delay), then every interval.
        TimingCase{"DelayThenInterval", 1.f, kRepeatForever, 0.5f, 150, {30, 90, 150}, 0.5f, 1.f},
        // Total calls = repeat + 1.
        TimingCase{"RepeatTwo", 0.1f, 2, 0.f, 60, {6, 12, 18}, 0.1f, 0.1f},
        TimingCase{"RepeatZeroIsOneCall", 0.25f, 0, 0.f, 60, {15}, 0.25f, 0.25f},
        // One-shot: delay, then a single call.
        TimingCase{"OnceAfterDelay", 0.f, 0, 2.f, 200, {120}, 2.f, 2.f},
        // After its delay an interval-0 timer goes every frame.
        TimingCase{"DelayThenEveryFrame", 0.f, 2, 0.05f, 10, {3, 4, 5}, 0.05f, kFrame}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return std::string(info.param.name); });

// Each interval is about 0.00033 s longer than a frame, so the calls drift later until a frame
// holds none. Besides frame 1 that happens once more in this second, around frame 52, which leaves
// 58 calls in 60 frames.
TEST_F(SchedulerTest, SeventeenHundredthsSkipAFrameNowAndThen) {
    std::vector<Call> calls =
        record(60, [&](std::function<void(float)> cb) { node->schedule(std::move(cb), 0.017f, "timer"); });
    // floor(1.0 / 0.017) due times fall inside one second of frames.
    EXPECT_EQ(calls.size(), 58u);
}

// --- Rules --------------------------------------------------------------------------------------

TEST_F(SchedulerTest, ReschedulingALiveTimerKeepsItsElapsedTime) {
    // Holds absolute run times, here and in the tests below, so the expected values rely on
    // getTimeRun() being about 0 when the test body starts.
    std::vector<double> at;
    auto cb = [&](float) { at.push_back(runner().getTimeRun()); };
    node->schedule(cb, 1.f, "tick");
    advance(0.5);
    // Had this restarted the count, the call would come at 1.5 s, after the 1.1 s run so far, and
    // the size check would find none.
    node->schedule(cb, 1.f, "tick");  // the same timer goes on
    advance(0.6);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 1.0, 1e-3);

    // A new interval applies from the last call.
    node->schedule(cb, 2.f, "tick");
    // Now at 2.6 s, still short of 1.0 + 2.0 = 3.0 s; the next half second passes it.
    advance(1.5);
    EXPECT_EQ(at.size(), 1u);
    advance(0.5);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1], 3.0, 1e-3);
}

TEST_F(SchedulerTest, ShorteningALiveTimersIntervalGivesAtMostOneCallThatIsDue) {
    std::vector<double> at;
    // The dt is checked in every call: even the late one after five missed intervals gets the new
    // interval of 1 s, not the 5 s that went by.
    auto cb = [&](float dt) {
        at.push_back(runner().getTimeRun());
        EXPECT_FLOAT_EQ(dt, 1.f);
    };
    node->schedule(cb, 10.f, "tick");
    advance(5.0);
    node->schedule(cb, 1.f, "tick");  // from outside, between frames: five intervals already passed
    step();
    ASSERT_EQ(at.size(), 1u) << "no burst of catch-up calls";
    advance(1.0);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1], 6.0, 1e-3) << "the grid goes on from the call that was due at 5 s";

    // The same from another timer's callback inside a frame, with the timer ticked before it.
    node->unschedule("tick");
    at.clear();
    node->schedule(cb, 10.f, "tick");
    // "tick" was scheduled first, so in the frame at 5 s it has had its turn before "shorten"
    // changes its interval. The overdue call therefore waits for the next step(), which is why the
    // list is still empty after advance(5.0).
    node->scheduleOnce([&](float) { node->schedule(cb, 1.f, "tick"); }, 5.f, "shorten");
    advance(5.0);
    EXPECT_TRUE(at.empty());
    step();
    EXPECT_EQ(at.size(), 1u);
    advance(1.0);
    EXPECT_EQ(at.size(), 2u);
}

TEST_F(SchedulerTest, AfterUnscheduleTheKeyStartsAfresh) {
    std::vector<double> at;
    auto cb = [&](float) { at.push_back(runner().getTimeRun()); };
    node->schedule(cb, 1.f, "tick");
    advance(0.5);
    node->unschedule("tick");
    EXPECT_FALSE(node->isScheduled("tick"));
    // Counts from 0.5 s, so the call comes at 1.5 s; time kept from the first timer would bring it
    // at 1.0 s.
    node->schedule(cb, 1.f, "tick");
    advance(1.2);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 1.5, 1e-3);
}

TEST_F(SchedulerTest, UnscheduleInsideTheCallbackStopsEvenWithinOneFrame) {
    int calls = 0;
    // 0.01 s fires twice in some frames; the third call unschedules in the middle of such a frame.
    node->schedule(
        [&](float) {
            if (++calls == 3) node->unschedule("tick");
        },
        0.01f, "tick");
    // Left alone the timer would make about 100 calls in this second.
    advance(1.0);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(SchedulerTest, OneShotReArmedFromItsOwnCallbackRunsAgain) {
    std::vector<double> at;
    // Needs a named std::function rather than auto, because the lambda refers to itself when it
    // arms the next shot. The size check below limits that to one more shot, due at 1 + 2 = 3 s.
    std::function<void(float)> once = [&](float) {
        at.push_back(runner().getTimeRun());
        // Inside its last call the timer is no longer live, so this arms a fresh one.
        EXPECT_FALSE(node->isScheduled("once"));
        if (at.size() == 1) node->scheduleOnce(once, 2.f, "once");
    };
    node->scheduleOnce(once, 1.f, "once");
    EXPECT_TRUE(node->isScheduled("once"));
    advance(5.0);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 1.0, 1e-3);
    EXPECT_NEAR(at[1], 3.0, 1e-3);
    EXPECT_FALSE(node->isScheduled("once"));
}

// Timers here are found by key and target address, so any object can own them. At 20 s the 5 s
// timer has made 4 calls and the 10 s timer 2; removing "upload" leaves "retry" to reach 3 at 30
// s. The callbacks write into the local object, so its timers must be gone before it leaves scope.
TEST_F(SchedulerTest, NonNodeTargetOwnsTimers) {
    struct Global {
        int uploads = 0;
        int retries = 0;
    } global;
    scheduler()->schedule([&](float) { ++global.uploads; }, &global, 5.f, false, "upload");
    scheduler()->schedule([&](float) { ++global.retries; }, &global, 10.f, false, "retry");
    EXPECT_TRUE(scheduler()->isScheduled("upload", &global));
    advance(20.0);
    EXPECT_EQ(global.uploads, 4);
    EXPECT_EQ(global.retries, 2);
    scheduler()->unschedule("upload", &global);
    advance(10.0);
    EXPECT_EQ(global.uploads, 4);
    EXPECT_EQ(global.retries, 3);
    scheduler()->unscheduleAllForTarget(&global);
    EXPECT_EQ(scheduler()->getTimerCount(), 0u);
}

TEST_F(SchedulerTest, TimersDueInOneTickRunInSchedulingOrder) {
    Node* other = Node::create();
    scene->addChild(other, -5);  // drawn earlier, scheduled later
    std::vector<std::string> order;
    other->scheduleOnce([&](float) { order.push_back("first"); }, 1.f, "a");
    node->scheduleOnce([&](float) { order.push_back("second"); }, 1.f, "b");
    // Going back to the first node tells the two possible orders apart: grouping by target would
    // give first, third, second.
    other->scheduleOnce([&](float) { order.push_back("third"); }, 1.f, "c");
    advance(1.0);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "third"}));
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenSchedulingOrderBeforeTimers) {
    std::vector<std::string> order;
    struct Updater : Node {
        // A local struct cannot use the test's local variables, so each node gets a pointer to the
        // shared list.
        std::vector<std::string>* order = nullptr;
        std::string label;
        void update(float) override { order->push_back(label); }
    };
    auto make = [&](const char* label, int priority) {
        auto* n = new Updater();
        n->order = &order;
        n->label = label;
        // After autorelease() the scene's reference is what keeps the node alive, so addChild has
        // to come before the next frame.
        n->autorelease();
        scene->addChild(n);
        n->scheduleUpdateWithPriority(priority);
        return n;
    };
    make("p5", 5);
    make("p0a", 0);
    Updater* late = make("m1", -1);
    make("p0b", 0);
    // If 100 took effect, "m1" would run after "p5" instead of first.
    late->scheduleUpdateWithPriority(100);  // scheduling again changes nothing
    node->schedule([&](float) { order.push_back("timer"); }, 0.f, "timer");
    step();
    EXPECT_EQ(order, (std::vector<std::string>{"m1", "p0a", "p0b", "p5", "timer"}));
}

TEST_F(SchedulerTest, UpdateGetsTheFrameDtAndScheduleUpdateTwiceCallsOnce) {
    struct Counter : Node {
        int calls = 0;
        float lastDt = 0;
        void update(float dt) override {
            ++calls;
            lastDt = dt;
        }
    };
    auto* counter = new Counter();
    counter->autorelease();
    scene->addChild(counter);
    counter->scheduleUpdate();
    counter->scheduleUpdate();
    // A second registration would give 6 calls here instead of 3.
    step(3);
    EXPECT_EQ(counter->calls, 3);
    EXPECT_FLOAT_EQ(counter->lastDt, kFrame);
    EXPECT_TRUE(counter->isScheduled(kUpdateKey));
    counter->unscheduleUpdate();
    step(3);
    EXPECT_EQ(counter->calls, 3);
}

TEST_F(SchedulerTest, UnscheduleAllCallbacksIncludesTheUpdate) {
    struct Counter : Node {
        int calls = 0;
        void update(float) override { ++calls; }
    };
    auto* counter = new Counter();
    counter->autorelease();
    scene->addChild(counter);
    int ticks = 0;
    counter->scheduleUpdate();
    counter->schedule([&](float) { ++ticks; }, 0.f, "tick");
    // Not due within these six frames, so ticks counts "tick" alone; this timer is there to show
    // that one still waiting is removed too.
    counter->schedule([&](float) { ++ticks; }, 30.f, "playtime");
    step();
    counter->unscheduleAllCallbacks();
    step(5);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(counter->isScheduled("playtime"));
    EXPECT_FALSE(counter->isScheduled(kUpdateKey));
}

TEST_F(SchedulerTest, TimerScheduledDuringAFrameCountsFromThatFrame) {
    std::vector<int> frames;
    int frame = 0;
    struct Starter : Node {
        std::function<void()> onFirstUpdate;
        void update(float) override {
            // The member is emptied before the call, so the function runs in the first update
            // only, and the temporary keeps its captures alive while it runs.
            if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)();
        }
    };
    auto* starter = new Starter();
    starter->autorelease();
    scene->addChild(starter);
    starter->onFirstUpdate = [&] {
        node->schedule([&](float) { frames.push_back(frame); }, 1.f / 60.f, "inside");
    };
    starter->scheduleUpdate();
    // Timers run after updates in a frame, so a timer armed in frame 1's update could still be
    // ticked in that frame. Being handed frame 1's dt would make the list start with 1.
    for (frame = 1; frame <= 3; ++frame) step();
    // Scheduled in frame 1's update stage: its first call is one interval later, in frame 2.
    EXPECT_EQ(frames, (std::vector<int>{2, 3}));
}

TEST_F(SchedulerTest, PausedNodeKeepsItsElapsedTimeAndChildrenGoOn) {
    Node* child = Node::create();
    node->addChild(child);
    int parentCalls = 0;
    int childCalls = 0;
    node->schedule([&](float) { ++parentCalls; }, 1.f, "tick");
    child->schedule([&](float) { ++childCalls; }, 1.f, "tick");
    advance(0.5);
    node->pause();
    EXPECT_TRUE(scheduler()->isTargetPaused(node));
    // The child reaches 3.5 s and has called at 1, 2 and 3 s, while the parent stays at 0.5 s.
    advance(3.0);
    EXPECT_EQ(parentCalls, 0);
    EXPECT_EQ(childCalls, 3);
    node->resume();
    advance(0.4);
    EXPECT_EQ(parentCalls, 0);
    advance(0.2);  // 0.5 + 0.6 counted
    EXPECT_EQ(parentCalls, 1);
}

TEST_F(SchedulerTest, PauseAndResumeWithinOneFrameLosesNoTime) {
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 1.f / 60.f, "tick");
    // Main-thread tasks run early in the frame, after its time has begun: the frame's dt must
    // still reach the timer.
    for (int i = 0; i < 10; ++i) {
        // One task per frame, each run by the step() that follows. The interval equals one frame,
        // so a dt lost to the pause would leave fewer than ten calls.
        MainThreadQueue::instance().post([this] {
            node->pause();
            node->resume();
        });
        step();
    }
    EXPECT_EQ(calls, 10);
}

TEST_F(SchedulerTest, NodeRemovingItselfInItsOwnTimerIsSafe) {
    Node* doomed = Node::create();
    scene->addChild(doomed);
    int calls = 0;
    doomed->schedule(
        [&, doomed](float) {
            ++calls;
            doomed->removeFromParent();  // last reference goes; the scheduler holds it until we return
        },
        0.01f, "tick");
    advance(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(SchedulerTest, DirectorPauseStopsTimersUpdatesAndNonNodeTargetsUntilResume) {
    // Even an empty object has an address of its own, which is all a target needs.
    struct Global {
    } global;
    int nodeCalls = 0;
    int globalCalls = 0;
    int hookCalls = 0;
    node->schedule([&](float) { ++nodeCalls; }, 1.f, "tick");
    scheduler()->schedule([&](float) { ++globalCalls; }, &global, 1.f, false, "upload");
    Director::getInstance()->addFrameHook(100, [&](float) { ++hookCalls; });
    advance(0.5);
    // The exact number of hook calls so far does not matter; the test only compares against it,
    // equal while paused and greater after resuming.
    int hooksBefore = hookCalls;
    Director::getInstance()->pause();
    advance(5.0);
    EXPECT_EQ(nodeCalls, 0);
    EXPECT_EQ(globalCalls, 0);
    EXPECT_EQ(hookCalls, hooksBefore);
    Director::getInstance()->resume();
    // Only running time counts: 0.5 + 0.4 = 0.9 s gives no call, and the next 0.2 s brings both 1
    // s timers past due.
    advance(0.4);
    EXPECT_EQ(nodeCalls, 0);
    advance(0.2);
    EXPECT_EQ(nodeCalls, 1);
    EXPECT_EQ(globalCalls, 1);
    EXPECT_GT(hookCalls, hooksBefore);
    scheduler()->unscheduleAllForTarget(&global);
}

TEST_F(SchedulerTest, SchedulerWithoutDirectorStartsItsOwnFrames) {
    Scheduler standalone;
    int target = 0;
    std::vector<float> dts;
    standalone.schedule([&](float dt) { dts.push_back(dt); }, &target, 0.5f, false, "t");
    // Four updates make 1.0 s, with calls at 0.5 and 1.0 s. Each dt is the interval, not the 0.25
    // s step. Both values are exact in binary, so the vectors can be compared without a tolerance.
    for (int i = 0; i < 4; ++i) standalone.update(0.25f);
    EXPECT_EQ(dts, (std::vector<float>{0.5f, 0.5f}));
}

}  // namespace
