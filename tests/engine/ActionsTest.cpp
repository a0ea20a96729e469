// Actions and easings, driven through the director's frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "support/Harness.h"

using namespace engine;

namespace engine {
// Googletest finds this overload through argument-dependent lookup, which is why it sits in the
// namespace of Vec2; failed comparisons then show coordinates instead of raw bytes.
void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace engine

namespace {

// Tests that pass no frame time count in these units: thirty of them make up 0.5 seconds, and 24
// make up 0.4.
constexpr float kFrame = testsupport::kFrameSeconds;

/// A node that implements every interface an action may drive, and records what it was told.
class Probe : public Node, public Flippable, public ProgressTarget, public OrbitTarget, public GridTarget {
public:
    // Returns an autoreleased node, so the caller owns no reference. It must be added to a parent
    // or retained before the pool is drained.
    static Probe* create() {
        auto* probe = new (std::nothrow) Probe();
        if (probe && probe->init()) {
            probe->autorelease();
            return probe;
        }
        // Reached with a null pointer when the allocation failed, where delete does nothing, or
        // with a node whose init() failed.
        delete probe;
        return nullptr;
    }

    // The flips are stored apart from the scale, so a test can tell a real flip from one faked
    // with a negative scale.
    void setFlippedX(bool flipped) override { flippedX = flipped; }
    void setFlippedY(bool flipped) override { flippedY = flipped; }
    bool isFlippedX() const override { return flippedX; }
    bool isFlippedY() const override { return flippedY; }
    float getPercentage() const override { return percentage; }
    void setPercentage(float value) override { percentage = value; }
    void setOrbitAngle(float degrees) override { orbitAngle = degrees; }
    float getOrbitAngle() const override { return orbitAngle; }
    // Appends instead of overwriting, so a test can count one entry per frame and compare the
    // seeds of neighbouring frames.
    void setGridShake(const GridShake& shake) override { shakes.push_back(shake); }
    // Only counts; the recorded shakes stay readable after the jitter has been removed.
    void clearGridShake() override { ++shakeClears; }

    bool flippedX = false;
    bool flippedY = false;
    float percentage = 0.f;
    float orbitAngle = 0.f;
    std::vector<GridShake> shakes;
    int shakeClears = 0;

protected:
    // Not public, so a probe comes from create() and has passed init() before a test sees it.
    Probe() = default;
};

// Gives each test a running scene with one probe in it. Tests set the probe's state, hand it an
// action, then call frames() to advance time; with runAction alone no step of the action is
// carried out.
class ActionsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = runEmptyScene();
        probe = Probe::create();
        // The scene's reference is what keeps the probe alive. The fixture's own pointer is raw
        // and dangles once the probe leaves the scene, unless the test has retained it.
        scene->addChild(probe);
    }

    /// Runs `count` frames of `dt` seconds; `frameNumber` counts them (1 in the first frame).
    void frames(int count, float dt = kFrame) {
        // The length is set on each call, so a test can mix frame lengths without one call's
        // choice leaking into the next.
        setFrameSeconds(dt);
        for (int i = 0; i < count; ++i) {
            // Counted before the step, so a callback fired inside the step reads the number of the
            // frame it runs in.
            ++frameNumber;
            step();
        }
    }

    Scene* scene = nullptr;
    Probe* probe = nullptr;
    int frameNumber = 0;
};

// --- Tweens: a table of (action, frame time, samples) ------------------------------------------

struct Sample {
    // Cumulative, not a distance from the previous sample, so a case must list its samples in
    // ascending order.
    int frame;                    // frames run so far
    // Needs as many values, in the same order, as the case's read function returns.
    std::vector<float> expected;  // the property read after that frame
};

struct TweenCase {
    // Also becomes part of the googletest name, so it must be unique in the table and use only
    // letters and digits.
    std::string name;
    // Sets the start value from which the action interpolates; it runs before the action is made.
    std::function<void(Probe*)> prepare;
    // A factory and not a ready action, because the table is built while tests are being
    // registered, before a fixture has set up the engine.
    std::function<Action*()> make;
    // Returns a list so that one comparison serves single values, pairs and colours alike.
    std::function<std::vector<float>(Probe*)> read;
    float dt;
    std::vector<Sample> samples;
};

