#include "LogLevels.h"

#include <cctype>
#include <cstring>

namespace desktop {
namespace {

// The app's own formats of the lines that go to debug.
const char* const kDebugFormats[] = {
    // Whole records.
    "用户数据保存本地222 = %s",
    "用户数据保存本地 =========================== 数据可输出显示",
    "用户日志数据保存本地%d = %s",
    "buffStr = %s",
    "statistics sent = %s",
    "statistics response = %s",
    "statistics response header = %s",
    "statistics error = %s",
    "upload data = %s",
    "response = %s",
    // A statistics event, one line a field after its heading.
    "appVersion = %s",
    "devm = %s",
    "devs = %s",
    "isPassed = %s",
    "member = %s",
    "module = %s",
    "op = %s",
    "outPostName = %s",
    "starName = %s",
    "starNumber = %s",
    "systemVersion = %s",
    "time = %s",
    "useTime = %s",
    "year = %s",
    // Every second.
    "已经开始的时间 %d",
    "mySecond = %d",
    // Every touch movement.
    "TouchTest onTouchesMoved",
    "%d *****   %d",
    "$$i,lastRow,lastColum %d %d %d",
    // Every touch phase on a falling block but its going down.
    "%s: block touch phase %d",
};

bool digitAt(const std::string& line, std::size_t i) {
    return i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]));
}

// The end of a whole number at `i` (an optional '-', then digits), or npos.
std::size_t wholeNumberEnd(const std::string& line, std::size_t i, bool sign) {
    if (sign && i < line.size() && line[i] == '-') ++i;
    if (!digitAt(line, i)) return std::string::npos;
    while (digitAt(line, i)) ++i;
    return i;
}

bool matchFrom(const std::string& line, std::size_t i, const char* f) {
    while (*f) {
        if (*f != '%') {
            if (i >= line.size() || line[i] != *f) return false;
            ++i;
            ++f;
            continue;
        }
        ++f;
        if (*f == '%') {
            if (i >= line.size() || line[i] != '%') return false;
            ++i;
            ++f;
            continue;
        }
        while (*f == 'l' || *f == 'z') ++f;
        char conversion = *f++;
        if (conversion == 's') {
            // Any text: all of the rest when the format ends here, else the shortest that lets
            // the rest match.
            if (!*f) return true;
            for (std::size_t end = i; end <= line.size(); ++end)
                if (matchFrom(line, end, f)) return true;
            return false;
        }
        std::size_t end = std::string::npos;
        if (conversion == 'd' || conversion == 'u') {
            end = wholeNumberEnd(line, i, conversion == 'd');
        } else if (conversion == 'f') {
            end = wholeNumberEnd(line, i, true);
            if (end != std::string::npos && end < line.size() && line[end] == '.') {
                end = digitAt(line, end + 1) ? wholeNumberEnd(line, end + 1, false) : std::string::npos;
            }
        }
        if (end == std::string::npos) return false;
        i = end;
    }
    return i == line.size();
}

}  // namespace

bool lineMatchesFormat(const std::string& line, const char* format) {
    return matchFrom(line, 0, format);
}

engine::LogLevel levelOfLine(const std::string& line) {
    for (const char* format : kDebugFormats)
        if (lineMatchesFormat(line, format)) return engine::LogLevel::Debug;
    return engine::LogLevel::Info;
}

bool logLevelNamed(const std::string& name, engine::LogLevel& level) {
    if (name == "quiet") level = engine::LogLevel::Quiet;
    else if (name == "info") level = engine::LogLevel::Info;
    else if (name == "debug") level = engine::LogLevel::Debug;
    else return false;
    return true;
}

}  // namespace desktop
