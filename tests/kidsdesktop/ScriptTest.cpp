// The run-script language: what each step means, and a script played into a running scene.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Script.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerTouch.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SoftwareRenderer.h"
#include "engine/TextInput.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/ui/Button.h"
#include "support/Harness.h"
#include "support/TestFiles.h"

using desktop::ScriptPlayer;
using desktop::ScriptStep;
using K = ScriptStep::Kind;

namespace {

// --- Parsing ---------------------------------------------------------------------------------

// Every whitespace character is blank: a line of form feeds or vertical tabs is skipped, and
// they separate the words of a step as a space does.
TEST(ScriptParseTest, EveryWhitespaceCountsAsBlank) {
    // The flag "true" asks for inline parsing, where a semicolon ends a step just as a newline
    // does. Blank pieces give no step and no error, so the row of mixed blanks parses successfully
    // to an empty script.
    const struct {
        const char* name;
        std::string text;
        std::size_t steps;
    } rows[] = {
        {"form feed line", "wait 1\n\f\nquit\n", 2},
        {"vertical tab line", "wait 1\n\v\nquit\n", 2},
        {"mixed blanks", "\t\f \v\r\n", 0},
        {"form feed between words", "wait\f1\n", 1},
        {"vertical tab in an inline list", "wait 1;\v;quit", 2},
    };
    for (const auto& row : rows) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_TRUE(desktop::parseScript(row.text, "script", true, steps, error)) << row.name << ": " << error;
        EXPECT_EQ(steps.size(), row.steps) << row.name;
    }
    // The rows above only count steps. This shows that the word after a form feed is also read as
    // the step's value.
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(desktop::parseScript("wait\f2.5", "script", true, steps, error)) << error;
    EXPECT_DOUBLE_EQ(steps[0].seconds, 2.5);
}

// Parses in file form (the flag is false), so only newlines end a step. The text has 13 lines; the
// "#" line and the empty one give no step, which leaves 11.
TEST(ScriptParseTest, EveryStepKindReadsItsValues) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(
        desktop::parseScript("# start\n"
                             "wait 1.5\n"
                             "\n"
                             "tap 100 -20.5\n"
                             "drag 1 2 3 4\n"
                             "drag 1 2 3 4 2\n"
                             "tilt 0.5 -1\n"
                             "key  hello  world\\n\n"
                             "screenshot first-1.png_b\n"
                             "background\n"
                             "foreground\n"
                             "quit\n"
                             "pace real\n",
                             "s.txt", false, steps, error))
        << error;
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[0].kind, K::Wait);
    EXPECT_DOUBLE_EQ(steps[0].seconds, 1.5);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(steps[1].kind, K::Tap);
    EXPECT_DOUBLE_EQ(steps[1].values[1], -20.5);
    EXPECT_EQ(steps[2].kind, K::Drag);
    // A drag without a fifth number takes half a second; the next one gives its own time, 2.
    EXPECT_DOUBLE_EQ(steps[2].seconds, 0.5);
    EXPECT_DOUBLE_EQ(steps[2].values[3], 4);
    EXPECT_DOUBLE_EQ(steps[3].seconds, 2);
    EXPECT_EQ(steps[4].kind, K::Tilt);
    EXPECT_DOUBLE_EQ(steps[4].values[1], -1);
    EXPECT_EQ(steps[5].kind, K::Key);
    // The blanks between "key" and its text are dropped, while the two blanks inside the text
    // stay. The escape is still a backslash and an "n" here: the parser leaves it alone and it
    // becomes a return only when the step is played.
    EXPECT_EQ(steps[5].text, "hello  world\\n");
    EXPECT_EQ(steps[6].kind, K::Screenshot);
    EXPECT_EQ(steps[6].text, "first-1.png_b");
    EXPECT_EQ(steps[7].kind, K::Background);
    EXPECT_EQ(steps[8].kind, K::Foreground);
    EXPECT_EQ(steps[9].kind, K::Quit);
    EXPECT_EQ(steps[10].kind, K::Pace);
    EXPECT_EQ(steps[10].text, "real");
}

// loadScript takes either the steps themselves or the path of a script file; this text is read as
// steps. The blank piece after the last semicolon adds nothing, so three steps come out.
TEST(ScriptParseTest, InlineStepsAreSeparatedBySemicolons) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(desktop::loadScript("wait 1; tap 5 6;screenshot a ;", steps, error)) << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].kind, K::Tap);
    EXPECT_EQ(steps[2].text, "a");
}

// The repetition is unrolled while parsing: 1 wait, 3 tapshown and 1 key make 5 steps, and the
// player never sees a "repeat".
TEST(ScriptParseTest, ARepeatedStepIsThatStepOnceAFrameAsManyTimesAsAsked) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(desktop::loadScript("wait 1; repeat 3 tapshown FOOD; repeat 1 key a b", steps, error)) << error;
    ASSERT_EQ(steps.size(), 5u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(steps[i].kind, K::TapShown);
        EXPECT_EQ(steps[i].text, "FOOD");
        // The copies keep the place of the piece they came from, the second, so a failure in any
        // of them points at the "repeat" that was written.
        EXPECT_EQ(steps[i].line, 2);
    }
    EXPECT_EQ(steps[4].kind, K::Key);
    EXPECT_EQ(steps[4].text, "a b");
}