void PrintTo(const TweenCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<float> position(Probe* p) {
    return {p->getPositionX(), p->getPositionY()};
}
std::vector<float> scale(Probe* p) {
    return {p->getScaleX(), p->getScaleY()};
}
std::vector<float> rotation(Probe* p) {
    return {p->getRotation()};
}
// Widened to float so that whole-number channels go through the same comparison as positions.
std::vector<float> opacity(Probe* p) {
    return {float(p->getOpacity())};
}
std::vector<float> color(Probe* p) {
    return {float(p->getColor().r), float(p->getColor().g), float(p->getColor().b)};
}
std::vector<float> percentage(Probe* p) {
    return {p->getPercentage()};
}
// The scale is read with the angle so that a turn imitated by squeezing the node would fail the
// case.
std::vector<float> orbit(Probe* p) {
    return {p->getOrbitAngle(), p->getScaleX(), p->getScaleY()};
}

// Builds a prepare step. The coordinates are captured by value because the lambda outlives this
// call inside the table.
auto at(float x, float y) {
    return [x, y](Probe* p) { p->setPosition(x, y); };
}

// clang-format off
std::vector<TweenCase> tweenCases() {
    // For cases that start from a new node's defaults: scale 1, rotation 0, full opacity and
    // white.
    const auto none = [](Probe*) {};
    // Expected values are worked out by hand. MoveTo from (10, 20) to (110, -20) is a quarter done
    // after one 0.25 s frame: 10 + 25 = 35 and 20 - 10 = 10. Its sample at frame 6 checks that the
    // end value holds after completion. Opacities are rounded: a quarter of 255 is 63.75, read as
    // 64. A jump adds its arc to the straight path: two hops of height 40 peak at a quarter and
    // three quarters. A BezierConfig lists the end point first, then the two control points.
    return {
        {"MoveTo", at(10, 20), [] { return MoveTo::create(1.f, Vec2(110, -20)); }, position, 0.25f,
         {{1, {35, 10}}, {2, {60, 0}}, {3, {85, -10}}, {4, {110, -20}}, {6, {110, -20}}}},
        {"MoveBy", at(100, 100), [] { return MoveBy::create(0.5f, Vec2(0, -65)); }, position, 0.125f,
         {{2, {100, 67.5f}}, {4, {100, 35}}}},
        {"MoveByTinyDuration", at(0, 0), [] { return MoveBy::create(0.01f, Vec2(50, -280)); }, position, kFrame,
         {{1, {50, -280}}}},
        {"ScaleToUniform", none, [] { return ScaleTo::create(1.f, 3.f); }, scale, 0.25f,
         {{1, {1.5f, 1.5f}}, {4, {3, 3}}}},
        {"ScaleToPerAxis", [](Probe* p) { p->setScale(0.5f); }, [] { return ScaleTo::create(1.f, 0.55f, 0.4f); },
         scale, 0.5f, {{1, {0.525f, 0.45f}}, {2, {0.55f, 0.4f}}}},
        {"ScaleToFromZero", [](Probe* p) { p->setScale(0.f); }, [] { return ScaleTo::create(1.f, 1.f); }, scale,
         0.25f, {{1, {0.25f, 0.25f}}, {4, {1, 1}}}},
        {"ScaleBy", [](Probe* p) { p->setScale(1.5f); }, [] { return ScaleBy::create(1.f, 2.f); }, scale, 0.5f,
         {{1, {2.25f, 2.25f}}, {2, {3, 3}}}},
        {"RotateToIsLiteral", none, [] { return RotateTo::create(1.f, 720.f); }, rotation, 0.25f,
         {{1, {180}}, {2, {360}}, {4, {720}}}},
        {"RotateToNegative", [](Probe* p) { p->setRotation(90.f); }, [] { return RotateTo::create(1.f, -720.f); },
         rotation, 0.5f, {{1, {-315}}, {2, {-720}}}},
        {"RotateBy", [](Probe* p) { p->setRotation(30.f); }, [] { return RotateBy::create(1.f, -60.f); }, rotation,
         0.5f, {{1, {0}}, {2, {-30}}}},
        {"FadeTo", [](Probe* p) { p->setOpacity(200); }, [] { return FadeTo::create(1.f, 80); }, opacity, 0.25f,
         {{1, {170}}, {2, {140}}, {4, {80}}}},
        {"FadeIn", [](Probe* p) { p->setOpacity(0); }, [] { return FadeIn::create(1.f); }, opacity, 0.25f,
         {{1, {64}}, {4, {255}}}},
        {"FadeOut", none, [] { return FadeOut::create(1.f); }, opacity, 0.5f, {{1, {128}}, {2, {0}}}},
        {"FadeOutOfNoTime", none, [] { return FadeOut::create(0.f); }, opacity, kFrame, {{1, {0}}}},
        {"TintTo", none, [] { return TintTo::create(1.f, 127, 127, 127); }, color, 0.5f,
         {{1, {191, 191, 191}}, {2, {127, 127, 127}}}},
        {"JumpBy", at(0, 0), [] { return JumpBy::create(1.f, Vec2(100, 0), 40.f, 2); }, position, 0.25f,
         {{1, {25, 40}}, {2, {50, 0}}, {3, {75, 40}}, {4, {100, 0}}}},
        {"JumpToOwnPositionJumpsInPlace", at(50, 50), [] { return JumpTo::create(1.f, Vec2(50, 50), 30.f, 1); },
         position, 0.5f, {{1, {50, 80}}, {2, {50, 50}}}},
        {"JumpToFallsWithHops", at(0, 0), [] { return JumpTo::create(0.5f, Vec2(20, -500), 60.f, 2); }, position,
         0.125f, {{1, {5, -125 + 60}}, {2, {10, -250}}, {4, {20, -500}}}},
        {"BezierTo", at(0, 0),
         [] { return BezierTo::create(1.f, BezierConfig{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)}); }, position,
         0.25f, {{1, {15.625f, 56.25f}}, {2, {50, 75}}, {4, {100, 0}}}},
        {"BezierBy", at(10, 10),
         [] { return BezierBy::create(1.f, BezierConfig{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)}); }, position,
         0.5f, {{1, {60, 85}}, {2, {110, 10}}}},
        {"ProgressTo", [](Probe* p) { p->setPercentage(20.f); }, [] { return ProgressTo::create(1.f, 100.f); },
         percentage, 0.5f, {{1, {60}}, {2, {100}}}},
        {"OrbitCameraTurnsWithoutScaling", none,
         [] { return OrbitCamera::create(0.4f, 1.f, 0.f, 0.f, 90.f, 0.f, 0.f); }, orbit, 0.1f,
         {{2, {45, 1, 1}}, {4, {90, 1, 1}}}},
        {"OrbitCameraSecondHalf", none, [] { return OrbitCamera::create(0.4f, 1.f, 0.f, -90.f, 90.f, 0.f, 0.f); },
         orbit, 0.2f, {{1, {-45, 1, 1}}, {2, {0, 1, 1}}}},
    };
}
// clang-format on

