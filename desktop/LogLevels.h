#pragma once

#include <string>

#include "engine/Log.h"

namespace desktop {

/// The level of a line of the app's log, by the format that printed it: whole records (user
/// records, pending events, statistics bodies and headers) and lines printed every second or
/// on every touch movement are `Debug`, everything else `Info`. The texts themselves stay as
/// the app prints them.
engine::LogLevel levelOfLine(const std::string& line);

/// Whether `line` is what printf-style `format` prints: `%d`, `%ld`, `%lld`, `%u`, `%zu` stand
/// for a whole number, `%f` for a decimal number, `%s` for any text, `%%` for '%'.
bool lineMatchesFormat(const std::string& line, const char* format);

/// "quiet", "info" or "debug" as a level; false for anything else.
bool logLevelNamed(const std::string& name, engine::LogLevel& level);

}  // namespace desktop