TEST(ScriptParseTest, AScriptFileKeepsSemicolonsInsideSteps) {
    // The process id in the name keeps test processes running side by side from writing over each
    // other's script.
    std::string path =
        (std::filesystem::temp_directory_path() / ("kids-script-" + std::to_string(getpid()))).string();
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before loadScript opens it.
    std::ofstream(path) << "key a;b\nwait 2\n";
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(desktop::loadScript(path, steps, error)) << error;
    std::filesystem::remove(path);
    ASSERT_EQ(steps.size(), 2u);
    // Read inline, the same line would split into "key a" and an unknown step "b". In a file the
    // semicolon is ordinary text.
    EXPECT_EQ(steps[0].text, "a;b");
}

// One malformed script and a piece of the error it must give. The name becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct BadStep {
    const char* name;
    const char* text;
    const char* message;
};

class ScriptBadStepTest : public ::testing::TestWithParam<BadStep> {};

// A refusal is all or nothing: with "wait 1; jump 3" the first step is good, yet no steps are
// handed back, so a caller cannot play half a script by mistake.
TEST_P(ScriptBadStepTest, IsRefusedWithItsPlace) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(desktop::parseScript(GetParam().text, "script", true, steps, error));
    EXPECT_TRUE(steps.empty());
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Inline pieces are numbered like lines, which is why the second piece of "wait 1; jump 3" is
// reported as script:2. A bad step inside a repeat is reported with its own message at the place
// of the repeat.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScriptBadStepTest,
    ::testing::Values(BadStep{"UnknownStep", "wait 1; jump 3", "script:2: unknown step \"jump\""},
                      BadStep{"WaitWithoutTime", "wait", "script:1: expected \"wait SECONDS\""},
                      BadStep{"NegativeWait", "wait -1", "cannot be negative"},
                      BadStep{"WaitNotANumber", "wait soon", "\"soon\" is not a number"},
                      BadStep{"WaitInfinite", "wait inf", "\"inf\" is not a number"},
                      BadStep{"TapOneNumber", "tap 1", "expected \"tap X Y\""},
                      BadStep{"TapThreeNumbers", "tap 1 2 3", "expected \"tap X Y\""},
                      BadStep{"TapWithUnits", "tap 10px 2", "\"10px\" is not a number"},
                      BadStep{"DragTooShort", "drag 1 2 3", "expected \"drag"},
                      BadStep{"DragZeroTime", "drag 1 2 3 4 0", "more than 0"},
                      BadStep{"KeyWithoutText", "key", "expected \"key TEXT\""},
                      BadStep{"ShotWithSlash", "screenshot ../x", "screenshot: a name is"},
                      BadStep{"ShotHidden", "screenshot .x", "screenshot: a name is"},
                      BadStep{"QuitWithWord", "quit now", "expected \"quit\""},
                      BadStep{"TapNodeWithoutName", "tapnode", "expected \"tapnode NAME\""},
                      BadStep{"SwipeToWithTwoNames", "swipeto a b", "expected \"swipeto NAME\""},
                      BadStep{"LenientWithoutOnOrOff", "lenient maybe", "lenient: \"on\" or \"off\", not \"maybe\""},
                      BadStep{"TapShownTwoNames", "tapshown a b", "expected \"tapshown NAME\""},
                      BadStep{"WaitNodeBadTime", "waitnode x soon", "\"soon\" is not a number"},
                      BadStep{"WaitNodeNegative", "waitnode x -1", "cannot be negative"},
                      BadStep{"PaceOtherWord", "pace slow", "pace: \"real\" or \"fast\", not \"slow\""},
                      BadStep{"RepeatWithoutStep", "repeat 3", "expected \"repeat N STEP\""},
                      BadStep{"RepeatNotWhole", "repeat 2.5 wait 1", "a whole number"},
                      BadStep{"RepeatNone", "repeat 0 wait 1", "a whole number"},
                      BadStep{"RepeatTooMany", "repeat 1000000 wait 1", "a whole number"},
                      BadStep{"RepeatOfRepeat", "repeat 2 repeat 2 wait 1", "not itself repeated"},
                      BadStep{"RepeatOfBadStep", "repeat 2 tap 1", "script:1: expected \"tap X Y\""},
                      BadStep{"PaceWithoutWord", "pace", "expected \"pace real|fast\""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Playing ---------------------------------------------------------------------------------

// Records what it is typed.
class Typist : public engine::TextInputReceiver {
public:
    // The prefix tells typed text apart from the other two events, so typing the word "return"
    // could not be mistaken for the return key.
    void insertText(const std::string& utf8) override { events.push_back("text:" + utf8); }
    void deleteBackward() override { events.push_back("backspace"); }
    void returnPressed() override { events.push_back("return"); }
    std::vector<std::string> events;
};

// A scene with two targets that do not overlap: a button that counts presses and clicks, and a pad
// that records a finger's path. Tests play a script through play() and then read the recorded
// fields.
class ScriptPlayTest : public testsupport::EngineTest {
protected:
    void setUpServices() override {
        // The scene has to be running before the rest is set up, because the button and the pad
        // are added to it and the pad's listener takes its turn from the scene graph.
        scene = runEmptyScene();
        // A 200 x 100 red button over (100, 100) .. (300, 200).
        ASSERT_TRUE(
            testsupport::writePng(tempDir() + "button.png", 200, 100, engine::Color4B(255, 0, 0, 255)));
        button = engine::ui::Button::create(tempDir() + "button.png");
        ASSERT_NE(button, nullptr);
        // This is the button's middle: 200 - 100 to 200 + 100 across and 150 - 50 to 150 + 50 up
        // give the area stated above.
        button->setPosition(engine::Vec2(200.f, 150.f));
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            // Only the start of a press is timed. The tests on waiting compare these times, so a
            // later release must not add an entry.
            if (type == engine::ui::Widget::TouchEventType::BEGAN)
                pressedAt.push_back(clock().monotonicSeconds());
        });
        scene->addChild(button);

        // A 300 x 200 pad over (400, 100) .. (700, 300) that records where a finger goes.
        pad = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 300.f, 200.f);
        // Here the position is the lower left corner, unlike the button's, which is its middle.
        pad->setPosition(400.f, 100.f);
        scene->addChild(pad);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // A finger that lands outside the pad is refused, so "moves" and "released" hold only
        // touches that began on it. The box is in the coordinates of the pad's parent and the
        // touch in those of the world; they agree because the parent is the scene itself.
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            return pad->getBoundingBox().containsPoint(touch->getLocation());
        };
        listener->onTouchMoved = [this](engine::Touch* touch, engine::Event*) {
            moves.push_back(touch->getLocation());
        };
        listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            released = touch->getLocation();
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, pad);
    }
    // Both are shared by the whole process rather than owned by the scene. Left alone, the
    // accelerometer that the tilt test turns on and the pictures loaded here would carry over to
    // the next test.
    void tearDownServices() override {
        engine::Device::setAccelerometerEnabled(false);
        engine::TextureCache::destroyInstance();
    }

    /// Plays the script to its end as the program does: the player, then a frame.
    ScriptPlayer play(const std::string& text, ScriptPlayer::Hooks hooks = {}, int maxFrames = 2000) {
        // The steps are parsed afresh and given to a new player on each call, but the fixture's
        // records are not reset. A test that plays twice therefore compares running totals, such
        // as 2 clicks after the second script.
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_TRUE(desktop::parseScript(text, "script", true, steps, error)) << error;
        ScriptPlayer player(std::move(steps), std::move(hooks));
        // The limit of 2000 frames, about 33 s at 60 a second, keeps a script that never ends from
        // hanging the test. The player then comes back unfinished, so tests that care check
        // finished().
        for (int frame = 0; frame < maxFrames; ++frame) {
            // The player acts before the frame and is given the time run so far, so a touch it
            // sends is seen by the frame that follows.
            player.beforeFrame(runner().getTimeRun());
            // Checked between the player and the frame, so reaching the end costs no extra frame.
            // The exact counts of 90 and 61 in the tests below depend on this order.
            if (player.finished()) break;
            runner().stepFrame();
            ++framesRun;
        }
        return player;
    }

    // The scene graph holds these nodes; the pointers here are plain ones, good only while the
    // nodes stay in it.
    engine::Scene* scene = nullptr;
    engine::ui::Button* button = nullptr;
    engine::LayerColor* pad = nullptr;
    // Readings of the test clock, not of the wall clock, so they can be compared almost exactly.
    std::vector<double> pressedAt;
    std::vector<engine::Vec2> moves;
    // Keeps only the last release of a touch that began on the pad; a later tap elsewhere leaves
    // it as it was.
    engine::Vec2 released;
    int clicks = 0;
    int framesRun = 0;
};