class TweenTest : public ActionsTest, public ::testing::WithParamInterface<TweenCase> {};

// Returns void because ASSERT_EQ leaves its function with a plain return.
void expectValues(const std::vector<float>& actual, const std::vector<float>& expected,
                  const std::string& where) {
    // A size mismatch ends this call before the loop could index past the shorter list; the
    // calling test still goes on to its next sample.
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // The tolerance is 0.001 for expected values up to 1 in size and grows in proportion above
        // that: -500 may be off by 0.5, while 0.25 may be off by 0.001.
        EXPECT_NEAR(actual[i], expected[i], 1e-3f * std::max(1.f, std::fabs(expected[i])))
            << where << " value " << i;
    }
}

}  // namespace

// Plays one table row: prepare the probe, start the action, then advance to each sample's frame
// and compare.
TEST_P(TweenTest, SamplesMatchLinearInterpolation) {
    const TweenCase& c = GetParam();
    c.prepare(probe);
    probe->runAction(c.make());
    int run = 0;
    for (const Sample& sample : c.samples) {
        // Runs only the frames still to go. With samples at 1, 2, 3, 4 and 6, the last round runs
        // two.
        frames(sample.frame - run, c.dt);
        run = sample.frame;
        expectValues(c.read(probe), sample.expected, c.name + " after frame " + std::to_string(run));
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, TweenTest, ::testing::ValuesIn(tweenCases()),
                         [](const ::testing::TestParamInfo<TweenCase>& info) { return info.param.name; });

// --- Easings: each curve at t = 0.25, 0.5, 0.75 and 1 -----------------------------------------

struct EaseCase {
    std::string name;
    // Puts the easing under test around the plain move that the test body supplies.
    std::function<ActionInterval*(ActionInterval*)> wrap;
    // The eased move goes from x = 0 to x = 100, so the position reads directly as a percentage;
    // values below 0 or above 100 are intended overshoot.
    float at25, at50, at75;  // eased progress x 100
};

void PrintTo(const EaseCase& c, std::ostream* os) {
    *os << c.name;
}

class EaseTest : public ActionsTest, public ::testing::WithParamInterface<EaseCase> {};

// Shares one linear move between all curves, so a difference in position can come only from the
// easing.
TEST_P(EaseTest, CurveAtQuarterSteps) {
    const EaseCase& c = GetParam();
    probe->setPosition(0, 0);
    probe->runAction(c.wrap(MoveTo::create(1.f, Vec2(100, 0))));
    // The last entry is fixed because each of these curves has to finish at full progress.
    const float expected[] = {c.at25, c.at50, c.at75, 100.f};
    for (int i = 0; i < 4; ++i) {
        frames(1, 0.25f);
        EXPECT_NEAR(probe->getPositionX(), expected[i], 2e-3f) << c.name << " at t = " << 0.25 * (i + 1);
    }
    // Compared without tolerance: a curve whose formula lands slightly off 1 in floating point
    // must still leave the target on its end value.
    EXPECT_EQ(probe->getPositionX(), 100.f) << "ends exactly on the end value";
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

// The figures follow from the curves' formulas. EaseIn with rate 3 at a quarter is 0.25 cubed, or
// 1.5625 percent; EaseOut with rate 3 is the cube root of 0.25, or 62.9961. BackOut mirrors
// BackIn, so its value at a quarter is 100 minus BackIn's at three quarters: 100 - 18.25903 =
// 81.74097.
INSTANTIATE_TEST_SUITE_P(
    Actions, EaseTest,
    ::testing::Values(EaseCase{"InRate3", [](ActionInterval* a) { return EaseIn::create(a, 3.f); }, 1.5625f,
                               12.5f, 42.1875f},
                      EaseCase{"InRate5", [](ActionInterval* a) { return EaseIn::create(a, 5.f); },
                               0.0976563f, 3.125f, 23.7305f},
                      EaseCase{"OutRate3", [](ActionInterval* a) { return EaseOut::create(a, 3.f); },
                               62.9961f, 79.3701f, 90.856f},
                      EaseCase{"OutRate4", [](ActionInterval* a) { return EaseOut::create(a, 4.f); },
                               70.7107f, 84.0896f, 93.0605f},
                      EaseCase{"OutRate5", [](ActionInterval* a) { return EaseOut::create(a, 5.f); },
                               75.7858f, 87.0551f, 94.4088f},
                      EaseCase{"InOutRate3", [](ActionInterval* a) { return EaseInOut::create(a, 3.f); },
                               6.25f, 50.f, 93.75f},
                      EaseCase{"BackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -6.41366f,
                               -8.76975f, 18.25903f},
                      EaseCase{"BackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 81.74097f,
                               108.76975f, 106.41366f},
                      EaseCase{"ElasticOutPeriod03",
                               [](ActionInterval* a) { return EaseElasticOut::create(a); }, 91.16117f,
                               101.5625f, 100.55243f},
                      EaseCase{"BounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); },
                               47.265625f, 76.5625f, 97.265625f}),
    [](const ::testing::TestParamInfo<EaseCase>& info) { return info.param.name; });

// An elastic curve is still swinging close to its end, so the step has to be set to its exact end
// value before the following call reads the scale.
TEST_F(ActionsTest, EasedSequenceStepEndsExactlyBeforeTheNextStep) {
    probe->setScale(0.7f);
    float scaleAtCall = 0.f;
    probe->runAction(Sequence::create(EaseElasticOut::create(ScaleTo::create(0.4f, 0.5f), 0.3f),
                                      CallFunc::create([&] { scaleAtCall = probe->getScale(); }), nullptr));
    // 24 frames of a sixtieth of a second are the 0.4 s of the scaling, so the call must come in
    // the last of them.
    frames(24);
    EXPECT_EQ(scaleAtCall, 0.5f);
}

// BackIn dips below zero early on, and a fractional power of a negative number, as in an ease-out,
// is NaN. A NaN position would spread to whatever is computed from it.
TEST_F(ActionsTest, NestedEasingsSwingingBeforeTheStartStayFinite) {
    probe->setPosition(0, 0);
    probe->runAction(EaseOut::create(EaseBackIn::create(MoveTo::create(1.f, Vec2(100, 0))), 3.f));
    for (int i = 0; i < 4; ++i) {
        frames(1, 0.25f);
        // Only finiteness is checked along the way, since the exact blend of the two curves is not
        // the point here.
        EXPECT_TRUE(std::isfinite(probe->getPositionX())) << "frame " << i + 1;
    }
    EXPECT_EQ(probe->getPositionX(), 100.f);
}

// An overshooting ease asks the spawn for progress beyond 1. The longest step follows it past its
// end, while the shorter one stays at its own end value.
TEST_F(ActionsTest, OvershootingEaseSwingsTheLongestSpawnStep) {
    probe->setPosition(0, 0);
    probe->runAction(EaseBackOut::create(
        Spawn::create(MoveTo::create(1.f, Vec2(100, 0)), ScaleTo::create(0.5f, 2.f), nullptr)));
    frames(2, 0.25f);
    // Halfway through, BackOut gives 1.0876975, so the move stands about 8.77 beyond its target.
    EXPECT_NEAR(probe->getPositionX(), 108.76975f, 2e-3f);
    EXPECT_EQ(probe->getScale(), 2.f) << "the shorter step completed";
    frames(2, 0.25f);
    EXPECT_EQ(probe->getPositionX(), 100.f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

// Eased progress passes 1 at half time, but that is not the end of the sequence: the move swings
// past its target, and the call must wait until the real duration is over.
TEST_F(ActionsTest, OvershootingEaseSwingsTheLastTimedStepAndCallsWaitForTheEnd) {
    probe->setPosition(0, 0);
    int callFrame = -1;
    // The zero-length delay in front checks that an instant first step does not confuse the choice
    // of the step that swings.
    probe->runAction(
        EaseBackOut::create(Sequence::create(DelayTime::create(0.f), MoveBy::create(1.f, Vec2(100, 0)),
                                             CallFunc::create([&] { callFrame = frameNumber; }), nullptr)));
    frames(2, 0.25f);
    EXPECT_NEAR(probe->getPositionX(), 108.76975f, 2e-3f);
    EXPECT_EQ(callFrame, -1);
    frames(2, 0.25f);
    EXPECT_EQ(probe->getPositionX(), 100.f);
    // Four frames of 0.25 s make the full second, so the call fires once time, not eased progress,
    // has reached the end.
    EXPECT_EQ(callFrame, 4);
}

// --- Sequences ----------------------------------------------------------------------------------

TEST_F(ActionsTest, CallAfterMoveFiresInTheFrameTheMoveCompletes) {
    // The start is fixed so that the position seen by the call can be compared exactly.
    probe->setPosition(0, 0);
    int callFrame = -1;
    Vec2 positionAtCall;
    probe->runAction(Sequence::create(MoveBy::create(0.5f, Vec2(100, 0)), CallFunc::create([&] {
                                          callFrame = frameNumber;
                                          // Copied inside the call, because a check after the
                                          // frame could not tell whether the move had finished
                                          // before or after the call.
                                          positionAtCall = probe->getPosition();
                                      }),
                                      nullptr));
    // One frame short of the 0.5 s the move takes, so neither the end position nor the call may
    // have been reached.
    frames(29);
    EXPECT_EQ(callFrame, -1);
    EXPECT_LT(probe->getPositionX(), 100.f);
    frames(1);
    EXPECT_EQ(callFrame, 30);
    EXPECT_EQ(positionAtCall, Vec2(100, 0));
}

// Instant steps and timed steps of zero length all complete within one frame, in order, instead of
// taking a frame each.
TEST_F(ActionsTest, ZeroSecondStepsAddNoFrame) {
    std::vector<std::string> calls;
    // Captures the fixture, not the current count, so each entry shows the frame in which the call
    // fires, for example a@1.
    auto record = [&](const char* name) {
        return CallFunc::create(
            [&calls, name, this] { calls.push_back(name + std::string("@") + std::to_string(frameNumber)); });
    };
    // The braced list knows its own length, so unlike the variadic form it takes no closing
    // nullptr.
    probe->runAction(Sequence::create({record("a"), MoveBy::create(0.f, Vec2(5, 0)), DelayTime::create(0.f),
                                       record("b"), FadeOut::create(0.f), Hide::create(), record("c")}));
    EXPECT_TRUE(calls.empty()) << "nothing runs inside runAction";
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1", "c@1"}));
    EXPECT_EQ(probe->getPositionX(), 5.f);
    EXPECT_EQ(probe->getOpacity(), 0);
    EXPECT_FALSE(probe->isVisible());
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

// A delay that began one frame late would push the last mark to 61; 0.5 s is 30 frames, so the
// marks belong at 30, 30 and 60.
TEST_F(ActionsTest, DelaysChainWithoutLosingFrames) {
    std::vector<int> callFrames;
    auto mark = [&] { return CallFunc::create([&] { callFrames.push_back(frameNumber); }); };
    probe->runAction(Sequence::create(DelayTime::create(0.5f), mark(), DelayTime::create(0.f), mark(),
                                      DelayTime::create(0.5f), mark(), nullptr));
    // Runs 30 frames beyond the last expected mark so that a repeated or late call would show up
    // in the list.
    frames(90);
    EXPECT_EQ(callFrames, (std::vector<int>{30, 30, 60}));
}

TEST_F(ActionsTest, LeftoverTimeGoesToTheNextStep) {
    probe->setPosition(0, 0);
    probe->runAction(
        Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), MoveBy::create(0.1f, Vec2(0, 10)), nullptr));
    // The first move uses 0.1 s of the frame and hands on 0.05 s, half of the second move's
    // duration, which gives y = 5 in the same frame.
    frames(1, 0.15f);
    EXPECT_NEAR(probe->getPositionX(), 10.f, 1e-4f);
    EXPECT_NEAR(probe->getPositionY(), 5.f, 1e-3f);
    // The total of 0.3 s exceeds the sequence's 0.2 s; the surplus must not carry the position
    // past (10, 10).
    frames(1, 0.15f);
    EXPECT_EQ(probe->getPosition(), Vec2(10, 10));
}

TEST_F(ActionsTest, SequenceIgnoresNullSteps) {
    int calls = 0;
    // A typed null pointer stands for an absent step. It has to be skipped, whereas the literal
    // nullptr at the end closes the argument list.
    FiniteTimeAction* missing = nullptr;
    probe->runAction(Sequence::create(missing, CallFunc::create([&] { ++calls; }), missing,
                                      CallFunc::create([&] { ++calls; }), nullptr));
    frames(1);
    EXPECT_EQ(calls, 2);
}

TEST_F(ActionsTest, EmptySequenceCompletesInItsFirstStep) {
    FiniteTimeAction* missing = nullptr;
    probe->runAction(Sequence::create(missing, nullptr));
    // Even with no steps, the action counts as running until a frame steps it.
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

// At the end of the first 0.25 s, b fires and the spawn begins with no time left over, so c fires
// at once but e waits. The second frame completes e's delay and the spawn with it, and only then
// may d follow.
TEST_F(ActionsTest, NestedSequencesKeepStepOrder) {
    std::string order;
    auto mark = [&](char c) { return CallFunc::create([&order, c] { order += c; }); };
    probe->runAction(Sequence::create(
        Sequence::create(mark('a'), DelayTime::create(0.25f), mark('b'), nullptr),
        Spawn::create(mark('c'), Sequence::create(DelayTime::create(0.25f), mark('e'), nullptr), nullptr),
        mark('d'), nullptr));
    frames(1, 0.25f);
    EXPECT_EQ(order, "abc");
    frames(1, 0.25f);
    EXPECT_EQ(order, "abced");
}

// --- Spawn, repeats ----------------------------------------------------------------------------

TEST_F(ActionsTest, SpawnRunsStepsTogetherAndLastsAsLongAsTheLongest) {
    probe->setPosition(0, 0);
    int calls = 0;
    // Mixes a long, a short and an instant step to show that each keeps its own timing inside one
    // spawn.
    probe->runAction(Spawn::create(MoveBy::create(1.f, Vec2(100, 0)), FadeTo::create(0.5f, 0),
                                   CallFunc::create([&] { ++calls; }), nullptr));
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(probe->getPositionX(), 25.f);
    // Halfway through the 0.5 s fade, 255 has dropped to 127.5, which is stored as 128.
    EXPECT_EQ(probe->getOpacity(), 128);
    EXPECT_EQ(calls, 1);
    frames(1, 0.25f);
    EXPECT_EQ(probe->getOpacity(), 0);
    // The fade is over, but the spawn stays active until the one-second move ends.
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
    frames(2, 0.25f);
    EXPECT_EQ(probe->getPositionX(), 100.f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverNeverCompletesAndCarriesLeftoverTime) {
    probe->setPosition(0, 0);
    int passes = 0;
    probe->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++passes; }), nullptr)));
    // Eight frames of 0.25 s are 2 s, or four passes of 0.5 s. Each pass moves on from where the
    // last one ended, giving x = 40.
    frames(8, 0.25f);
    EXPECT_EQ(passes, 4);
    EXPECT_NEAR(probe->getPositionX(), 40.f, 1e-3f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);

    int ticks = 0;
    auto* other = Node::create();
    scene->addChild(other);
    other->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++ticks; }), nullptr)));
    // A 0.25 s frame holds two passes of 0.1 s and carries 0.05 s over; dropping that remainder
    // would give 8 ticks in four frames, not 10.
    frames(4, 0.25f);
    EXPECT_EQ(ticks, 10) << "several passes in one frame";
}

