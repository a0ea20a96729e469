#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class ManualClock;

/// Runs the director's frames without a window. With a manual clock every frame moves the clock
/// on by the frame's dt and then runs it, so wall time, frame time and the scene agree exactly;
/// with the real clock frames are paced by wall time at the director's animation interval and
/// dt is the measured time. Main thread only.
class HeadlessRunner {
public:
    /// Manual clock (not owned): fixed frames of `frameSeconds`. The clock moves by the exact
    /// (double) frame length; the director gets it as a float dt.
    explicit HeadlessRunner(ManualClock* clock, double frameSeconds = 1.0 / 60.0);
    /// Real clock: frames every animation interval.
    HeadlessRunner();

    /// Length of one manual frame.
    void setFrameSeconds(double seconds);
    double getFrameSeconds() const { return _frameSeconds; }
    bool usesManualClock() const { return _clock != nullptr; }

    /// Manual clock only: before a frame moves the clock, while work is in flight off the main
    /// thread (WorkInFlight) and nothing has come of it since the last frame began, wait up to
    /// `longest` of wall time for it to move on; zero (the default) never waits. A frame then
    /// stands for play, not for the time the machine took: a reply, a download or a decoded
    /// picture arrives after the same frames however busy the machine is. A stall longer than
    /// `longest` lets one frame go by per `longest`.
    void setHoldWhileWorkInFlight(std::chrono::milliseconds longest) { _holdLongest = longest; }
    std::chrono::milliseconds getHoldWhileWorkInFlight() const { return _holdLongest; }
    /// Wall time spent holding frames so far.
    double getHeldSeconds() const { return _heldSeconds; }

    /// Called before every frame (input injection, scripted taps).
    void setBeforeFrame(std::function<void()> hook) { _beforeFrame = std::move(hook); }

    /// One frame; returns its length.
    double stepFrame();
    /// n frames.
    void runFrames(int n);
    /// Frames until `seconds` have passed. With the manual clock the time is exact: whole frames,
    /// then one shorter frame for the rest, if any.
    void runFor(double seconds);
    /// Frames until the predicate holds (checked before each frame) or the time runs out;
    /// returns whether it held.
    bool runUntil(const std::function<bool()>& predicate, double timeoutSeconds);

    /// Frames run so far and the time they covered.
    unsigned long getFramesRun() const { return _frames; }
    double getTimeRun() const { return _timeRun; }

private:
    double runOneFrame(double seconds);
    void holdForWorkInFlight();

    ManualClock* _clock = nullptr;
    double _frameSeconds = 1.0 / 60.0;
    std::function<void()> _beforeFrame;
    double _lastMonotonic = -1.0;
    unsigned long _frames = 0;
    double _timeRun = 0.0;
    std::chrono::milliseconds _holdLongest{0};
    std::uint64_t _lastMark = 0;
    double _heldSeconds = 0.0;
};

}  // namespace engine
