#pragma once

#include <string>

/// The balance boat's rules as plain functions: the lean step, the fall, the rider's animation
/// for a lean and the clouds' drift with the wind.
namespace balance {

/// A lean beyond this (either way) is the fall; exactly this is not.
constexpr float kFallLean = 45.f;

/// The lean after one accelerometer sample: each sample adds 2 x x + wind, scaled by the time
/// since the previous sample against the sampling interval (1 at the regular rate, at most 4,
/// so a stalled sensor cannot throw the rider over at once). Summed in double precision.
float leanStep(float tilt, double x, float wind, double scale);
/// The step's scale from two sample times (seconds): their gap over the interval, at most 4;
/// 1 for the first sample or a clock that went back, 0 for a second sample at the same time.
double sampleScale(double previous, double now, double interval, bool havePrevious);
inline bool isFall(float tilt) { return tilt > kFallLean || tilt < -kFallLean; }
/// "std" up to 5, "std1" up to 15, "std2" up to 30, "std3" up to 45, "death" beyond.
const char* riderAnimation(float tilt);
/// A cloud's new speed for the wind (a push toward the wind, or back toward still air);
/// `gust` is the random in [-1, 1) a still cloud in still air gets, times 0.5.
float cloudSpeed(float speed, float wind, int tag, float gust);
/// The wind label's text.
std::string windText(float wind);

}  // namespace balance