// A pass of zero length uses up no time, so looping until the frame's time is spent would never
// end. One pass per frame is the rule.
TEST_F(ActionsTest, RepeatForeverOfAnInstantStepRunsOncePerFrame) {
    int calls = 0;
    probe->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }), nullptr)));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionsTest, RepeatForeverAfterADelayInASequence) {
    probe->setRotation(0.f);
    // An endless step can stand last in a sequence, which then never completes either.
    probe->runAction(Sequence::create(DelayTime::create(0.5f),
                                      RepeatForever::create(RotateBy::create(0.5f, 90.f)), nullptr));
    // The delay takes the whole first frame and leaves nothing for the rotation, so the angle is
    // still exactly zero.
    frames(1, 0.5f);
    EXPECT_EQ(probe->getRotation(), 0.f);
    frames(3, 0.5f);
    EXPECT_NEAR(probe->getRotation(), 270.f, 1e-3f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
}

// The endless step keeps the spawn running, yet the finite move must still be brought to its exact
// end and stay there, here for a further second.
TEST_F(ActionsTest, SpawnWithARepeatForeverStepRunsForeverAndStillEndsItsTimedSteps) {
    probe->setPosition(0, 0);
    probe->runAction(Spawn::create(RepeatForever::create(RotateBy::create(0.5f, 90.f)),
                                   MoveBy::create(1.f, Vec2(100, 0)), nullptr));
    frames(8, 0.25f);
    EXPECT_EQ(probe->getPositionX(), 100.f);
    EXPECT_NEAR(probe->getRotation(), 360.f, 1e-3f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, RepeatRunsTheGivenNumberOfPasses) {
    probe->setPosition(0, 0);
    int passes = 0;
    probe->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)), CallFunc::create([&] { ++passes; }), nullptr),
        3));
    // Each pass lasts one frame, so the count must reach two here without running ahead.
    frames(2, 0.25f);
    EXPECT_EQ(passes, 2);
    // Only one of these three frames has a pass left to run; the other two show that nothing
    // happens after the third pass.
    frames(3, 0.25f);
    EXPECT_EQ(passes, 3);
    EXPECT_NEAR(probe->getPositionX(), 30.f, 1e-4f);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