// The first point is well inside the button, the second outside it, and the third one unit short
// of its upper right corner, which makes two clicks of three taps.
TEST_F(ScriptPlayTest, ATapReachesTheButtonUnderItOnly) {
    ScriptPlayer player = play("tap 150 150; tap 50 50; tap 299 199");
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(pressedAt.size(), 2u);
}

TEST_F(ScriptPlayTest, TapNodeTapsTheShownNodeOfThatName) {
    button->setName("go");
    ScriptPlayer player = play("tapnode go; tapnode go");
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(clicks, 2);

    // A hidden ancestor hides the node; a name that is not there fails the run and it goes on.
    button->setVisible(false);
    // Three steps that must not click: a hidden node, an unknown name, and a plain tap at the
    // place where the hidden button lies. The total stays at the 2 clicks of the first script.
    ScriptPlayer hidden = play("tapnode go; tapnode nothing-here; tap 150 150");
    EXPECT_TRUE(hidden.failed());
    EXPECT_TRUE(hidden.finished());
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptPlayTest, TapShownTapsANodeOnlyWhileItIsShownAndNeverFails) {
    button->setName("comes-and-goes");
    ScriptPlayer shown = play("tapshown comes-and-goes");
    EXPECT_FALSE(shown.failed());
    EXPECT_EQ(clicks, 1);
    // Still growing from nothing: not shown yet.
    button->setScale(0.001f);
    // At this scale the button is 0.2 x 0.1 units, too small to count as shown, so the step is
    // passed over instead of failing.
    ScriptPlayer growing = play("tapshown comes-and-goes");
    EXPECT_FALSE(growing.failed());
    EXPECT_EQ(clicks, 1);
    button->setScale(1.f);
    button->setVisible(false);
    ScriptPlayer hidden = play("tapshown comes-and-goes; tapshown nothing-here");
    EXPECT_FALSE(hidden.failed());
    EXPECT_TRUE(hidden.finished());
    EXPECT_EQ(clicks, 1);
}

