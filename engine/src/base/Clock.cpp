/*
 * Gives the engine one replaceable source of time, the system clocks by default, and builds
 * calendar conversions on top. Wall time can be adjusted while running, so durations should use
 * monotonicSeconds.
 */
#include "engine/Clock.h"

#include <chrono>

namespace engine {

void ManualClock::advance(double seconds) {
    // Adding half a unit away from zero before the cast, which truncates, rounds to the nearest
    // microsecond.
    _wall += static_cast<int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5));
    _mono += seconds;
}

namespace {
class SystemClock : public ClockSource {
public:
    int64_t wallMicros() override {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
    double monotonicSeconds() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};
SystemClock gSystemClock;
ClockSource* gSource = &gSystemClock;
}  // namespace

namespace clock {

// The source is not owned and must outlive its use; null brings back the system clock.
void setSource(ClockSource* s) { gSource = s ? s : &gSystemClock; }
ClockSource& source() { return *gSource; }

int64_t wallMicros() { return gSource->wallMicros(); }
int64_t wallMillis() {
    int64_t us = wallMicros();
    // Rounds down before 1970 too: -1 microsecond gives -1 millisecond, where plain division would
    // give 0.
    return us >= 0 ? us / 1000 : -((-us + 999) / 1000);
}
int64_t wallSeconds() {
    int64_t us = wallMicros();
    return us >= 0 ? us / 1000000 : -((-us + 999999) / 1000000);
}
void wallTimeval(int64_t& seconds, int64_t& micros) {
    int64_t us = wallMicros();
    seconds = wallSeconds();
    micros = us - seconds * 1000000;
}
double monotonicSeconds() { return gSource->monotonicSeconds(); }

std::tm localTime(int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

std::tm localNow() { return localTime(wallSeconds()); }

int64_t localMidnight(int64_t epochSeconds) {
    std::tm tm = localTime(epochSeconds);
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    // Lets mktime decide on daylight saving, as midnight may have another offset than the given
    // time.
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

// Takes the month as 1 to 12. March 2024 becomes tm_year 124 and tm_mon 2, and mktime carries over
// excess values, so January 32 means February 1.
int64_t fromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&tm));
}

}  // namespace clock
}  // namespace engine
