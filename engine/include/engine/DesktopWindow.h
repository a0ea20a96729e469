#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ManualClock;

/// One drawn frame's pixels as the window takes them; rows from the top.
struct FramePixels {
    enum class Format {
        RGBA,    ///< bytes R, G, B, A; straight alpha
        ARGB32,  ///< cairo's native-endian 32-bit ARGB; premultiplied alpha
    };
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  ///< bytes per row
    Format format = Format::RGBA;
};

/// Keys held down act as a tilt of the device: each adds `amount` g on its axis to the
/// acceleration samples (left -x, right +x, down -y, up +y). Names are SDL key names.
struct TiltKeyMap {
    std::string left = "Left";
    std::string right = "Right";
    std::string up = "Up";
    std::string down = "Down";
    double amount = 0.5;
};

struct DesktopWindowOptions {
    std::string title = "kids";
    /// Frame size in pixels; it becomes the director's frame size.
    int width = 960;
    int height = 640;
    /// The user may resize the window; the frame is scaled into it with borders kept.
    bool resizable = true;
    /// The smallest size a resizable window takes (at most the frame's own size): by default
    /// the 960 x 640 design at half scale.
    int minWidth = 480;
    int minHeight = 320;
    /// Never mapped on screen (drawing and read-back still work).
    bool hidden = false;
    /// Losing the window focus sends the app to the background too (minimising always does).
    bool focusLossIsBackground = false;
    TiltKeyMap tiltKeys;
};

/// The SDL2 window of the desktop build: shows the frames the director draws, runs the frame
/// loop, and turns the mouse into one touch (id 0), held keys into acceleration samples (at
/// most one per frame, only while the accelerometer is on), typed text into the focused
/// `TextInputReceiver`, minimise/restore into the application's background/foreground, and
/// message boxes into an overlay that does not block the loop (a click, Return or Escape
/// dismisses it; input does not reach the scene while it shows). One window at a time; main
/// thread only, except where said.
class DesktopWindow {
public:
    /// Opens the window, sets the director's frame size and, when the director has no frame
    /// renderer, gives it a SoftwareRenderer. Null and a log line when SDL has no display or
    /// another window is open.
    static std::unique_ptr<DesktopWindow> open(const DesktopWindowOptions& options = {});
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Frames until the window is closed or `quit` is called. With the real clock frames come
    /// at the director's animation interval with the measured dt.
    void run();
    /// Up to n frames, fewer when the window closes; returns the frames run.
    int runFrames(int n);
    /// One frame: window events and input, tilt sample, `Director::drawFrame(dt)`, the frame
    /// shown. Returns false once closing was asked for (then it runs no frame at all).
    bool stepFrame();
    /// Makes `run` return after the frame in progress. Safe from any thread.
    void quit();
    /// The window was closed or `quit` called.
    bool isClosing() const;

    /// Fixed frames on a manual clock (tests, scripted runs): no pacing, each frame moves the
    /// clock (not owned) on by `frameSeconds`. Null goes back to the real clock.
    void useManualClock(ManualClock* clock, float frameSeconds = 1.f / 60.f);

    /// Where frame pixels come from; called after each director frame, and the returned
    /// pixels must stay valid until the next call. Unset, the window shows the frame of the
    /// director's frame renderer when it is a SoftwareRenderer, else black.
    void setFrameSource(std::function<FramePixels()> source);

    /// What the window shows (frame, borders, message box) in window pixels, as RGBA rows from
    /// the top, read back from the SDL renderer. False when the read fails.
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

    /// A message box is on screen; more may wait behind it.
    bool isShowingMessageBox() const;
    std::size_t queuedMessageBoxes() const;

    /// Whether held keys tilt the device (on by default). Off, the window sends no tilt samples
    /// at all, so that something else (a script) can tilt the device without the keys' level
    /// samples overriding it every frame.
    void setKeyTilt(bool on);

    /// SDL's id of the window (events pushed by tests carry it).
    uint32_t getWindowId() const;

private:
    DesktopWindow();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
