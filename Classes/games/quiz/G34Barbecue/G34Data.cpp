/*
 * Plain arithmetic behind the barbecue game: 32-bit wrapping time, the cooking steps, and the
 * progress, star and score rules.
 */
#include "games/quiz/G34Barbecue/G34Data.h"

namespace g34 {

int32_t gameTime(int64_t seconds, int64_t micros) {
    // Unsigned arithmetic wraps where the signed one would overflow.
    uint64_t ms = static_cast<uint64_t>(seconds) * 1000u + static_cast<uint64_t>(micros / 1000);
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

// Unsigned subtraction keeps a span right across the wrap, as long as it is below 2^31 ms: from
// 2147483647 to -2147483648 gives 1.
int32_t since(int32_t later, int32_t earlier) {
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

int32_t shifted(int32_t time, int32_t span) {
    return static_cast<int32_t>(static_cast<uint32_t>(time) + static_cast<uint32_t>(span));
}

// Age counts from laying, not from the last change, so food stays done for 9000 - 5000 = 4000 ms.
int cookedState(int state, int32_t ageMs) {
    if (state == kRaw && ageMs >= kRawToDoneMs) return kDone;
    if (state == kDone && ageMs >= kDoneToBurntMs) return kBurnt;
    return state;
}

std::string countdownText(int32_t elapsedMs) {
    if (elapsedMs < kCountdownFromMs) return "";
    return std::to_string(40 - elapsedMs / 1000);
}

int scoreAtTimeLimit(float progress) {
    if (progress >= 70.f) return 100;
    if (progress >= 45.f) return 80;
    if (progress >= 20.f) return 60;
    return 0;
}

float stepProgress(float progress) {
    float next = progress + kProgressStep;
    return next > 100.f ? 100.f : next;
}

// `before` must lie below the threshold, so 15 to 20 lights star 0 and 20 to 25 lights none.
int starLit(float before, float after) {
    for (int k = 0; k < 3; ++k)
        if (before < kStarThresholds[k] && after >= kStarThresholds[k]) return k;
    return -1;
}

}  // namespace g34