// The button appears after 1 s, well inside the 5 s allowed, and the tap must follow at once
// instead of waiting out the rest.
TEST_F(ScriptPlayTest, WaitNodeHoldsUntilTheNodeIsShown) {
    button->setName("late");
    button->setVisible(false);
    scene->scheduleOnce([this](float) { button->setVisible(true); }, 1.0f, "show-late");
    ScriptPlayer player = play("waitnode late 5; tapnode late");
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(pressedAt.size(), 1u);
    // The reading is compared with 1.0 directly, so this counts on a test clock that stands near 0
    // when the script begins. The tolerance is 3 frames.
    EXPECT_NEAR(pressedAt[0], 1.0, 0.05);
}

// Unlike a missed tap, a node that never comes ends the run: the steps after it would act on the
// wrong screen. So quitRequested() is set and the tap is not made.
TEST_F(ScriptPlayTest, WaitNodeThatNeverComesFailsAndEndsTheRun) {
    ScriptPlayer player = play("waitnode never 0.5; tap 150 150");
    EXPECT_TRUE(player.failed());
    EXPECT_TRUE(player.quitRequested());
    EXPECT_EQ(clicks, 0);
    // Half a second is 30 frames, and 3 either way are allowed.
    EXPECT_NEAR(framesRun / 60.0, 0.5, 0.05);
}

TEST_F(ScriptPlayTest, WaitHoldsTheNextStepForItsTime) {
    double start = clock().monotonicSeconds();
    play("wait 1.5; tap 150 150");
    ASSERT_EQ(pressedAt.size(), 1u);
    // 90 frames of 1/60 s pass before the tap, not one more.
    EXPECT_NEAR(pressedAt[0] - start, 1.5, 1e-9);
    EXPECT_EQ(framesRun, 90);
}

TEST_F(ScriptPlayTest, ALastWaitHoldsTheEndOfTheScript) {
    ScriptPlayer player = play("tap 150 150; wait 1");
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(clicks, 1);
    // One frame after the tap, then the second of waiting.
    EXPECT_EQ(framesRun, 61);
}

// Start and end both lie on the pad, so the one listener sees the whole drag.
TEST_F(ScriptPlayTest, ADragMovesEveryFrameAndReleasesAtTheEnd) {
    play("drag 410 110 690 290 0.5");
    // Compared exactly: the finger must end on the given point itself, not on the sum of 30
    // rounded steps.
    EXPECT_EQ(released, engine::Vec2(690.f, 290.f));
    // 30 frames of travel: 29 moves on the way and the last one onto the end point.
    ASSERT_EQ(moves.size(), 30u);
    // Strictly growing, so no frame may repeat the point of the one before.
    for (std::size_t i = 1; i < moves.size(); ++i) EXPECT_GT(moves[i].x, moves[i - 1].x);
    // Entry 14 is the 15th move of 30, half of the way: 410 + 140 = 550 across and 110 + 90 = 200
    // up.
    EXPECT_NEAR(moves[14].x, 410.f + 280.f * 15.f / 30.f, 1e-3);
    EXPECT_NEAR(moves[14].y, 110.f + 180.f * 15.f / 30.f, 1e-3);
    EXPECT_EQ(moves.back(), engine::Vec2(690.f, 290.f));
    EXPECT_EQ(clicks, 0);
}

// The wait of 0.05 s is 3 frames long, which is what shows the first tilt being sent again while
// another step is running.
TEST_F(ScriptPlayTest, ATiltIsSentBeforeEveryFrameUntilTheNext) {
    engine::Device::setAccelerometerEnabled(true);
    std::vector<double> xs;
    auto* listener = engine::EventListenerAcceleration::create(
        [&](engine::Acceleration* a, engine::Event*) { xs.push_back(a->x); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  pad);
    play("tilt 0.5 0; wait 0.05; tilt -0.25 0");
    ASSERT_GE(xs.size(), 4u);
    EXPECT_DOUBLE_EQ(xs.front(), 0.5);
    EXPECT_DOUBLE_EQ(xs.back(), -0.25);
    // The first and last readings are checked above. Those between must all still be 0.5, so the
    // new tilt may not show before its own step.
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) EXPECT_DOUBLE_EQ(xs[i], 0.5) << i;
}

TEST_F(ScriptPlayTest, KeysGoToTheFocusedReceiverWithReturnAndBackspace) {
    Typist typist;
    engine::textinput::setFocus(&typist);
    ScriptPlayer player = play("key 小明 ab\\b\\\\\\n");
    // The focus was given the address of a local object, so it is let go before that object ends.
    engine::textinput::releaseFocus(&typist);
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(typist.events, (std::vector<std::string>{"text:小明 ab", "backspace", "text:\\", "return"}));
}

// No test object takes the focus here. Dropping the text silently would let a script pass without
// having typed anything, so the step fails and logs why.
TEST_F(ScriptPlayTest, KeysWithNothingFocusedFailTheRun) {
    ScriptPlayer player = play("key hello");
    EXPECT_TRUE(player.failed());
    EXPECT_TRUE(logContains("nothing takes typed text"));
}

