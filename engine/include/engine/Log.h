#pragma once

#include <functional>
#include <string>

namespace engine {

/// printf-style log: one UTF-8 line per call, written to standard error and to the sink if set.
/// Safe from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

/// Receives every logged line (without the newline). Tests capture the log through it.
using LogSink = std::function<void(const std::string& line)>;
/// Installs a sink; returns the previous one. An empty sink removes it.
LogSink setLogSink(LogSink sink);
/// Turns writing to standard error on or off (the sink still gets every line).
void setLogToStderr(bool enabled);

}  // namespace engine
