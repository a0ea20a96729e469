#include "engine/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/MainThreadQueue.h"
#include "engine/WorkInFlight.h"

namespace engine {

namespace {
// Rests of a run below this are float noise, not a frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

HeadlessRunner::HeadlessRunner(ManualClock* clock, double frameSeconds) : _clock(clock) {
    setFrameSeconds(frameSeconds);
}

HeadlessRunner::HeadlessRunner() = default;

void HeadlessRunner::setFrameSeconds(double seconds) {
    if (seconds > 0.0) _frameSeconds = seconds;
}

void HeadlessRunner::holdForWorkInFlight() {
    // Tasks already waiting for the main thread are news enough: the frame runs them.
    if (_holdLongest.count() > 0 && WorkInFlight::mark() == _lastMark &&
        MainThreadQueue::instance().pendingCount() == 0 && WorkInFlight::count() > 0) {
        auto start = std::chrono::steady_clock::now();
        WorkInFlight::waitForProgress(_lastMark, _holdLongest);
        _heldSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // What comes of the work from here on is news for the next frame.
    _lastMark = WorkInFlight::mark();
}

double HeadlessRunner::runOneFrame(double seconds) {
    if (_clock) holdForWorkInFlight();
    if (_beforeFrame) _beforeFrame();
    double before = _timeRun;
    _timeRun += seconds;
    if (_clock) {
        // Whole microseconds per frame would drift (1/60 s is 16666.67 us); move the wall clock
        // by the rounded total instead, keeping any jump a test made meanwhile.
        int64_t wall = _clock->wallMicros();
        _clock->advance(seconds);
        auto micros = [](double s) { return static_cast<int64_t>(std::llround(s * 1e6)); };
        _clock->setWallMicros(wall + micros(_timeRun) - micros(before));
    }
    Director::getInstance()->drawFrame(static_cast<float>(seconds));
    ++_frames;
    return seconds;
}

double HeadlessRunner::stepFrame() {
    if (_clock) return runOneFrame(_frameSeconds);

    // Real clock: wait for the next frame time, then run with the measured time.
    double interval = Director::getInstance()->getAnimationInterval();
    double now = clock::monotonicSeconds();
    if (_lastMonotonic < 0) _lastMonotonic = now - interval;
    double due = _lastMonotonic + interval;
    if (now < due) {
        std::this_thread::sleep_for(std::chrono::duration<double>(due - now));
        now = clock::monotonicSeconds();
    }
    double elapsed = now - _lastMonotonic;
    _lastMonotonic = now;
    return runOneFrame(elapsed);
}

void HeadlessRunner::runFrames(int n) {
    for (int i = 0; i < n; ++i) stepFrame();
}

void HeadlessRunner::runFor(double seconds) {
    if (seconds <= 0) return;
    if (!_clock) {
        double end = clock::monotonicSeconds() + seconds;
        while (clock::monotonicSeconds() < end) stepFrame();
        return;
    }
    // The slack keeps a run of 1.0 s at 60 frames despite rounding.
    auto whole = static_cast<long>(std::floor(seconds / _frameSeconds + 1e-3));
    for (long i = 0; i < whole; ++i) runOneFrame(_frameSeconds);
    double rest = seconds - static_cast<double>(whole) * _frameSeconds;
    if (rest > kTimeSlack) runOneFrame(rest);
}

bool HeadlessRunner::runUntil(const std::function<bool()>& predicate, double timeoutSeconds) {
    if (_clock) {
        double spent = 0.0;
        while (!predicate()) {
            if (spent >= timeoutSeconds - kTimeSlack) return false;
            spent += stepFrame();
        }
        return true;
    }
    double end = clock::monotonicSeconds() + timeoutSeconds;
    while (!predicate()) {
        if (clock::monotonicSeconds() >= end) return false;
        stepFrame();
    }
    return true;
}

}  // namespace engine
