/*
 * Turns stage texts into numbers and pieces, shuffles lists and formats strings. Nothing is kept
 * between calls, and the randomness comes from the caller's draw function.
 */
#include "games/PickingFrame/PickingData.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "Utilities/UserInfoDoc.h"

namespace picking {

int leadingInt(const std::string& text) { return userdoc::leadingInt(text); }

StageKeys readStageKeys(const std::map<std::string, std::string>& stage) {
    StageKeys keys;
    // Lists a key only when it is absent; one that is present with an empty value is not reported.
    auto read = [&](const char* name) -> std::string {
        auto it = stage.find(name);
        if (it == stage.end()) {
            keys.missing.push_back(name);
            return "";
        }
        return it->second;
    };
    keys.playType = leadingInt(read("GTpIdx"));
    // Read once and reused below, because a second read() would list a missing key twice.
    keys.questionText = read("GQuestIdx");
    keys.questionIndex = leadingInt(keys.questionText);
    keys.stageCount = leadingInt(read("StageNum"));
    keys.pictureSet = leadingInt(read("RId"));
    keys.teach = leadingInt(read("Teach")) != 0;
    return keys;
}

std::vector<std::string> split(const std::string& text, char delimiter) {
    std::vector<std::string> out;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type at = text.find(delimiter, start);
        // The rest after the last delimiter is a piece too, so "a_" ends with an empty one and an
        // empty text gives one empty piece.
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return out;
        }
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

void shuffle(std::vector<int>& list, const std::function<int(int)>& draw) {
    for (std::size_t k = 1; k < list.size(); ++k) {
        const int j = std::clamp(draw(static_cast<int>(k) + 1), 0, static_cast<int>(k));
        std::swap(list[k], list[static_cast<std::size_t>(j)]);
    }
}

std::string format(const char* pattern, ...) {
    char buffer[512];
    va_list args;
    va_start(args, pattern);
    const int n = std::vsnprintf(buffer, sizeof buffer, pattern, args);
    va_end(args);
    if (n < 0) return "";
    // n leaves out the closing null, so a text of 511 characters fits and one of 512 takes the
    // longer way.
    if (static_cast<std::size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<std::size_t>(n));
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    // The first vsnprintf has used up args, so the list must be started again.
    va_start(args, pattern);
    std::vsnprintf(out.data(), out.size(), pattern, args);
    va_end(args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace picking
