/*
 * Computes the boat game's lean steps, animation choice, cloud drift and wind text from the
 * arguments alone; nothing is kept here, so the caller holds the values between calls.
 */
#include "games/petgames/G37BalanceWood/G37Data.h"

#include <cmath>
#include <cstdio>

namespace balance {

float leanStep(float tilt, double x, float wind, double scale) {
    return static_cast<float>(static_cast<double>(tilt) + (2.0 * x + static_cast<double>(wind)) * scale);
}

double sampleScale(double previous, double now, double interval, bool havePrevious) {
    if (!havePrevious || interval <= 0.0) return 1.0;
    double dt = now - previous;
    if (dt < 0.0) return 1.0;
    // With an interval of 0.02, a gap of 0.05 gives 2.5, while a gap of 1 would give 50 and is cut
    // to 4.
    double scale = dt / interval;
    return scale > 4.0 ? 4.0 : scale;
}

const char* riderAnimation(float tilt) {
    float lean = std::fabs(tilt);
    if (lean <= 5.f) return "std";
    if (lean <= 15.f) return "std1";
    if (lean <= 30.f) return "std2";
    if (lean <= 45.f) return "std3";
    return "death";
}

float cloudSpeed(float speed, float wind, int tag, float gust) {
    // Below the wind a cloud gains wind / tag per call: with tag 2 and wind 0.4 it goes 0, 0.2,
    // 0.4, then holds.
    if (wind > 0.f) return speed < wind ? speed + wind / static_cast<float>(tag) : speed;
    if (wind < 0.f) return speed > wind ? speed + wind / static_cast<float>(tag) : speed;
    if (speed > 0.f) return speed - 0.5f;
    if (speed < 0.f) return speed + 0.5f;
    return speed + gust;
}

std::string windText(float wind) {
    char text[64];
    std::snprintf(text, sizeof text, wind > 0.f ? ">>>>>> %f >>>>>>" : "<<<<<< %f <<<<<<", static_cast<double>(wind));
    return text;
}

}  // namespace balance
