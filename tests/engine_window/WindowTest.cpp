/*
 * Drives a real SDL window on an X display by pushing marked events into SDL's queue, stepping
 * frames, and checking the pixels, touches, tilt samples, text and application calls that result.
 * The fixture opens one window on a manual clock and filters out the X server's own input, so a
 * test sees what it pushed. Pushed events take effect when a frame is next stepped, which is why
 * nearly every check follows stepFrame() or runFrames(). A test that needs other options must
 * close the fixture's window first, because a second one is refused while one is open.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "TestDisplay.h"
#include "engine/Application.h"
#include "engine/DesktopWindow.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/EventAcceleration.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerTouch.h"
#include "engine/Layer.h"
#include "engine/MessageBox.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/SoftwareRenderer.h"
#include "engine/Sprite.h"
#include "engine/TextInput.h"
#include "engine/TouchInput.h"
#include "engine/Touch.h"
#include "engine/ui/EditBox.h"
#include "support/Harness.h"
#include "support/TestFiles.h"

using namespace engine;

namespace {

// Half the design size in each direction: one view pixel is two world points.
constexpr int kFrameW = 568;
constexpr int kFrameH = 384;

// The two colours differ by at least 50 in each channel, far beyond the one step blockIs() allows,
// so one cannot pass for the other.
const Color4B kBackdrop{200, 30, 40, 255};
const Color4B kSpriteColour{20, 180, 90, 255};

// Channels are int so that a failure message prints numbers; a uint8_t would stream as a
// character.
struct Rgb {
    int r, g, b;
};

// Events a test pushes carry this mark; the X server's own pointer, focus and map events (the
// pointer may sit over the window, and focus comes and goes as windows map) are kept away from
// the window so they cannot mix into a test's input.
constexpr Uint32 kPushedMark = 0x7e57;

// SDL calls this as an event is queued; 0 drops the event and 1 keeps it. Each event type carries
// the mark in a different field, so a new push helper has to set the one tested here. Wheel events
// are dropped even when marked, and text events pass without a mark through the default case.
int onlyPushedInput(void*, SDL_Event* e) {
    switch (e->type) {
        case SDL_MOUSEMOTION:
            return e->motion.which == kPushedMark;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e->button.which == kPushedMark;
        case SDL_MOUSEWHEEL:
            return 0;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e->key.keysym.unused == kPushedMark;
        case SDL_WINDOWEVENT:
            switch (e->window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_CLOSE:
                case SDL_WINDOWEVENT_ENTER:
                case SDL_WINDOWEVENT_LEAVE:
                    // For these events data2 is free to carry the mark. Size changes use data2 for
                    // the height, so they could not be marked this way and go through the default
                    // case.
                    return e->window.data2 == static_cast<Sint32>(kPushedMark);
                default:
                    return 1;  // sizes and exposures: the renderer needs them
            }
        default:
            return 1;
    }
}

// The location is copied when the event arrives, because one Touch object is reused and changes
// through a drag. The pointer is kept for comparing identity and is not read through later.
struct TouchRecord {
    std::string phase;
    int id;
    Vec2 location;
    Touch* touch;
};

// Constructing one in a test is enough for the window's background and foreground changes to reach
// it.
class RecordingApp : public Application {
public:
    std::vector<std::string> calls;
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

// Writes each call down as one string, so a test compares kind, content and order in a single
// check.
class RecordingReceiver : public TextInputReceiver {
public:
    std::vector<std::string> calls;
    void insertText(const std::string& utf8) override { calls.push_back("insert " + utf8); }
    void deleteBackward() override { calls.push_back("delete"); }
    void returnPressed() override { calls.push_back("return"); }
    void focusLost() override { calls.push_back("lost"); }
};

class DesktopWindowTest : public testsupport::EngineTest {
protected:
    void setUpServices() override {
        std::string why;
        if (testsupport::ensureTestDisplay(&why).empty()) {
            // FAIL and GTEST_SKIP both return from this function, so no window is opened without a
            // display. Which one applies depends on whether the run demands a display.
            if (testsupport::displayRequired()) FAIL() << "no X display for the window tests: " << why;
            GTEST_SKIP() << "window tests need an X display: " << why;
        }
        DesktopWindowOptions options;
        options.title = "window test";
        options.width = kFrameW;
        options.height = kFrameH;
        options.resizable = false;
        window = DesktopWindow::open(options);
        ASSERT_NE(window, nullptr) << "the window did not open";
        // On the manual clock each frame advances time by a fixed step instead of waiting in real
        // time, so a number of frames is an exact length of time. The clock belongs to the window
        // object: a test that opens another window has to set it again.
        window->useManualClock(&clock(), testsupport::kFrameSeconds);
        SDL_SetEventFilter(onlyPushedInput, nullptr);
        settle();
    }

    void tearDownServices() override {
        window.reset();
        // The filter is global to SDL, so leaving it on would drop unmarked input for whatever
        // runs next in this process.
        SDL_SetEventFilter(nullptr, nullptr);
    }

    // Lets the X server's own events (map, expose, focus) arrive and be handled before a test
    // pushes its own.
    void settle() {
        // Five real pauses of 10 ms, each followed by a frame. The director has therefore already
        // run frames when a test starts, and tests compare frame counts with an earlier reading
        // rather than with zero.
        for (int i = 0; i < 5; ++i) {
            SDL_Delay(10);
            window->stepFrame();
        }
    }

    // Coordinates are window pixels with y down.
    void pushMouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->getWindowId();
            e.motion.which = kPushedMark;
            e.motion.x = x;
            e.motion.y = y;
            // Every motion claims the left button is held, even where a test means hovering. A
            // window that trusted this field instead of the presses it has seen would report
            // touches that the tests rule out.
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.windowID = window->getWindowId();
            e.button.which = kPushedMark;
            e.button.button = button;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL_PushEvent returns 1 when the event is queued, 0 when the filter dropped it and a
        // negative number on failure, so a forgotten mark shows up here and not as a puzzling
        // result later.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // A pushed key event does not change SDL's own keyboard or modifier state, so the window has
    // to work from the event's fields. That is why mod is part of the event.
    void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window->getWindowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        e.key.keysym.mod = mod;
        e.key.keysym.unused = kPushedMark;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    void pushText(const std::string& text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window->getWindowId();
        // The size is counted in UTF-8 bytes, so "你好" takes six. It must be strictly smaller than
        // the array: std::string::copy adds no terminator, and the zeroed event supplies it.
        ASSERT_LT(text.size(), sizeof e.text.text);
        text.copy(e.text.text, text.size());
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // This only announces a change. The real window is not minimised, closed or given the focus.
    void pushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window->getWindowId();
        e.window.event = event;
        e.window.data2 = static_cast<Sint32>(kPushedMark);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    // A full-screen colour layer with a 100x60 sprite centred at world (300, 200).
    Scene* runColourScene() {
        Scene* scene = runEmptyScene();
        auto* layer = LayerColor::create(kBackdrop);
        scene->addChild(layer);
        // The file name is appended directly, so this relies on tempDir() ending in a separator.
        const std::string png = tempDir() + "green.png";
        EXPECT_TRUE(testsupport::writePng(png, 100, 60, kSpriteColour));
        auto* sprite = Sprite::create(png);
        // ASSERT macros need a void function, and this one returns the scene. A sprite that fails
        // to load is reported here and left out, and the test goes on without it.
        EXPECT_NE(sprite, nullptr);
        if (sprite) {
            sprite->setPosition(Vec2(300, 200));
            scene->addChild(sprite);
        }
        return scene;
    }

    void recordTouches(Node* node) {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) {
            touches.push_back({"began", t->getId(), t->getLocation(), t});
            // Returning true claims the touch, so its later moves, its end or its cancellation
            // come to this listener as well.
            return true;
        };
        listener->onTouchMoved = [this](Touch* t, Event*) {
            touches.push_back({"moved", t->getId(), t->getLocation(), t});
        };
        listener->onTouchEnded = [this](Touch* t, Event*) {
            touches.push_back({"ended", t->getId(), t->getLocation(), t});
        };
        listener->onTouchCancelled = [this](Touch* t, Event*) {
            touches.push_back({"cancelled", t->getId(), t->getLocation(), t});
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    }

    std::vector<std::string> touchPhases() const {
        std::vector<std::string> phases;
        for (const auto& t : touches) phases.push_back(t.phase);
        return phases;
    }

    // The window's pixels; every test reads the whole picture once per check.
    void readWindow() {
        // The size checks make the view coordinates used by the tests valid for the picture. A
        // test that resizes the window calls readPixels() itself, because this helper insists on
        // the original frame size.
        ASSERT_TRUE(window->readPixels(pixels, pixelsW, pixelsH));
        ASSERT_EQ(pixelsW, kFrameW);
        ASSERT_EQ(pixelsH, kFrameH);
    }

    Rgb pixelAt(int x, int y) const {
        // Four bytes per pixel, row by row from the top. At a width of 568, pixel (5, 5) starts at
        // (5 * 568 + 5) * 4 = 11380. Nothing checks the range, so callers keep x and y inside the
        // last picture read.
        const std::size_t i = (static_cast<std::size_t>(y) * pixelsW + x) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    // Every pixel of the block (view coordinates, inclusive) has the colour, within a step of
    // rounding.
    ::testing::AssertionResult blockIs(int x0, int y0, int x1, int y1, Color4B colour) const {
        // Stops at the first pixel that is off and names it. For a channel of 200 the values 199
        // to 201 pass. Tests also use the negated result, which then means that at least one pixel
        // differs.
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                Rgb p = pixelAt(x, y);
                if (std::abs(p.r - colour.r) > 1 || std::abs(p.g - colour.g) > 1 || std::abs(p.b - colour.b) > 1)
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << p.r << ", "
                                                         << p.g << ", " << p.b << "), wanted (" << int(colour.r)
                                                         << ", " << int(colour.g) << ", " << int(colour.b) << ")";
            }
        return ::testing::AssertionSuccess();
    }

    std::unique_ptr<DesktopWindow> window;
    std::vector<TouchRecord> touches;
    std::vector<uint8_t> pixels;
    // Zero until the first read, which the resize test uses to enter its waiting loop.
    int pixelsW = 0, pixelsH = 0;
};

// --- Drawing ------------------------------------------------------------------------------------

TEST_F(DesktopWindowTest, ShowsTheDrawnSceneScaledToTheFrame) {
    runColourScene();
    window->runFrames(2);
    readWindow();

    // The sprite spans world x 250..350, y 170..230: view x 125..175, y 269..299 (y down).
    EXPECT_TRUE(blockIs(127, 271, 173, 297, kSpriteColour));
    EXPECT_TRUE(blockIs(0, 0, 20, 20, kBackdrop));
    // The checked blocks keep clear of the sprite's edge at view x 125: they end at 123 outside
    // and begin at 127 inside, so pixels blended at the edge by scaling are not judged.
    EXPECT_TRUE(blockIs(120, 264, 123, 304, kBackdrop)) << "left of the sprite";
    EXPECT_TRUE(blockIs(kFrameW - 10, kFrameH - 10, kFrameW - 1, kFrameH - 1, kBackdrop));

    // What the window shows is what the renderer drew.
    auto* renderer = dynamic_cast<SoftwareRenderer*>(Director::getInstance()->getFrameRenderer());
    ASSERT_NE(renderer, nullptr) << "the window gives the director a software renderer";
    // This is the sprite's centre: 300 / 2 = 150 and 384 - 200 / 2 = 284. The comparison is exact,
    // unlike blockIs(), because both values should come from the same drawn frame.
    Color4B drawn = renderer->getPixel(150, 284);
    Rgb shown = pixelAt(150, 284);
    EXPECT_EQ(shown.r, drawn.r);
    EXPECT_EQ(shown.g, drawn.g);
    EXPECT_EQ(shown.b, drawn.b);
}

TEST_F(DesktopWindowTest, FollowsTheSceneFromFrameToFrame) {
    Scene* scene = runColourScene();
    window->runFrames(1);
    auto* cover = LayerColor::create(Color4B(10, 20, 250, 255));
    // Order 5 puts the cover above the sprite. The block checked below lies inside the sprite's
    // area, so it shows the cover's colour only if the window has taken up the new frame.
    scene->addChild(cover, 5);
    window->runFrames(1);
    readWindow();
    EXPECT_TRUE(blockIs(140, 280, 160, 290, Color4B(10, 20, 250, 255)));
}

// --- Mouse as touch -----------------------------------------------------------------------------

TEST_F(DesktopWindowTest, MouseDragIsOneTouchInWorldCoordinates) {
    Scene* scene = runColourScene();
    recordTouches(scene);

    // The drag is spread over two frames with two events in each. This shows that the touch lives
    // on between frames and that events sharing a frame are delivered one by one in order. The
    // first press at (100, 84) becomes world (200, 2 * (384 - 84)) = (200, 600).
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 84);
    pushMouse(SDL_MOUSEMOTION, 150, 100);
    window->stepFrame();
    pushMouse(SDL_MOUSEMOTION, 151, 101);
    pushMouse(SDL_MOUSEBUTTONUP, 160, 120);
    window->stepFrame();

    ASSERT_EQ(touchPhases(), (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    // World = (2 x, 2 (384 - y)).
    const Vec2 expected[] = {Vec2(200, 600), Vec2(300, 568), Vec2(302, 566), Vec2(320, 528)};
    for (std::size_t i = 0; i < touches.size(); ++i) {
        EXPECT_FLOAT_EQ(touches[i].location.x, expected[i].x) << touches[i].phase;
        EXPECT_FLOAT_EQ(touches[i].location.y, expected[i].y) << touches[i].phase;
        EXPECT_EQ(touches[i].id, 0);
        EXPECT_EQ(touches[i].touch, touches[0].touch) << "one Touch object through the drag";
    }
}

TEST_F(DesktopWindowTest, OnlyTheLeftButtonHeldDownTouches) {
    Scene* scene = runColourScene();
    recordTouches(scene);

    // The pushed motion still says that the left button is down, so an empty record means the
    // window goes by the presses it has seen.
    pushMouse(SDL_MOUSEMOTION, 50, 50);  // hovering
    pushMouse(SDL_MOUSEBUTTONDOWN, 60, 60, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONUP, 60, 60, SDL_BUTTON_RIGHT);
    pushMouse(SDL_MOUSEBUTTONUP, 70, 70);  // a release with no press
    window->stepFrame();
    EXPECT_TRUE(touches.empty());

    pushMouse(SDL_MOUSEBUTTONDOWN, 80, 80);
    pushMouse(SDL_MOUSEBUTTONDOWN, 90, 90);  // no second finger from a doubled press
    // The first release ends the touch although two presses came before it, so presses are not
    // counted up, and the motion that follows finds no touch to move.
    pushMouse(SDL_MOUSEBUTTONUP, 90, 90);
    pushMouse(SDL_MOUSEMOTION, 95, 95);  // after the release
    window->stepFrame();
    EXPECT_EQ(touchPhases(), (std::vector<std::string>{"began", "ended"}));
}

TEST_F(DesktopWindowTest, LosingTheFocusCancelsAHeldTouch) {
    Scene* scene = runColourScene();
    recordTouches(scene);
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    pushMouse(SDL_MOUSEMOTION, 110, 100);
    window->stepFrame();
    // The touch was last seen at view x 110, which is world x 220. The release pushed afterwards
    // at 120 would be world x 240; it comes after the cancellation and must add neither a position
    // nor an "ended".
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushMouse(SDL_MOUSEBUTTONUP, 120, 100);
    window->stepFrame();
    ASSERT_EQ(touchPhases(), (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_FLOAT_EQ(touches.back().location.x, 220.f) << "cancelled where it was last seen";
}

// A resizable window goes no smaller than its minimum, which is never above the frame itself.
TEST_F(DesktopWindowTest, AResizableWindowKeepsItsMinimumSize) {
    struct Case {
        int width, height, minWidth, minHeight;
        int keptWidth, keptHeight;
    };
    // The first window shrinks to its minimum of 480x320. The second asks for a minimum of
    // 600x400, which is larger than its 568x384 frame, so the minimum is held down to the frame
    // and the window cannot shrink at all.
    for (const Case& c : {Case{960, 640, 480, 320, 480, 320}, Case{kFrameW, kFrameH, 600, 400, kFrameW, kFrameH}}) {
        window.reset();
        DesktopWindowOptions options;
        options.width = c.width;
        options.height = c.height;
        options.minWidth = c.minWidth;
        options.minHeight = c.minHeight;
        window = DesktopWindow::open(options);
        ASSERT_NE(window, nullptr);
        SDL_Window* sdlWindow = SDL_GetWindowFromID(window->getWindowId());
        ASSERT_NE(sdlWindow, nullptr);
        SDL_SetWindowSize(sdlWindow, 100, 60);
        int w = 0, h = 0;
        // SDL applies the minimum to the requested size itself, so the result can be read without
        // stepping a frame.
        SDL_GetWindowSize(sdlWindow, &w, &h);
        EXPECT_EQ(w, c.keptWidth) << c.width;
        EXPECT_EQ(h, c.keptHeight) << c.width;
    }
}

TEST_F(DesktopWindowTest, WiderWindowLetterboxesTheFrameAndMapsTheMouseIntoIt) {
    Scene* scene = runColourScene();
    recordTouches(scene);
    SDL_Window* sdlWindow = SDL_GetWindowFromID(window->getWindowId());
    ASSERT_NE(sdlWindow, nullptr);
    SDL_SetWindowResizable(sdlWindow, SDL_TRUE);
    SDL_SetWindowSize(sdlWindow, 2 * kFrameW, kFrameH);
    // The X server answers in its own time; wait (in real time) for the new size to show.
    for (int i = 0; i < 200 && pixelsW != 2 * kFrameW; ++i) {
        SDL_Delay(10);
        window->stepFrame();
        ASSERT_TRUE(window->readPixels(pixels, pixelsW, pixelsH));
    }
    ASSERT_EQ(pixelsW, 2 * kFrameW) << "the window was not resized";
    ASSERT_EQ(pixelsH, kFrameH);

    // The frame keeps its shape in the middle, black beside it.
    const int left = kFrameW / 2;
    EXPECT_TRUE(blockIs(0, 0, left - 1, kFrameH - 1, Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(blockIs(left + kFrameW, 0, 2 * kFrameW - 1, kFrameH - 1, Color4B(0, 0, 0, 255)));
    EXPECT_TRUE(blockIs(left, 0, left + 20, 20, kBackdrop));
    EXPECT_TRUE(blockIs(left + 127, 271, left + 173, 297, kSpriteColour));

    // The mouse position counts from the window's edge, not the frame's. Window x 384 less the bar
    // of 284 is view x 100, hence world x 200, the same as in a window without bars.
    pushMouse(SDL_MOUSEBUTTONDOWN, left + 100, 84);
    pushMouse(SDL_MOUSEBUTTONUP, left + 100, 84);
    window->stepFrame();
    ASSERT_EQ(touchPhases(), (std::vector<std::string>{"began", "ended"}));
    EXPECT_FLOAT_EQ(touches[0].location.x, 200.f);
    EXPECT_FLOAT_EQ(touches[0].location.y, 600.f);
}

// --- Keys as tilt -------------------------------------------------------------------------------

class DesktopTiltTest : public DesktopWindowTest {
protected:
    void listen() {
        // The listener is tied to the scene, so an empty scene is run first. Each sample is
        // copied, and the tests judge the numbers after the frame is over.
        Scene* scene = runEmptyScene();
        auto* listener = EventListenerAcceleration::create([this](Acceleration* a, Event*) { samples.push_back(*a); });
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    }
    std::vector<Acceleration> samples;
};

TEST_F(DesktopTiltTest, HeldArrowKeysGiveOneSamplePerFrame) {
    listen();
    Device::setAccelerometerEnabled(true);

    struct Case {
        std::vector<SDL_Keycode> held;
        double x, y;
    };
    const Case cases[] = {
        {{}, 0.0, 0.0},
        {{SDLK_LEFT}, -0.5, 0.0},
        {{SDLK_RIGHT}, 0.5, 0.0},
        {{SDLK_UP}, 0.0, 0.5},
        {{SDLK_DOWN, SDLK_RIGHT}, 0.5, -0.5},
        {{SDLK_LEFT, SDLK_RIGHT}, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // Keys are pushed before the frame, and even the first of the three samples must show
        // them, so a frame handles its events before it sends the tilt. The releases pushed at the
        // end of a round wait in the queue ahead of the next round's presses and are handled in
        // the same frame, so no key carries over.
        for (SDL_Keycode k : c.held) pushKey(SDL_KEYDOWN, k);
        samples.clear();
        window->runFrames(3);
        ASSERT_EQ(samples.size(), 3u);
        for (const Acceleration& a : samples) {
            EXPECT_DOUBLE_EQ(a.x, c.x);
            EXPECT_DOUBLE_EQ(a.y, c.y);
            // The z part makes up the rest of a unit vector and points down: with no key it is -1,
            // with x 0.5 alone about -0.866, and with x 0.5 and y -0.5 about -0.707.
            EXPECT_NEAR(a.x * a.x + a.y * a.y + a.z * a.z, 1.0, 1e-9) << "one g in all";
            EXPECT_LT(a.z, 0.0);
        }
        for (SDL_Keycode k : c.held) pushKey(SDL_KEYUP, k);
    }
}

TEST_F(DesktopTiltTest, NoSamplesWhileTheAccelerometerIsOff) {
    listen();
    // The key goes down while the accelerometer is off and is not pushed again. The sample of -0.5
    // after switching on shows that held keys are tracked in the meantime.
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    window->runFrames(3);
    EXPECT_TRUE(samples.empty());

    Device::setAccelerometerEnabled(true);
    window->runFrames(1);
    ASSERT_EQ(samples.size(), 1u) << "a sample at once when switched on";
    EXPECT_DOUBLE_EQ(samples[0].x, -0.5);
}

TEST_F(DesktopTiltTest, SamplesFollowTheAccelerometerInterval) {
    listen();
    Device::setAccelerometerInterval(0.1f);
    Device::setAccelerometerEnabled(true);
    window->runFrames(13);  // 0.2 s and a frame: samples at 0, 0.1 and 0.2 s
    EXPECT_EQ(samples.size(), 3u);
    // The interval is a device-wide setting that outlasts this window, so it goes back to one
    // sample per frame for the tests that count them.
    Device::setAccelerometerInterval(1.f / 60.f);
}

TEST_F(DesktopTiltTest, WithKeyTiltOffTheWindowSendsNoSamplesAndOtherTiltsStand) {
    listen();
    Device::setAccelerometerEnabled(true);
    window->setKeyTilt(false);
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    // This sample comes in past the window. Three frames later it is still the only one, so with
    // key tilt off the window sends nothing, not even a level sample that would override it.
    InputRouter::getInstance()->acceleration(0.3, -0.2, 0.0);
    window->runFrames(3);
    ASSERT_EQ(samples.size(), 1u) << "only the sample from elsewhere";
    EXPECT_DOUBLE_EQ(samples[0].x, 0.3);
    window->setKeyTilt(true);
    window->runFrames(1);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_DOUBLE_EQ(samples[1].x, -0.5) << "the held key tilts again";
    pushKey(SDL_KEYUP, SDLK_LEFT);
}

TEST_F(DesktopTiltTest, KeyMapChoosesTheTiltKeysAndTheAmount) {
    // Tilt keys are given when a window opens, so the fixture's window has to make way for a new
    // one.
    window.reset();
    DesktopWindowOptions options;
    options.width = kFrameW;
    options.height = kFrameH;
    // As the checks below show, A gives negative x and W positive y, each by 0.25 instead of the
    // default 0.5.
    options.tiltKeys = {"A", "D", "W", "S", 0.25};
    window = DesktopWindow::open(options);
    ASSERT_NE(window, nullptr);
    window->useManualClock(&clock());
    listen();
    Device::setAccelerometerEnabled(true);
    pushKey(SDL_KEYDOWN, SDLK_a);
    pushKey(SDL_KEYDOWN, SDLK_w);
    // If the left arrow still counted, x would not stay at exactly -0.25.
    pushKey(SDL_KEYDOWN, SDLK_LEFT);  // not in this map
    samples.clear();
    window->runFrames(1);
    ASSERT_FALSE(samples.empty());
    EXPECT_DOUBLE_EQ(samples.back().x, -0.25);
    EXPECT_DOUBLE_EQ(samples.back().y, 0.25);
}

// --- Text input ---------------------------------------------------------------------------------

TEST_F(DesktopWindowTest, TypedTextGoesToTheFocusedReceiver) {
    runEmptyScene();
    RecordingReceiver box;

    // This text is gone for good: it does not show up in the receiver's calls once a focus is set.
    pushText("x");  // nobody has the focus
    window->stepFrame();
    EXPECT_FALSE(SDL_IsTextInputActive());

    textinput::setFocus(&box);
    // Setting the focus does not by itself switch SDL's text input on. The window brings it into
    // line during a frame, so a step is needed after each change of focus.
    window->stepFrame();
    EXPECT_TRUE(SDL_IsTextInputActive()) << "text input on while a receiver holds the focus";
    pushText("ab");
    pushText("你好");
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    pushKey(SDL_KEYDOWN, SDLK_KP_ENTER);
    window->stepFrame();
    EXPECT_EQ(box.calls, (std::vector<std::string>{"insert ab", "insert 你好", "delete", "return", "return"}));

    textinput::releaseFocus(&box);
    window->stepFrame();
    EXPECT_FALSE(SDL_IsTextInputActive());
    pushText("late");
    window->stepFrame();
    // Still the five calls from before: the late text was not delivered, and releasing the focus
    // oneself does not report "lost".
    EXPECT_EQ(box.calls.size(), 5u);
}

TEST_F(DesktopWindowTest, PasteInsertsTheClipboardText) {
    runEmptyScene();
    RecordingReceiver box;
    textinput::setFocus(&box);
    ASSERT_EQ(SDL_SetClipboardText("粘贴 text"), 0) << SDL_GetError();
    // Control is carried in the event's modifier field. The clipboard text arrives as a single
    // insert, multi-byte characters included.
    pushKey(SDL_KEYDOWN, SDLK_v, KMOD_LCTRL);
    window->stepFrame();
    EXPECT_EQ(box.calls, (std::vector<std::string>{"insert 粘贴 text"}));
    textinput::releaseFocus(&box);
}

TEST_F(DesktopWindowTest, ClickedEditBoxTakesTypedText) {
    struct Delegate : ui::EditBoxDelegate {
        std::vector<std::string> calls;
        void editBoxEditingDidBegin(ui::EditBox*) override { calls.push_back("began"); }
        void editBoxEditingDidEnd(ui::EditBox*) override { calls.push_back("ended"); }
        void editBoxTextChanged(ui::EditBox*, const std::string& text) override { calls.push_back("text " + text); }
        void editBoxReturn(ui::EditBox*) override { calls.push_back("return"); }
    } delegate;
    Scene* scene = runEmptyScene();
    auto* box = ui::EditBox::create(Size(400, 60), "");
    ASSERT_NE(box, nullptr);
    // World (568, 384) maps to view x 568 / 2 = 284 and y 384 - 384 / 2 = 192.
    box->setPosition(Vec2(568, 384));  // the middle of the frame: view (284, 192)
    box->setDelegate(&delegate);
    scene->addChild(box);
    window->stepFrame();

    pushMouse(SDL_MOUSEBUTTONDOWN, 284, 192);
    pushMouse(SDL_MOUSEBUTTONUP, 284, 192);
    window->stepFrame();
    ASSERT_TRUE(box->isEditing());
    // Editing starts while the click's frame handles its input. One more frame gives the window
    // the chance to switch SDL's text input on for the new focus.
    window->stepFrame();
    EXPECT_TRUE(SDL_IsTextInputActive());

    pushText("ab");
    pushText("中");
    // Backspace has to remove the whole character: "中" is three bytes in UTF-8, and the text goes
    // back to "ab", not to a broken sequence. Return then ends the editing, and the delegate hears
    // "ended" before "return".
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    window->stepFrame();
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string>{"began", "text ab", "text ab中", "text ab", "ended", "return"}));
    window->stepFrame();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "editing over, text input off";
}

// Needs no window, since the focus is state shared by the whole program. Setting it returns the
// previous holder, which is told that it lost the focus.
TEST(TextInputFocus, OneHolderAtATimeAndTheOldOneIsTold) {
    RecordingReceiver a, b;
    textinput::setFocus(&a);
    EXPECT_EQ(textinput::setFocus(&b), &a);
    EXPECT_EQ(a.calls, (std::vector<std::string>{"lost"}));
    textinput::releaseFocus(&a);  // not the holder: nothing changes
    EXPECT_EQ(textinput::focus(), &b);
    textinput::setFocus(&b);
    EXPECT_TRUE(b.calls.empty()) << "taking the focus it holds is no loss";
    {
        // Taking the focus here tells b that it lost it. At the closing brace the receiver is
        // destroyed while it still holds the focus, and must clear it on the way out; the focus
        // does not fall back to b.
        RecordingReceiver gone;
        textinput::setFocus(&gone);
    }
    EXPECT_EQ(textinput::focus(), nullptr) << "a destroyed holder leaves no dangling focus";
    EXPECT_EQ(b.calls, (std::vector<std::string>{"lost"}));
}

// --- Background and foreground ------------------------------------------------------------------

TEST_F(DesktopWindowTest, MinimiseAndRestoreAreBackgroundAndForeground) {
    RecordingApp app;
    Scene* scene = runColourScene();
    recordTouches(scene);
    // A finger is held down as the window goes to the background, so the touch must be cancelled
    // rather than left open until a release that may not come.
    pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    window->stepFrame();

    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // The event is repeated on purpose: the application hears of a change of state, not of each
    // event, so two minimise events give one "background". The doubled restore below works the
    // same way.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->stepFrame();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background"}));
    EXPECT_EQ(touchPhases(), (std::vector<std::string>{"began", "cancelled"}));

    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // not a background by default
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window->stepFrame();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(DesktopWindowTest, FocusLossIsBackgroundWhenChosen) {
    window.reset();
    DesktopWindowOptions options;
    options.width = kFrameW;
    options.height = kFrameH;
    options.focusLossIsBackground = true;
    window = DesktopWindow::open(options);
    ASSERT_NE(window, nullptr);
    window->useManualClock(&clock());
    settle();
    // Created after settle(), so the frames that bring up the new window are not part of the
    // record.
    RecordingApp app;
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // The window is already in the background through the lost focus, so minimising adds no second
    // call. Regaining the focus alone brings the foreground back, without a restore event.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    window->stepFrame();
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    window->stepFrame();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(DesktopWindowTest, StoppedAnimationKeepsTheLastFrameAndTheLoopGoes) {
    Scene* scene = runColourScene();
    window->runFrames(1);
    Director::getInstance()->stopAnimation();
    auto* cover = LayerColor::create(Color4B(10, 20, 250, 255));
    scene->addChild(cover, 5);
    // The frames still count as run, so the loop stays alive and handles events while the director
    // draws nothing.
    EXPECT_EQ(window->runFrames(3), 3);
    readWindow();
    EXPECT_TRUE(blockIs(140, 280, 160, 290, kSpriteColour)) << "nothing drawn in the background";
    Director::getInstance()->startAnimation();
    window->runFrames(1);
    readWindow();
    EXPECT_TRUE(blockIs(140, 280, 160, 290, Color4B(10, 20, 250, 255)));
}

// --- Loop ---------------------------------------------------------------------------------------

TEST_F(DesktopWindowTest, FramesRunTheDirectorWithTheFrameTime) {
    runEmptyScene();
    // Taken as a difference because the fixture has already stepped frames while settling.
    const unsigned before = Director::getInstance()->getTotalFrames();
    EXPECT_EQ(window->runFrames(4), 4);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), before + 4);
    EXPECT_FLOAT_EQ(Director::getInstance()->getDeltaTime(), testsupport::kFrameSeconds);
}

TEST_F(DesktopWindowTest, ClosingTheWindowEndsTheLoop) {
    runEmptyScene();
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    window->run();  // returns after the frame that saw the close
    EXPECT_TRUE(window->isClosing());
    // runFrames() returns how many frames really ran. Once the window is closing that is none, and
    // stepFrame() answers false.
    EXPECT_EQ(window->runFrames(5), 0);
    EXPECT_FALSE(window->stepFrame());
}

TEST_F(DesktopWindowTest, QuitFromAnotherThreadEndsRun) {
    runEmptyScene();
    window->useManualClock(nullptr);  // real pacing, so the other thread has time to act
    std::thread stopper([this] {
        SDL_Delay(100);
        window->quit();
    });
    window->run();
    // The thread uses the fixture's window, so it is joined before the test can end and the window
    // be destroyed.
    stopper.join();
    EXPECT_TRUE(window->isClosing());
}

TEST_F(DesktopWindowTest, SdlQuitEndsTheLoop) {
    runEmptyScene();
    SDL_Event e{};
    e.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // The frame that meets the quit event still counts, and the other nine do not run.
    EXPECT_EQ(window->runFrames(10), 1);
}

TEST_F(DesktopWindowTest, OneWindowAtATime) {
    DesktopWindowOptions options;
    options.width = 100;
    options.height = 100;
    EXPECT_EQ(DesktopWindow::open(options), nullptr);
    EXPECT_TRUE(logContains("a window is open already"));
    window.reset();
    // The new window is a temporary and closes again at the end of this statement.
    EXPECT_NE(DesktopWindow::open(options), nullptr) << "a new one after the first closed";
}

// Runs without the fixture, whose open window would make every attempt fail for a different
// reason. The two size cases need no display to be reachable: they expect a complaint about the
// size even where none could be had.
TEST(DesktopWindowOpen, RefusesWhatCannotBeShown) {
    struct Case {
        const char* name;
        const char* display;  // null: keep the test display
        int width, height;
        const char* logged;
    };
    const Case cases[] = {
        {"no X server there", ":65001", 320, 200, "no display"},
        {"empty frame", nullptr, 0, 200, "is not a size"},
        {"negative frame", nullptr, 320, -1, "is not a size"},
    };
    std::string why;
    const std::string display = testsupport::ensureTestDisplay(&why);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.display) ::setenv("DISPLAY", c.display, 1);
        ::setenv("SDL_VIDEODRIVER", "x11", 1);
        // A fresh capture for each case, so a message logged by an earlier one cannot satisfy the
        // check.
        testsupport::ScopedLogCapture log;
        DesktopWindowOptions options;
        options.width = c.width;
        options.height = c.height;
        EXPECT_EQ(DesktopWindow::open(options), nullptr);
        EXPECT_TRUE(log.contains(c.logged)) << log.dump();
        // ensureTestDisplay() sets DISPLAY only on its first call and afterwards just returns the
        // remembered name. The bad display of the first case therefore has to be undone here, or
        // the following cases and tests would inherit it.
        if (display.empty())
            ::unsetenv("DISPLAY");
        else
            ::setenv("DISPLAY", display.c_str(), 1);
    }
}

// --- Message boxes ------------------------------------------------------------------------------

TEST_F(DesktopWindowTest, MessageBoxShowsOverTheSceneWithoutBlocking) {
    Scene* scene = runColourScene();
    recordTouches(scene);
    int ticks = 0;
    Director::getInstance()->getScheduler()->schedule([&ticks](float) { ++ticks; }, scene, 0.f, false, "tick");

    // Joining at once proves that the call returns without waiting for the box to be dismissed, as
    // no frame runs meanwhile; a blocking call would hang here. It also shows that a box can be
    // requested from another thread.
    std::thread([] { showMessageBox("网络不稳定，请重新下载", "温馨提示"); }).join();
    window->runFrames(3);
    EXPECT_TRUE(window->isShowingMessageBox());
    EXPECT_EQ(ticks, 3) << "the loop goes on under the box";
    readWindow();
    // The block spans view x 279 to 289 and y 187 to 197. The sprite lies at x 125 to 175 and y
    // 269 to 299, so a pixel that differs from the backdrop here comes from the box.
    EXPECT_FALSE(blockIs(kFrameW / 2 - 5, kFrameH / 2 - 5, kFrameW / 2 + 5, kFrameH / 2 + 5, kBackdrop))
        << "the box is in the middle";
    Rgb corner = pixelAt(5, 5);
    EXPECT_LT(corner.r, kBackdrop.r) << "the scene is dimmed around the box";

    // The click that dismisses the box does not reach the scene, nor does its drag.
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    pushMouse(SDL_MOUSEMOTION, 20, 20);
    pushMouse(SDL_MOUSEBUTTONUP, 20, 20);
    // Press, drag and release are handled in one frame. The box is gone by its end, yet the rest
    // of the gesture must not start a touch in the scene, and the picture is already free of the
    // dimming.
    window->stepFrame();
    EXPECT_FALSE(window->isShowingMessageBox());
    EXPECT_TRUE(touches.empty());
    readWindow();
    EXPECT_TRUE(blockIs(0, 0, 20, 20, kBackdrop));

    // A new click after the box has gone reaches the scene again, so the swallowing ends with the
    // gesture that closed the box.
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    pushMouse(SDL_MOUSEBUTTONUP, 10, 10);
    window->stepFrame();
    EXPECT_EQ(touchPhases(), (std::vector<std::string>{"began", "ended"}));
}

TEST_F(DesktopWindowTest, MessageBoxesQueueAndKeysDismissThem) {
    runColourScene();
    RecordingReceiver box;
    textinput::setFocus(&box);
    showMessageBox("first", "one");
    showMessageBox("second", "two");
    window->stepFrame();
    EXPECT_TRUE(window->isShowingMessageBox());
    // The box on show is not counted as queued, so two requests leave one waiting.
    EXPECT_EQ(window->queuedMessageBoxes(), 1u);
    EXPECT_FALSE(SDL_IsTextInputActive()) << "no typing into the scene under a box";

    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    window->stepFrame();
    EXPECT_TRUE(window->isShowingMessageBox()) << "the second one follows";
    EXPECT_EQ(window->queuedMessageBoxes(), 0u);
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    window->stepFrame();
    EXPECT_FALSE(window->isShowingMessageBox());
    EXPECT_TRUE(box.calls.empty()) << "the keys went to the boxes";
    // The receiver held the focus the whole time. Text input was only suspended under the boxes
    // and comes back without another setFocus().
    EXPECT_TRUE(SDL_IsTextInputActive());
    textinput::releaseFocus(&box);
}

TEST_F(DesktopWindowTest, ClosingTheWindowPutsThePresenterBack) {
    std::vector<std::string> seen;
    window.reset();
    // The presenter is installed while no window is open, so that it is the one the new window
    // finds and replaces, and later puts back when it closes.
    auto previous = setMessageBoxPresenter([&seen](const std::string& text, const std::string&) { seen.push_back(text); });
    DesktopWindowOptions options;
    options.width = kFrameW;
    options.height = kFrameH;
    window = DesktopWindow::open(options);
    ASSERT_NE(window, nullptr);
    showMessageBox("to the window", "t");
    EXPECT_TRUE(seen.empty());
    window.reset();
    showMessageBox("to the old presenter", "t");
    EXPECT_EQ(seen, (std::vector<std::string>{"to the old presenter"}));
    // The lambda refers to the local list of seen texts, so the earlier presenter must be back in
    // place before that list goes out of scope.
    setMessageBoxPresenter(std::move(previous));
}

}  // namespace
