#pragma once

#include <cstdint>
#include <string>

/// The barbecue game's clocks, cooking and scoring, as plain functions.
namespace g34 {

inline constexpr int kRawToDoneMs = 5000;
inline constexpr int kDoneToBurntMs = 9000;
inline constexpr int kPlayMs = 40000;
inline constexpr int kCountdownFromMs = 30000;
inline constexpr float kProgressStep = 5.f;
inline constexpr float kStarThresholds[3] = {20.f, 45.f, 70.f};

/// Food states, the last digit of a food's tag.
enum FoodState { kRaw = 1, kDone = 2, kBurnt = 3 };

/// The game time: seconds x 1000 + microseconds / 1000, truncated to a signed 32-bit value.
int32_t gameTime(int64_t seconds, int64_t micros);
/// `later - earlier` of two game times, with 32-bit wrap-around.
int32_t since(int32_t later, int32_t earlier);
/// `time + span` with 32-bit wrap-around.
int32_t shifted(int32_t time, int32_t span);

/// The state a food of `state` takes at `ageMs` during play: raw turns done at 5000 ms, done
/// turns burnt at 9000 ms; one step per tick.
int cookedState(int state, int32_t ageMs);

/// The countdown text at `elapsedMs` of play: empty before 30 s, then "10" down to "1".
std::string countdownText(int32_t elapsedMs);

/// The score at the time limit for a progress: 100 from 70, 80 from 45, 60 from 20, else 0.
int scoreAtTimeLimit(float progress);

/// The progress after one more done food (+5, at most 100).
float stepProgress(float progress);

/// The bar star (0..2) that a step from `before` to `after` lights, or -1.
int starLit(float before, float after);

/// A food's tag: kind x 10 + state.
inline int foodTag(int kind, int state) {
    return kind * 10 + state;
}

}  // namespace g34
