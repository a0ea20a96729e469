// The run-script language: what each step means, and a script played into a running scene.
#include <gtest/gtest.h>

#include <filesystem>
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
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(desktop::parseScript("wait\f2.5", "script", true, steps, error)) << error;
    EXPECT_DOUBLE_EQ(steps[0].seconds, 2.5);
}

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
    EXPECT_DOUBLE_EQ(steps[2].seconds, 0.5);
    EXPECT_DOUBLE_EQ(steps[2].values[3], 4);
    EXPECT_DOUBLE_EQ(steps[3].seconds, 2);
    EXPECT_EQ(steps[4].kind, K::Tilt);
    EXPECT_DOUBLE_EQ(steps[4].values[1], -1);
    EXPECT_EQ(steps[5].kind, K::Key);
    EXPECT_EQ(steps[5].text, "hello  world\\n");
    EXPECT_EQ(steps[6].kind, K::Screenshot);
    EXPECT_EQ(steps[6].text, "first-1.png_b");
    EXPECT_EQ(steps[7].kind, K::Background);
    EXPECT_EQ(steps[8].kind, K::Foreground);
    EXPECT_EQ(steps[9].kind, K::Quit);
    EXPECT_EQ(steps[10].kind, K::Pace);
    EXPECT_EQ(steps[10].text, "real");
}

TEST(ScriptParseTest, InlineStepsAreSeparatedBySemicolons) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(desktop::loadScript("wait 1; tap 5 6;screenshot a ;", steps, error)) << error;
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1].kind, K::Tap);
    EXPECT_EQ(steps[2].text, "a");
}

TEST(ScriptParseTest, ARepeatedStepIsThatStepOnceAFrameAsManyTimesAsAsked) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(desktop::loadScript("wait 1; repeat 3 tapshown FOOD; repeat 1 key a b", steps, error)) << error;
    ASSERT_EQ(steps.size(), 5u);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(steps[i].kind, K::TapShown);
        EXPECT_EQ(steps[i].text, "FOOD");
        EXPECT_EQ(steps[i].line, 2);
    }
    EXPECT_EQ(steps[4].kind, K::Key);
    EXPECT_EQ(steps[4].text, "a b");
}

TEST(ScriptParseTest, AScriptFileKeepsSemicolonsInsideSteps) {
    std::string path =
        (std::filesystem::temp_directory_path() / ("kids-script-" + std::to_string(getpid()))).string();
    std::ofstream(path) << "key a;b\nwait 2\n";
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(desktop::loadScript(path, steps, error)) << error;
    std::filesystem::remove(path);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].text, "a;b");
}

struct BadStep {
    const char* name;
    const char* text;
    const char* message;
};

class ScriptBadStepTest : public ::testing::TestWithParam<BadStep> {};

TEST_P(ScriptBadStepTest, IsRefusedWithItsPlace) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_FALSE(desktop::parseScript(GetParam().text, "script", true, steps, error));
    EXPECT_TRUE(steps.empty());
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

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
    void insertText(const std::string& utf8) override { events.push_back("text:" + utf8); }
    void deleteBackward() override { events.push_back("backspace"); }
    void returnPressed() override { events.push_back("return"); }
    std::vector<std::string> events;
};

class ScriptPlayTest : public testsupport::EngineTest {
protected:
    void setUpServices() override {
        scene = runEmptyScene();
        // A 200 x 100 red button over (100, 100) .. (300, 200).
        ASSERT_TRUE(
            testsupport::writePng(tempDir() + "button.png", 200, 100, engine::Color4B(255, 0, 0, 255)));
        button = engine::ui::Button::create(tempDir() + "button.png");
        ASSERT_NE(button, nullptr);
        button->setPosition(engine::Vec2(200.f, 150.f));
        button->addClickEventListener([this](engine::Ref*) { ++clicks; });
        button->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::BEGAN)
                pressedAt.push_back(clock().monotonicSeconds());
        });
        scene->addChild(button);

        // A 300 x 200 pad over (400, 100) .. (700, 300) that records where a finger goes.
        pad = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 300.f, 200.f);
        pad->setPosition(400.f, 100.f);
        scene->addChild(pad);
        auto* listener = engine::EventListenerTouchOneByOne::create();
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
    void tearDownServices() override {
        engine::Device::setAccelerometerEnabled(false);
        engine::TextureCache::destroyInstance();
    }

    /// Plays the script to its end as the program does: the player, then a frame.
    ScriptPlayer play(const std::string& text, ScriptPlayer::Hooks hooks = {}, int maxFrames = 2000) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_TRUE(desktop::parseScript(text, "script", true, steps, error)) << error;
        ScriptPlayer player(std::move(steps), std::move(hooks));
        for (int frame = 0; frame < maxFrames; ++frame) {
            player.beforeFrame(runner().getTimeRun());
            if (player.finished()) break;
            runner().stepFrame();
            ++framesRun;
        }
        return player;
    }

    engine::Scene* scene = nullptr;
    engine::ui::Button* button = nullptr;
    engine::LayerColor* pad = nullptr;
    std::vector<double> pressedAt;
    std::vector<engine::Vec2> moves;
    engine::Vec2 released;
    int clicks = 0;
    int framesRun = 0;
};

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
    button->setVisible(false);
    ScriptPlayer hidden = play("tapshown comes-and-goes; tapshown nothing-here");
    EXPECT_FALSE(hidden.failed());
    EXPECT_TRUE(hidden.finished());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptPlayTest, WaitNodeHoldsUntilTheNodeIsShown) {
    button->setName("late");
    button->setVisible(false);
    scene->scheduleOnce([this](float) { button->setVisible(true); }, 1.0f, "show-late");
    ScriptPlayer player = play("waitnode late 5; tapnode late");
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(pressedAt.size(), 1u);
    EXPECT_NEAR(pressedAt[0], 1.0, 0.05);
}

