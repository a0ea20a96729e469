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

/// How much of the log goes to standard error: the lines of the level set and the levels below it.
/// `Quiet` lines are failures a run reports; `Info` what a person reading the log needs; `Debug`
/// whole documents and lines that repeat every second or frame.
enum class LogLevel { Quiet = 0, Info = 1, Debug = 2 };

/// `log` at a given level. Safe from any thread.
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

/// Lines above this level are not written to standard error (default `Info`); the sink still gets
/// every line.
void setLogLevel(LogLevel level);
LogLevel getLogLevel();

/// Gives the level of each line logged with `log` (called with the line as printed, under the
/// log's lock: it must not log). Empty (the default) makes them all `Info`. Returns the previous one.
using LogClassifier = std::function<LogLevel(const std::string& line)>;
LogClassifier setLogClassifier(LogClassifier classifier);

/// Whether a log line would be printed anywhere (callers may skip building costly arguments).
bool isLogOn();

/// Receives every logged line (without the newline). Tests capture the log through it.
using LogSink = std::function<void(const std::string& line)>;
/// Installs a sink; returns the previous one. An empty sink removes it.
LogSink setLogSink(LogSink sink);
/// Turns writing to standard error on or off (the sink still gets every line).
void setLogToStderr(bool enabled);

}  // namespace engine
