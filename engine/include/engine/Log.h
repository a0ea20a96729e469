#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

/// The longest line the log prints; a longer message is cut on a character boundary and ends with
/// " ... (N bytes left out)".
constexpr std::size_t kMaxLogLineBytes = 16 * 1024;

/// printf-style log: one UTF-8 line per call, written to standard error and to the sink if set.
/// Returns at once when neither takes lines; formats the message once otherwise. Safe from any
/// thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Whether a log line would be printed anywhere (callers may skip building costly arguments).
bool isLogOn();

/// Receives every logged line (without the newline). Tests capture the log through it.
using LogSink = std::function<void(const std::string& line)>;
/// Installs a sink; returns the previous one. An empty sink removes it.
LogSink setLogSink(LogSink sink);
/// Turns writing to standard error on or off (the sink still gets every line).
void setLogToStderr(bool enabled);

}  // namespace engine