TEST_F(ScriptPlayTest, WaitNodeThatNeverComesFailsAndEndsTheRun) {
    ScriptPlayer player = play("waitnode never 0.5; tap 150 150");
    EXPECT_TRUE(player.failed());
    EXPECT_TRUE(player.quitRequested());
    EXPECT_EQ(clicks, 0);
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

TEST_F(ScriptPlayTest, ADragMovesEveryFrameAndReleasesAtTheEnd) {
    play("drag 410 110 690 290 0.5");
    EXPECT_EQ(released, engine::Vec2(690.f, 290.f));
    // 30 frames of travel: 29 moves on the way and the last one onto the end point.
    ASSERT_EQ(moves.size(), 30u);
    for (std::size_t i = 1; i < moves.size(); ++i) EXPECT_GT(moves[i].x, moves[i - 1].x);
    EXPECT_NEAR(moves[14].x, 410.f + 280.f * 15.f / 30.f, 1e-3);
    EXPECT_NEAR(moves[14].y, 110.f + 180.f * 15.f / 30.f, 1e-3);
    EXPECT_EQ(moves.back(), engine::Vec2(690.f, 290.f));
    EXPECT_EQ(clicks, 0);
}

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
    for (std::size_t i = 1; i + 1 < xs.size(); ++i) EXPECT_DOUBLE_EQ(xs[i], 0.5) << i;
}

TEST_F(ScriptPlayTest, KeysGoToTheFocusedReceiverWithReturnAndBackspace) {
    Typist typist;
    engine::textinput::setFocus(&typist);
    ScriptPlayer player = play("key 小明 ab\\b\\\\\\n");
    engine::textinput::releaseFocus(&typist);
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(typist.events, (std::vector<std::string>{"text:小明 ab", "backspace", "text:\\", "return"}));
}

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

// A drag between two named nodes: from the centre of the first to the centre of the second.
TEST_F(ScriptPlayTest, DragNodeDragsFromOneShownNodeToAnother) {
    auto* from = engine::Node::create();
    from->setContentSize(engine::Size(20.f, 20.f));
    from->setPosition(430.f, 140.f);
    from->setName("from");
    scene->addChild(from);
    auto* to = engine::Node::create();
    to->setContentSize(engine::Size(20.f, 20.f));
    to->setPosition(630.f, 240.f);
    to->setName("to");
    scene->addChild(to);
    ScriptPlayer player = play("dragnode from to 0.5");
    EXPECT_FALSE(player.failed());
    EXPECT_EQ(released, engine::Vec2(640.f, 250.f));
    ASSERT_EQ(moves.size(), 30u);
    EXPECT_GT(moves[10].x, 440.f);

    ScriptPlayer missing = play("dragnode from nowhere");
    EXPECT_TRUE(missing.failed());
    EXPECT_TRUE(missing.finished());
}

// Things that take another name once dropped are dragged until none of the name is left.
TEST_F(ScriptPlayTest, DragNodesDragsWhileANodeOfTheNameIsShown) {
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
    placer->onTouchBegan = [&starts](engine::Touch* touch, engine::Event*) {
        starts.push_back(touch->getLocation());
        return true;
    };
    placer->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        for (engine::Node* child : scene->getChildren())
            if (child->getName() == "piece") return child->setName("placed");
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(placer, -1);
    ScriptPlayer player = play("dragnodes piece to 0.1; dragnodes piece to; tap 150 150");
    EXPECT_FALSE(player.failed()) << "none left is no failure";
    EXPECT_EQ(starts.size(), 4u) << "three drags and the tap";
    EXPECT_EQ(starts[1], engine::Vec2(490.f, 150.f));
    EXPECT_EQ(released, engine::Vec2(640.f, 250.f));
    EXPECT_EQ(clicks, 1);
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(placer);
}

}  // namespace