// --- Blink and visibility -----------------------------------------------------------------------

TEST_F(ActionsTest, BlinkTogglesAndEndsWithTheVisibilityItBeganWith) {
    // Both starting states are tried, because a blink that simply ended visible would pass the
    // first round alone.
    for (bool startVisible : {true, false}) {
        auto* node = Node::create();
        scene->addChild(node);
        node->setVisible(startVisible);
        node->runAction(Blink::create(1.f, 2));
        std::vector<bool> seen;
        for (int i = 0; i < 8; ++i) {
            frames(1, 0.125f);
            seen.push_back(node->isVisible());
        }
        // Each of the two blinks lasts 0.5 s and shows the opposite state first, up to and
        // including its middle: frames 1 and 2 give a, frame 3 gives b. Frame 4 falls exactly on
        // the start of the second blink, so it gives a again. Frame 8 ends the action in the
        // starting state.
        const bool a = !startVisible, b = startVisible;
        EXPECT_EQ(seen, (std::vector<bool>{a, a, b, a, a, a, b, b})) << "start visible " << startVisible;
        EXPECT_EQ(node->isVisible(), startVisible);
    }
}

TEST_F(ActionsTest, StoppedBlinkRestoresVisibility) {
    auto* blink = Blink::create(3.f, 3);
    probe->runAction(blink);
    // A quarter of the way into the first one-second blink, inside its hidden half.
    frames(1, 0.25f);
    ASSERT_FALSE(probe->isVisible());
    // Stopped while the node is hidden; without a restore on stopping, it would remain invisible.
    probe->stopAction(blink);
    EXPECT_TRUE(probe->isVisible());
}

