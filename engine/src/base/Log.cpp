#include "engine/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sinkRef() {
    static LogSink sink;
    return sink;
}
bool gToStderr = true;
std::atomic<bool> gLogOn{true};  // standard error or a sink takes the lines

void updateLogOn() { gLogOn.store(gToStderr || static_cast<bool>(sinkRef()), std::memory_order_relaxed); }

// The length of the longest start of `text` (at most `limit` bytes, text[limit] readable) that
// ends on a whole UTF-8 character.
std::size_t wholeCharacters(const char* text, std::size_t limit) {
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}
}  // namespace

bool isLogOn() { return gLogOn.load(std::memory_order_relaxed); }

void log(const char* format, ...) {
    if (!isLogOn()) return;

    // One formatting pass into a buffer of the longest line and one byte more (to see where a
    // character ends); what does not fit is counted only.
    char buffer[kMaxLogLineBytes + 2];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) n = 0;
    std::size_t length = static_cast<std::size_t>(n);
    std::string line;
    if (length <= kMaxLogLineBytes) {
        line.assign(buffer, length);
        while (!line.empty() && line.back() == '\n') line.pop_back();
    } else {
        std::size_t kept = wholeCharacters(buffer, kMaxLogLineBytes);
        line.assign(buffer, kept);
        line += " ... (" + std::to_string(length - kept) + " bytes left out)";
    }

    std::lock_guard<std::mutex> lock(logMutex());
    if (gToStderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (sinkRef()) sinkRef()(line);
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogSink old = std::move(sinkRef());
    sinkRef() = std::move(sink);
    updateLogOn();
    return old;
}

void setLogToStderr(bool enabled) {
    std::lock_guard<std::mutex> lock(logMutex());
    gToStderr = enabled;
    updateLogOn();
}

}  // namespace engine
