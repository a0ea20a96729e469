// Feeds text to the sharing game's question reader (a month package's type_1.plist value): a
// question it accepts must hold what the rounds rely on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "games/picking/G17Distribute/G17Data.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogToStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the level (1 or 2) and the stage's round count (0..7).
    const int level = 1 + data[0] % 2, stageCount = data[1] % 8;
    const std::string value(reinterpret_cast<const char*>(data + 2), size - 2);
    g17::Question q;
    std::string why;
    if (!g17::parseQuestion(value, level, stageCount, q, why)) return 0;
    if (q.boardCount != 2 && q.boardCount != 3) std::abort();
    if (static_cast<int>(q.rounds.size()) < stageCount) std::abort();
    for (const auto& round : q.rounds) {
        if (round.empty() || round.size() > static_cast<std::size_t>(level)) std::abort();
        for (const g17::Group& g : round)
            if (g.kind < 1 || g.kind > 6 || g.count < 0) std::abort();
    }
    return 0;
}
