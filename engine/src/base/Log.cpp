#include "engine/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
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
LogClassifier& classifierRef() {
    static LogClassifier classifier;
    return classifier;
}
bool gToStderr = true;
LogLevel gLevel = LogLevel::Info;
std::atomic<bool> gLogOn{true};  // standard error or a sink takes the lines

void updateLogOn() { gLogOn.store(gToStderr || static_cast<bool>(sinkRef()), std::memory_order_relaxed); }

// The length of the longest start of `text` (at most `limit` bytes, text[limit] readable) that
// ends on a whole UTF-8 character.
std::size_t wholeCharacters(const char* text, std::size_t limit) {
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

// Output of one formatting pass: the first `capacity` bytes are kept, the rest only counted.
struct BoundedText {
    char* data;
    std::size_t capacity;
    std::size_t length = 0;  // every byte the message has

    void append(const char* bytes, std::size_t count) {
        if (length < capacity) std::memcpy(data + length, bytes, std::min(count, capacity - length));
        length += count;
    }
};

// One conversion through the C library (numbers, characters, padded text).
template <typename T>
void appendConverted(BoundedText& out, const char* spec, T value) {
    char small[256];
    int n = std::snprintf(small, sizeof small, spec, value);
    if (n < 0) return;
    if (std::size_t(n) < sizeof small) {
        out.append(small, std::size_t(n));
        return;
    }
    std::string large(std::size_t(n) + 1, '\0');
    std::snprintf(large.data(), large.size(), spec, value);
    out.append(large.data(), std::size_t(n));
}

// printf formatting in one pass. Plain text and "%s" arguments are copied only as far as the
// buffer goes and otherwise just counted (strlen), so a message of megabytes costs no more than
// finding its length; other conversions go through snprintf one by one.
void formatBounded(BoundedText& out, const char* format, va_list args) {
    const char* p = format;
    while (*p) {
        const char* percent = std::strchr(p, '%');
        if (!percent) {
            out.append(p, std::strlen(p));
            break;
        }
        out.append(p, std::size_t(percent - p));
        const char* q = percent + 1;
        if (*q == '%') {
            out.append("%", 1);
            p = q + 1;
            continue;
        }
        // The conversion's spec, with '*' widths and precisions replaced by their values.
        std::string spec = "%";
        while (*q && std::strchr("-+ #0'", *q)) spec += *q++;
        bool hasWidth = false, hasPrecision = false;
        if (*q == '*') {
            spec += std::to_string(va_arg(args, int));
            hasWidth = true;
            ++q;
        } else {
            while (*q >= '0' && *q <= '9') spec += *q++, hasWidth = true;
        }
        if (*q == '.') {
            spec += *q++;
            hasPrecision = true;
            if (*q == '*') {
                spec += std::to_string(va_arg(args, int));
                ++q;
            } else {
                while (*q >= '0' && *q <= '9') spec += *q++;
            }
        }
        std::string length;
        while (*q && std::strchr("hlLqjzt", *q)) length += *q++;
        const char conversion = *q;
        if (!conversion) break;  // a lone '%' at the end
        spec += length;
        spec += conversion;
        p = q + 1;
        switch (conversion) {
            case 's':
                if (length.empty()) {
                    const char* text = va_arg(args, const char*);
                    if (!text) text = "(null)";
                    if (!hasWidth && !hasPrecision) {
                        out.append(text, std::strlen(text));
                    } else {
                        appendConverted(out, spec.c_str(), text);
                    }
                } else {
                    appendConverted(out, spec.c_str(), va_arg(args, const wchar_t*));
                }
                break;
            case 'c':
                if (length == "l")
                    appendConverted(out, spec.c_str(), va_arg(args, wint_t));
                else
                    appendConverted(out, spec.c_str(), va_arg(args, int));
                break;
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'o':
                if (length == "ll" || length == "q")
                    appendConverted(out, spec.c_str(), va_arg(args, long long));
                else if (length == "l")
                    appendConverted(out, spec.c_str(), va_arg(args, long));
                else if (length == "z")
                    appendConverted(out, spec.c_str(), va_arg(args, std::size_t));
                else if (length == "j")
                    appendConverted(out, spec.c_str(), va_arg(args, intmax_t));
                else if (length == "t")
                    appendConverted(out, spec.c_str(), va_arg(args, std::ptrdiff_t));
                else
                    appendConverted(out, spec.c_str(), va_arg(args, int));  // hh and h promote to int
                break;
            case 'f':
            case 'F':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (length == "L")
                    appendConverted(out, spec.c_str(), va_arg(args, long double));
                else
                    appendConverted(out, spec.c_str(), va_arg(args, double));
                break;
            case 'p':
                appendConverted(out, spec.c_str(), va_arg(args, void*));
                break;
            case 'n':
                (void)va_arg(args, void*);  // writes nothing back
                break;
            default:
                out.append(percent, std::size_t(p - percent));  // not a conversion: kept as written
                break;
        }
    }
}
}  // namespace

bool isLogOn() { return gLogOn.load(std::memory_order_relaxed); }

namespace {
// `classify`: the level comes from the classifier, when one is set.
void logFormatted(LogLevel level, bool classify, const char* format, va_list args) {
    // One formatting pass into a buffer of the longest line and one byte more (to see where a
    // character ends); what does not fit is counted only.
    char buffer[kMaxLogLineBytes + 1];
    BoundedText text{buffer, sizeof buffer};
    formatBounded(text, format, args);
    std::string line;
    if (text.length <= kMaxLogLineBytes) {
        line.assign(buffer, text.length);
        while (!line.empty() && line.back() == '\n') line.pop_back();
    } else {
        std::size_t kept = wholeCharacters(buffer, kMaxLogLineBytes);
        line.assign(buffer, kept);
        line += " ... (" + std::to_string(text.length - kept) + " bytes left out)";
    }

    std::lock_guard<std::mutex> lock(logMutex());
    if (gToStderr) {
        if (classify && classifierRef()) level = classifierRef()(line);
        if (level <= gLevel) std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (sinkRef()) sinkRef()(line);
}
}  // namespace

void log(const char* format, ...) {
    if (!isLogOn()) return;
    va_list args;
    va_start(args, format);
    logFormatted(LogLevel::Info, true, format, args);
    va_end(args);
}

void logAt(LogLevel level, const char* format, ...) {
    if (!isLogOn()) return;
    va_list args;
    va_start(args, format);
    logFormatted(level, false, format, args);
    va_end(args);
}

void setLogLevel(LogLevel level) {
    std::lock_guard<std::mutex> lock(logMutex());
    gLevel = level;
}

LogLevel getLogLevel() {
    std::lock_guard<std::mutex> lock(logMutex());
    return gLevel;
}

LogClassifier setLogClassifier(LogClassifier classifier) {
    std::lock_guard<std::mutex> lock(logMutex());
    LogClassifier old = std::move(classifierRef());
    classifierRef() = std::move(classifier);
    return old;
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