TEST_F(ActionsTest, InstantsSetVisibilityPositionAndFlip) {
    probe->runAction(Sequence::create(Hide::create(), Place::create(Vec2(7, 8)), FlipX::create(true),
                                      FlipY::create(true), nullptr));
    frames(1);
    EXPECT_FALSE(probe->isVisible());
    EXPECT_EQ(probe->getPosition(), Vec2(7, 8));
    EXPECT_TRUE(probe->flippedX);
    EXPECT_TRUE(probe->flippedY);
    EXPECT_EQ(probe->getScaleX(), 1.f) << "a flip does not mirror through the scale";

    // Starts from the hidden state left above, so the toggle has to make the probe visible.
    probe->runAction(Sequence::create(ToggleVisibility::create(), FlipX::create(false), nullptr));
    frames(1);
    EXPECT_TRUE(probe->isVisible());
    EXPECT_FALSE(probe->flippedX);
    // Show changes nothing on a visible node; the toggle after it hides the node, which also
    // confirms the order of the steps.
    probe->runAction(Sequence::create(Show::create(), ToggleVisibility::create(), nullptr));
    frames(1);
    EXPECT_FALSE(probe->isVisible());
}

// A plain node implements none of the interfaces these actions drive. They must log the mismatch,
// leave the node alone and still come to an end.
TEST_F(ActionsTest, ActionsOnATargetWithoutTheInterfaceLogAndDoNothing) {
    auto* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(Spawn::create(FlipX::create(true), ProgressTo::create(0.1f, 50.f),
                                   OrbitCamera::create(0.1f, 1, 0, 0, 90, 0, 0),
                                   Shaky3D::create(0.1f, Size(10, 10), 5, false), nullptr));
    // The timed steps last 0.1 s, or six frames, so ten are enough for the whole spawn to finish.
    frames(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(logContains("FlipX: the target cannot be flipped"));
    EXPECT_TRUE(logContains("ProgressTo: the target shows no percentage"));
    EXPECT_TRUE(logContains("OrbitCamera: the target cannot turn"));
    EXPECT_TRUE(logContains("Shaky3D: the target has no grid"));
}

// --- Removal and stopping ----------------------------------------------------------------------

TEST_F(ActionsTest, NodeRemovingItselfFromItsOwnCallStopsTheRest) {
    bool laterStepRan = false;
    // Watches the probe without keeping it alive, so it can show that removal really destroyed the
    // node.
    WeakRef<Probe> weak(probe);
    // The node is removed while its own sequence is executing, so the sequence has to survive the
    // loss of its target and skip the remaining call.
    probe->runAction(Sequence::create(CallFunc::create([this] { probe->removeFromParent(); }),
                                      CallFunc::create([&] { laterStepRan = true; }), nullptr));
    frames(2);
    EXPECT_FALSE(laterStepRan);
    // The fixture's probe pointer dangles from here on; the checks go through the weak reference
    // and the scene only.
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, RemoveSelfWithCleanupStopsTheSequence) {
    bool laterStepRan = false;
    // Holds the probe beyond its removal so that its parent and action count can still be read;
    // the release at the end balances this.
    probe->retain();
    probe->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(),
                                      CallFunc::create([&] { laterStepRan = true; }), nullptr));
    frames(1, 0.2f);
    EXPECT_EQ(probe->getParent(), scene);
    // Brings the elapsed time from 0.2 s to 0.4 s, past the 0.25 s delay, so the removal happens
    // in this frame.
    frames(1, 0.2f);
    EXPECT_EQ(probe->getParent(), nullptr);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
    frames(2);
    EXPECT_FALSE(laterStepRan);
    probe->release();
}

