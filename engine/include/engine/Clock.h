#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

/// Where wall time and frame time come from. The system source reads the real clocks; tests
/// install a manual one. Local calendar fields follow the process time zone (TZ).
class ClockSource {
public:
    virtual ~ClockSource() = default;
    /// Microseconds since the epoch.
    virtual int64_t wallMicros() = 0;
    /// Monotonic seconds, used to measure frame time.
    virtual double monotonicSeconds() = 0;
};

/// A clock that moves only when told to.
class ManualClock : public ClockSource {
public:
    explicit ManualClock(int64_t startMicros = 0) : _wall(startMicros) {}
    int64_t wallMicros() override { return _wall; }
    double monotonicSeconds() override { return _mono; }
    /// Moves both wall and monotonic time forward.
    void advance(double seconds);
    /// Sets the wall time alone (jumps, wrap-around values); monotonic time is untouched.
    void setWallMicros(int64_t micros) { _wall = micros; }
    void setWallMillis(int64_t millis) { _wall = millis * 1000; }

private:
    int64_t _wall;
    double _mono = 0.0;
};

namespace clock {

/// Installs a source (not owned); null goes back to the system clocks.
void setSource(ClockSource* source);
ClockSource& source();

int64_t wallMicros();
int64_t wallMillis();
/// Whole seconds since the epoch (also the seed of the games' generators).
int64_t wallSeconds();
/// Seconds and microseconds, as gettimeofday gives them.
void wallTimeval(int64_t& seconds, int64_t& micros);
double monotonicSeconds();

/// Local calendar of a moment (process time zone).
std::tm localTime(int64_t epochSeconds);
/// Local calendar of now.
std::tm localNow();
/// Epoch seconds of the local midnight that starts the day of the given moment.
int64_t localMidnight(int64_t epochSeconds);
/// Epoch seconds of a local calendar time (mktime), or -1.
int64_t fromLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

}  // namespace clock
}  // namespace engine