TEST_F(ScriptPlayTest, ScreenshotWritesTheFrameAsAPicture) {
    engine::SoftwareRenderer renderer;
    renderer.setThreadCount(0);
    ScriptPlayer::Hooks hooks;
    std::string path = tempDir() + "after-tap.png";
    // The step hands over only its name; the hook draws the scene, adds the folder and the ending,
    // and returns whether the file was written. The player judges the step by that result.
    hooks.screenshot = [&](const std::string& name) {
        renderer.renderScene(engine::Director::getInstance()->getRunningScene());
        return renderer.saveFrame(tempDir() + name + ".png");
    };
    ScriptPlayer player = play("tap 150 150; screenshot after-tap", hooks);
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(clicks, 1);

    engine::Image shot;
    ASSERT_TRUE(shot.initWithImageFile(path));
    ASSERT_EQ(shot.getWidth(), 1136);
    // The button's middle is red in the picture (rows from the top), the pad blue, the corner black.
    const auto& rgba = shot.getData();
    // Four bytes a pixel, row after row. Scene heights count from the bottom and picture rows from
    // the top, so a height of 150 in a picture 768 high is row 618.
    auto pixel = [&](int x, int y) { return &rgba[(std::size_t(y) * shot.getWidth() + x) * 4]; };
    const uint8_t* middle = pixel(200, 768 - 150);
    EXPECT_EQ(middle[0], 255);
    EXPECT_EQ(middle[1], 0);
    EXPECT_EQ(pixel(550, 768 - 200)[2], 255);
    const uint8_t* corner = pixel(5, 5);
    EXPECT_EQ(corner[0], 0);
}

TEST_F(ScriptPlayTest, AFailedScreenshotFailsTheRunAndTheScriptGoesOn) {
    ScriptPlayer::Hooks hooks;
    hooks.screenshot = [](const std::string&) { return false; };
    ScriptPlayer player = play("screenshot a; tap 150 150", hooks);
    EXPECT_TRUE(player.failed());
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(logContains("screenshot \"a\" was not written"));
}

// The quit ends the script with a step left over: 6 of the 7 steps run and the tap never comes.
// The pace hook gets true for "real" and false for "fast".
TEST_F(ScriptPlayTest, BackgroundForegroundPaceAndQuitInOrder) {
    std::vector<std::string> calls;
    ScriptPlayer::Hooks hooks;
    hooks.background = [&] { calls.push_back("background"); };
    hooks.foreground = [&] { calls.push_back("foreground"); };
    hooks.pace = [&](bool real) { calls.push_back(real ? "real" : "fast"); };
    ScriptPlayer player = play("background; pace real; wait 1; pace fast; foreground; quit; tap 150 150", hooks);
    EXPECT_TRUE(player.quitRequested());
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "real", "fast", "foreground"}));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(player.stepsRun(), 6u);
}

}  // namespace

namespace {

// Whether a point lies inside a node's box, away from its middle by a tenth of each side.
bool insideAwayFromCentre(engine::Node* node, engine::Vec2 point) {
    // The node's box is in its parent's coordinates, so its corner is moved to the world's before
    // a touch is compared with it. The size is taken as it is, which fits parents that are neither
    // scaled nor turned.
    engine::Rect box = node->getBoundingBox();
    engine::Vec2 world = node->getParent()->convertToWorldSpace(box.origin);
    engine::Rect shown(world, box.size);
    engine::Vec2 centre(shown.getMidX(), shown.getMidY());
    // The point must be off the middle both across and up. For a box of 20 x 20 that means at
    // least 2 units on each axis, with a small allowance for rounding.
    return shown.containsPoint(point) && std::abs(point.x - centre.x) >= 0.1f * shown.size.width - 1e-3f &&
           std::abs(point.y - centre.y) >= 0.1f * shown.size.height - 1e-3f;
}

// A drag between two named nodes: from a point of the first to a point of the second.
TEST_F(ScriptPlayTest, DragNodeDragsFromOneShownNodeToAnother) {
    // On the pad, whose listener takes the finger.
    auto* from = engine::Node::create();
    from->setContentSize(engine::Size(20.f, 20.f));
    // Relative to the pad at (400, 100), so on the screen this node covers (430, 140) to (450,
    // 160). The player has to turn a nested node's place into the world's.
    from->setPosition(30.f, 40.f);
    from->setName("from");
    pad->addChild(from);
    auto* to = engine::Node::create();
    to->setContentSize(engine::Size(20.f, 20.f));
    to->setPosition(630.f, 240.f);
    to->setName("to");
    // The target hangs under the scene, not the pad: the two ends of a drag need not share a
    // parent, and the target needs no listener.
    scene->addChild(to);
    ScriptPlayer player = play("dragnode from to 0.5");
    EXPECT_FALSE(player.failed());
    EXPECT_TRUE(insideAwayFromCentre(to, released)) << released.x << " " << released.y;
    ASSERT_EQ(moves.size(), 30u);
    // A drag that started anywhere on the first node is past 440 by its 11th move of 30, having
    // covered over a third of about 200 units.
    EXPECT_GT(moves[10].x, 440.f);

    // A missing target fails the step just as a missing start would, and the script still reaches
    // its end.
    ScriptPlayer missing = play("dragnode from nowhere");
    EXPECT_TRUE(missing.failed());
    EXPECT_TRUE(missing.finished());
}

// Things that take another name once dropped are dragged until none of the name is left.
TEST_F(ScriptPlayTest, DragNodesDragsWhileANodeOfTheNameIsShown) {
    // All three pieces lie on the pad, so its listener also records where each drag ends.
    for (float x : {430.f, 480.f, 530.f}) {
        auto* piece = engine::Node::create();
        piece->setContentSize(engine::Size(20.f, 20.f));
        piece->setPosition(x, 140.f);
        piece->setName("piece");
        scene->addChild(piece);
    }


    auto* to = engine::Node::create();
    to->setContentSize(engine::Size(20.f, 20.f));
    to->setPosition(630.f, 240.f);
    to->setName("to");
    scene->addChild(to);
    std::vector<engine::Vec2> starts;
    auto* placer = engine::EventListenerTouchOneByOne::create();
    // Taking the touch here does not swallow it: the pad still sees the drags and the button still
    // gets the final tap.
    placer->onTouchBegan = [&starts](engine::Touch* touch, engine::Event*) {
        starts.push_back(touch->getLocation());
        return true;
    };
    // Each release renames the first piece left and leaves the loop at once, so one drag places
    // one piece. The final tap's release finds none and changes nothing.
    placer->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        for (engine::Node* child : scene->getChildren())
            if (child->getName() == "piece") return child->setName("placed");
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(placer, -1);
    // The first step uses up all three pieces. The second then finds no node of the name, which
    // for this step means the work is done.
    ScriptPlayer player = play("dragnodes piece to 0.1; dragnodes piece to; tap 150 150");
    EXPECT_FALSE(player.failed()) << "none left is no failure";
    EXPECT_EQ(starts.size(), 4u) << "three drags and the tap";
    // The name is looked up anew for each drag: with the piece at 430 renamed, the next start
    // falls in the box of the one at 480.
    EXPECT_TRUE(starts[1].x > 480.f && starts[1].x < 500.f && starts[1].y > 140.f && starts[1].y < 160.f)
        << "the second piece is where the first was";
    // The last tap began off the pad, so this is still the release of the third drag.
    EXPECT_TRUE(insideAwayFromCentre(to, released));
    EXPECT_EQ(clicks, 1);
    // A listener with a fixed priority is tied to no node that would take it away, and this one
    // writes to a local vector, so it is removed before the test ends.
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(placer);
}

}  // namespace