TEST_F(ActionsTest, CallStoppingItsOwnNodesActionsEndsTheSequence) {
    int calls = 0;
    probe->runAction(Sequence::create(CallFunc::create([&] {
                                          ++calls;
                                          // Stops the very sequence that is making this call,
                                          // which must notice on return and not go on to its next
                                          // step.
                                          probe->stopAllActions();
                                      }),
                                      CallFunc::create([&] { ++calls; }), nullptr));
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, StoppingAFinishedKeptActionIsANoOpAndRunningItAgainStartsAfresh) {
    probe->setPosition(0, 0);
    auto* move = MoveBy::create(0.25f, Vec2(10, 0));
    // Completion drops the action from the node, so the test keeps its own reference to examine
    // and reuse it.
    move->retain();
    probe->runAction(move);
    // The move is finished after the first frame; the second shows that it adds nothing more.
    frames(2, 0.25f);
    ASSERT_EQ(probe->getPosition(), Vec2(10, 0));
    EXPECT_TRUE(move->isDone());
    // Both ways of stopping are tried on the finished action: through the node, which no longer
    // runs it, and directly on the action.
    probe->stopAction(move);
    move->stop();
    EXPECT_EQ(probe->getPosition(), Vec2(10, 0));

    // Restarting must clear the elapsed time and take the present position as the new start, so
    // the second run goes from 10 to 20.
    probe->runAction(move);
    EXPECT_FALSE(move->isDone());
    frames(1, 0.25f);
    EXPECT_EQ(probe->getPosition(), Vec2(20, 0));
    move->release();
}

TEST_F(ActionsTest, StopAllActionsStopsOnlyThatNodesActions) {
    auto* child = Node::create();
    // The second node is made a child on purpose: stopping a node's actions must not reach down to
    // its children.
    probe->addChild(child);
    probe->setPosition(0, 0);
    child->setPosition(0, 0);
    probe->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    child->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    frames(1, 0.25f);
    probe->stopAllActions();
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(probe->getPositionX(), 25.f);
    // This is the child's position relative to its parent, so it shows just the child's own
    // half-finished move.
    EXPECT_FLOAT_EQ(child->getPositionX(), 50.f);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, StopByTagStopsTheTaggedAction) {
    auto* poll = RepeatForever::create(Sequence::create(DelayTime::create(0.1f), nullptr));
    poll->setTag(1234);
    probe->runAction(poll);
    probe->runAction(FadeOut::create(1.f));
    // Looked up before any frame has run: a tagged action can be found as soon as it is started.
    EXPECT_EQ(probe->getActionByTag(1234), poll);
    probe->stopActionByTag(1234);
    EXPECT_EQ(probe->getActionByTag(1234), nullptr);
    // The fade carries a different tag and must go on running.
    EXPECT_EQ(probe->getNumberOfRunningActions(), 1u);
}

// --- Moves add up ------------------------------------------------------------------------------

TEST_F(ActionsTest, RelativeMovesRunningAtOnceAddUp) {
    probe->setPosition(0, 0);
    probe->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    probe->runAction(JumpBy::create(1.f, Vec2(0, 50), 10.f, 1));
    frames(4, 0.25f);
    EXPECT_NEAR(probe->getPositionX(), 100.f, 1e-3f);
    EXPECT_NEAR(probe->getPositionY(), 50.f, 1e-3f);
}

