/*
 * Formats in two passes, one to measure and one to write, so no length limit applies.
 */
#include "Utilities/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string format(const char* pattern, ...) {
    va_list args;
    va_start(args, pattern);
    va_list copy;
    // vsnprintf uses up the argument list it reads, so measuring works on a copy and the original
    // is left for the writing pass.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, pattern, copy);
    va_end(copy);
    std::string out;
    // An empty result or a formatting error (negative n) gives an empty string.
    if (n > 0) {
        // One extra byte holds the terminator, which n does not count.
        std::vector<char> buffer(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), pattern, args);
        out.assign(buffer.data(), static_cast<std::size_t>(n));
    }
    va_end(args);
    return out;
}