namespace {

// The same script touches the same point every run, inside the node and away from its middle.
TEST_F(ScriptPlayTest, AFingerTouchesTheSamePointAwayFromTheCentreEveryRun) {
    button->setName("go");
    std::vector<engine::Vec2> points;
    auto* watch = engine::EventListenerTouchOneByOne::create();
    // Refusing the touch makes this a mere onlooker: the button behind it still takes every tap,
    // as the 4 clicks show.
    watch->onTouchBegan = [&points](engine::Touch* touch, engine::Event*) {
        points.push_back(touch->getLocation());
        return false;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(watch, -1);
    play("tapnode go; tapnode go");
    // A new player plays the same text, and its choice of points starts over with it. So the third
    // touch equals the first and the fourth the second, while two steps of one script differ.
    play("tapnode go; tapnode go");
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(watch);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0], points[2]);
    EXPECT_EQ(points[1], points[3]);
    EXPECT_NE(points[0], points[1]) << "each step draws its own point";
    for (engine::Vec2 point : points) EXPECT_TRUE(insideAwayFromCentre(button, point)) << point.x << " " << point.y;
    EXPECT_EQ(clicks, 4);
}

// A piece still there after its drag (gliding to its place, its game deaf meanwhile) is tried
// again without failing; a first drag that nothing takes fails.
TEST_F(ScriptPlayTest, DragNodesTriesAgainWhileTheNodeIsStillGoing) {
    auto* glide = engine::Node::create();
    glide->setContentSize(engine::Size(40.f, 40.f));
    // The node is both start and target, and nothing moves or renames it, so the step never runs
    // out of nodes and has to stop by its own limit.
    glide->setPosition(600.f, 500.f);
    glide->setName("glide");
    scene->addChild(glide);
    int takes = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&takes, glide](engine::Touch* touch, engine::Event*) {
        // The box is tested first, so "takes" counts only touches that hit the node. The first is
        // accepted and all later ones are refused, though still counted.
        return glide->getBoundingBox().containsPoint(touch->getLocation()) && takes++ == 0;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, glide);
    ScriptPlayer player = play("dragnodes glide glide 0.05");
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(takes, 32) << "32 tries, the first taken";
    // The count already stands at 32, so even the first touch of this script is refused, and that
    // fails the step where a later refusal would not.
    ScriptPlayer deaf = play("dragnodes glide glide 0.05");
    EXPECT_TRUE(deaf.failed());
    EXPECT_TRUE(logContains("dragnodes: the touch at"));
}

// A holder of no size of its own (a stage of the map, a board of cards) is touched on what its
// children show, and taken by a child that takes it.
TEST_F(ScriptPlayTest, AHolderOfNoSizeIsTouchedOnWhatItsChildrenShow) {
    auto* holder = engine::Node::create();
    holder->setName("holder");
    holder->setPosition(50.f, 20.f);
    scene->addChild(holder);
    // Removing the button from its parent could drop the last reference to it, so it is held until
    // the holder has taken it over.
    button->retain();
    button->removeFromParent();
    // Relative to the holder at (50, 20), this puts the button's middle back at (200, 150), where
    // it was before.
    button->setPosition(engine::Vec2(150.f, 130.f));
    holder->addChild(button);
    button->release();
    // The holder has no area and no listener of its own: the point comes from the button's box,
    // and a touch the button takes counts as taken by the holder.
    ScriptPlayer player = play("tapnode holder");
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(clicks, 1);
}