TEST_F(ActionsTest, MoveByKeepsAPositionSetWhileItRuns) {
    probe->setPosition(0, 0);
    probe->runAction(MoveBy::create(1.f, Vec2(100, 0)));
    frames(2, 0.25f);
    // Shifts the node in the middle of the move. A position recomputed from the stored start would
    // lose these 30 units; the move has to add to whatever position it finds.
    probe->setPosition(probe->getPosition() + Vec2(0, 30));
    frames(2, 0.25f);
    EXPECT_EQ(probe->getPosition(), Vec2(100, 30));
}

// --- Progress, grid, clones --------------------------------------------------------------------

TEST_F(ActionsTest, OverlappingProgressActionsBothRun) {
    probe->setPercentage(0.f);
    auto* first = ProgressTo::create(0.5f, 100.f);
    // Needed to ask whether the action is done after the node has let go of it.
    first->retain();
    probe->runAction(first);
    frames(1, 0.25f);
    auto* second = ProgressTo::create(0.25f, 10.f);
    probe->runAction(second);
    EXPECT_EQ(probe->getNumberOfRunningActions(), 2u);
    frames(1, 0.25f);
    EXPECT_TRUE(first->isDone()) << "the later action did not stop the earlier one";
    EXPECT_EQ(probe->getNumberOfRunningActions(), 0u);
    first->release();
}

TEST_F(ActionsTest, ShakyGridJittersWithItsOwnGeneratorAndStoppingRestores) {
    // Draws the value that seed 42 yields first, then seeds again so that the same value is next
    // in line. If the shaking took even one number from this generator, the later draw would
    // differ.
    random::seedC(42);
    const int expectedDraw = random::nextC();
    random::seedC(42);

    // Far longer than the test runs, so the action is still active when it is stopped by hand.
    auto* shaky = Shaky3D::create(100.f, Size(8, 8), 5, false);
    probe->runAction(shaky);
    frames(3);
    ASSERT_EQ(probe->shakes.size(), 3u);
    EXPECT_EQ(probe->shakes[0].range, 5);
    EXPECT_EQ(probe->shakes[0].gridSize, Size(8, 8));
    EXPECT_FALSE(probe->shakes[0].shakeZ);
    EXPECT_FALSE(probe->shakes[0].tiles);
    EXPECT_NE(probe->shakes[0].seed, probe->shakes[1].seed) << "a fresh jitter every frame";
    EXPECT_EQ(random::nextC(), expectedDraw) << "the app's generator was not touched";

    probe->stopAction(shaky);
    EXPECT_EQ(probe->shakeClears, 1);
    // The jitter goes to the grid only; the node's own position is never displaced.
    EXPECT_EQ(probe->getPosition(), Vec2(0, 0));

    probe->runAction(ShakyTiles3D::create(0.05f, Size(10, 10), 5, false));
    // Four frames outlast the 0.05 s duration, so this action ends by itself, without a call to
    // stop it.
    frames(4);
    EXPECT_TRUE(probe->shakes.back().tiles);
    EXPECT_EQ(probe->shakeClears, 2) << "ending removes the jitter too";
}

// The clone is taken after the original has been started, so it must carry over the steps but none
// of the original's target or progress.
TEST_F(ActionsTest, CloneRunsIndependentlyOnAnotherNode) {
    int calls = 0;
    auto* original =
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++calls; }), nullptr);
    auto* other = Node::create();
    scene->addChild(other);
    probe->setPosition(0, 0);
    other->setPosition(100, 0);
    probe->runAction(original);
    other->runAction(original->clone());
    frames(1, 0.25f);
    EXPECT_FLOAT_EQ(probe->getPositionX(), 5.f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 105.f);
    frames(1, 0.25f);
    // The cloned call refers to the same counter as the original's, so both completions are added
    // up here.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(probe->getPositionX(), 10.f);
    EXPECT_EQ(other->getPositionX(), 110.f);
}

// Uses no fixture, since creating actions and asking for their duration needs neither a scene nor
// frames.
TEST(ActionCreate, BadArgumentsGiveNullOrASafeAction) {
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 3.f), nullptr);
    // An easing reshapes progress over a known duration, which an endless action cannot supply.
    EXPECT_EQ(EaseBackOut::create(RepeatForever::create(DelayTime::create(1.f))), nullptr);
    // A negative duration is raised to zero, giving an instant move instead of null.
    auto* negative = MoveBy::create(-1.f, Vec2(1, 1));
    ASSERT_NE(negative, nullptr);
    EXPECT_EQ(negative->getDuration(), 0.f);
    // Steps of a sequence follow one another, so their durations add up: 0.5 + 0.25 = 0.75. Those
    // of a spawn overlap, so the longest one counts.
    EXPECT_EQ(
        Sequence::create(MoveBy::create(0.5f, Vec2()), DelayTime::create(0.25f), nullptr)->getDuration(),
        0.75f);
    EXPECT_EQ(Spawn::create(MoveBy::create(0.5f, Vec2()), DelayTime::create(0.25f), nullptr)->getDuration(),
              0.5f);
    // No frames run in this test, so the autoreleased actions made above are released by hand.
    AutoreleasePool::instance().clear();
}