// A button that its own press hides or a game that stops listening at the touch it waited for
// claims nothing, yet the finger hit it.
TEST_F(ScriptPlayTest, ANodeGoneAtItsOwnTouchWasTouched) {
    button->setName("once");
    // The press itself hides the button, so a check made after the touch would find nothing shown.
    // The step must still count as done.
    button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::BEGAN) button->setVisible(false);
    });
    auto* piece = engine::Node::create();
    piece->setContentSize(engine::Size(50.f, 50.f));
    piece->setPosition(500.f, 500.f);
    piece->setName("last");
    scene->addChild(piece);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    int began = 0;
    listener->onTouchBegan = [listener, piece, &began](engine::Touch* touch, engine::Event*) {
        // The first tap, on the button, is also offered here. Refusing it keeps this listener in
        // place for the touch it is meant for.
        if (!piece->getBoundingBox().containsPoint(touch->getLocation())) return false;
        ++began;
        // The listener takes itself away in the middle of its own touch, so by the time the player
        // looks, nothing is left listening at the node.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, piece);
    ScriptPlayer player = play("tapnode once; tapnode last");
    EXPECT_EQ(began, 1);
    EXPECT_FALSE(player.failed());
    EXPECT_FALSE(button->isVisible());
}

// Of cards that a teaching hand switches on one at a time, the one on is tapped.
TEST_F(ScriptPlayTest, TapFirstTapsTheFirstNamedNodeThatTakesTouches) {
    button->setName("card1");
    auto* off = engine::ui::Button::create(tempDir() + "button.png");
    off->setName("card0");
    off->setPosition(engine::Vec2(600.f, 500.f));
    // Named first in the script and plainly visible, this card is passed over only because it
    // takes no touches.
    off->setTouchEnabled(false);
    int offClicks = 0;
    off->addClickEventListener([&offClicks](engine::Ref*) { ++offClicks; });
    scene->addChild(off);
    ScriptPlayer player = play("tapfirst card0 card1");
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(offClicks, 0);
    // Held until one comes on.
    button->setTouchEnabled(false);
    scene->scheduleOnce([this](float) { button->setTouchEnabled(true); }, 1.0f, "light-up");
    ScriptPlayer later = play("tapfirst card0 card1");
    EXPECT_FALSE(later.failed());
    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(pressedAt.size(), 2u);
    // The first script ended on its tap without another frame, so the gap between the two presses
    // is just the second spent waiting for the card to come on.
    EXPECT_NEAR(pressedAt[1] - pressedAt[0], 1.0, 0.1);
    button->setTouchEnabled(false);
    ScriptPlayer none = play("tapfirst card0 card1; tap 150 150");
    EXPECT_TRUE(none.failed());
    // Without a time of its own the step gives up after 10 s, some 600 frames, which fits within
    // the limit of play().
    EXPECT_TRUE(logContains("tapfirst: none of \"card0 card1\" was shown and took touches within 10 s"));
    EXPECT_EQ(offClicks, 0);
}

// What a finger cannot touch fails the step with a line that says why; the script goes on.
struct MissCase {
    // "arrange" changes the fixture's scene before the script plays, and "line" is a part of the
    // log line that must explain the failure.
    const char* name;
    std::function<void(engine::Scene*, engine::ui::Button*)> arrange;
    const char* script;
    const char* line;
};

// The play fixture takes no parameter itself, so the parameter comes in through a second base
// class.
class ScriptFingerMisses : public ScriptPlayTest, public ::testing::WithParamInterface<MissCase> {};

TEST_P(ScriptFingerMisses, FailTheStep) {
    GetParam().arrange(scene, button);
    // The added tap proves two things with a single count: one click means the script went on and
    // the failed step did not press the button itself.
    ScriptPlayer player = play(std::string(GetParam().script) + "; tap 150 150");
    EXPECT_TRUE(player.failed());
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(logContains(GetParam().line)) << GetParam().line;
    EXPECT_EQ(clicks, 1) << "only the last tap reached the button";
}

// A picture that did not load: a node of no size, where a tap at its centre used to land.
void noArea(engine::Scene* scene, engine::ui::Button*) {
    auto* empty = engine::Sprite::create();
    empty->setName("empty");
    // This is the middle of the button on purpose: a tap sent to this node's centre would press
    // the button and make the count 2.
    empty->setPosition(200.f, 150.f);
    scene->addChild(empty);
}

// A spot that takes only a touch near its middle: 4 x 4 of its 200 x 100.
void smallSpot(engine::Scene* scene, engine::ui::Button*) {
    auto* spot = engine::Node::create();
    spot->setContentSize(engine::Size(200.f, 100.f));
    spot->setPosition(400.f, 400.f);
    spot->setName("spot");
    scene->addChild(spot);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](engine::Touch* touch, engine::Event*) {
        // The node covers (400, 400) to (600, 500) with its middle at (500, 450). Fingers keep at
        // least 20 units from it across and 10 up, so they never fall in these 4 x 4 units and the
        // touch is refused.
        return engine::Rect(498.f, 448.f, 4.f, 4.f).containsPoint(touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, spot);
}

// The button under a veil that swallows the touch.
void veiled(engine::Scene* scene, engine::ui::Button* button) {
    button->setName("go");
    auto* veil = engine::Node::create();
    // The veil is above the button in the scene's order, so its listener is asked first. The node
    // itself has no size; the area it covers is in the listener.
    scene->addChild(veil, 5);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Gone after the first touch, so that the script's last tap reaches the button.
    auto touches = std::make_shared<int>(0);
    listener->onTouchBegan = [touches](engine::Touch* touch, engine::Event*) {
        // The count goes up before the area is tested, so any touch uses up the veil. The first,
        // on "go", is swallowed; the second is refused and passes to the button.
        return (*touches)++ == 0 && engine::Rect(0.f, 0.f, 320.f, 320.f).containsPoint(touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, veil);
}

// A node far off the screen.
void offScreen(engine::Scene* scene, engine::ui::Button*) {
    auto* away = engine::Node::create();
    away->setContentSize(engine::Size(50.f, 50.f));
    // The box runs from 5000 to 5050 across, while the screen is 1136 wide.
    away->setPosition(5000.f, 150.f);
    away->setName("away");
    scene->addChild(away);
}

// A node without area fails even "tapshown", which passes over names that are not shown. In the
// two drags from "empty" no "spot" exists either; the line names "empty" because the start is
// checked first.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFingerMisses,
    ::testing::Values(
        MissCase{"NoArea", noArea, "tapnode empty", "tapnode: the node \"empty\" has no area (0.0 x 0.0 shown)"},
        MissCase{"NoAreaShown", noArea, "tapshown empty", "tapshown: the node \"empty\" has no area"},
        MissCase{"DragFromNoArea", noArea, "dragnode empty spot", "dragnode: the node \"empty\" has no area"},
        MissCase{"DragsFromNoArea", noArea, "dragnodes empty spot", "dragnodes: the node \"empty\" has no area"},
        MissCase{"SmallSpot", smallSpot, "tapnode spot", "on \"spot\" was not taken"},
        MissCase{"DragFromSmallSpot", smallSpot, "dragnode spot spot", "on \"spot\" was not taken"},
        MissCase{"UnderAVeil", veiled, "tapnode go", "on \"go\" was not taken"},
        MissCase{"OffScreen", offScreen, "tapnode away", "the node \"away\" is not on the screen"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A map wider than the screen that a finger moves sideways, as the stage map does.
class ScriptSwipeTest : public ScriptPlayTest {
protected:
    void addMap(bool movable) {
        map = engine::Node::create();
        scene->addChild(map);
        far = engine::LayerColor::create(engine::Color4B(0, 255, 0, 255), 100.f, 100.f);
        // The node starts at 2500 to 2600 on the screen. To show it whole, the map must move left
        // by at least 2600 - 1136 = 1464 units.
        far->setPosition(2500.f, 300.f);
        far->setName("far");
        map->addChild(far);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        // The map takes a finger anywhere, so a swipe is never refused; with "movable" off it is
        // taken but moves nothing. It does not swallow the touch, so the button still gets its
        // tap.
        listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
        listener->onTouchMoved = [this, movable](engine::Touch* touch, engine::Event*) {
            // Only the sideways part of the finger's travel is followed, and "far" moves along as
            // the map's child.
            if (movable) map->setPositionX(map->getPositionX() + touch->getDelta().x);
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, map);
    }
    engine::Node* map = nullptr;
    engine::LayerColor* far = nullptr;
};

TEST_F(ScriptSwipeTest, SwipeToMovesAMapUntilTheNodeIsOnTheScreen) {
    addMap(true);
    ScriptPlayer player = play("tapnode far");
    EXPECT_TRUE(player.failed()) << "off the screen, a finger cannot touch it";
    // The second swipe finds the node already on the screen and has nothing to do, which is no
    // failure.
    ScriptPlayer swiped = play("swipeto far; tapnode far; swipeto far");
    EXPECT_FALSE(swiped.failed());
    engine::Vec2 at = far->convertToWorldSpace(engine::Vec2(0, 0));
    EXPECT_GE(at.x, 0.f);
    // The whole width of 100 must be on the screen, not just the edge that comes in first.
    EXPECT_LE(at.x + 100.f, 1136.f);
}

// The 12 swipes are a limit that keeps a map that cannot move from holding the run for ever. The
// step then fails, and the tap after it is still made.
TEST_F(ScriptSwipeTest, SwipeToFailsWhenTheScreenDoesNotMove) {
    addMap(false);
    ScriptPlayer player = play("swipeto far; tap 150 150");
    EXPECT_TRUE(player.failed());
    EXPECT_TRUE(logContains("swipeto: \"far\" is still off the screen after 12 swipes"));
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// Between "lenient on" and "off", what a step cannot do is passed over: the run goes on and
// does not fail; after "off" it fails again.
TEST_F(ScriptPlayTest, LenientStepsPassOverWhatTheyCannotDo) {
    auto* empty = engine::Sprite::create();
    empty->setName("empty");
    scene->addChild(empty);
    // One of each kind of miss: an unknown name, a node without area, a drag with neither end
    // usable, and two waits that run out. The waitnode would otherwise end the run, so the final
    // click also shows that leniency covers its quit. The waits add up to 10.2 s, about 612
    // frames.
    ScriptPlayer lenient =
        play("lenient on; tapnode nothing-here; tapnode empty; dragnode empty nowhere; waitnode never 0.2; "
             "tapfirst never gone; lenient off; tap 150 150");
    EXPECT_FALSE(lenient.failed());
    EXPECT_FALSE(lenient.quitRequested());
    EXPECT_TRUE(lenient.finished());
    EXPECT_EQ(clicks, 1);
    ScriptPlayer strict = play("lenient on; lenient off; tapnode nothing-here");
    EXPECT_TRUE(strict.failed());
}

}  // namespace
