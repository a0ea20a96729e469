/*
 * Turns a settings file and command-line flags into a filled DesktopSettings, and writes the help
 * text from the same list. One static table pairs each setting's name with a kind, a help line
 * and, for most kinds, a way to reach its field. The file readers and the flag parser look a name
 * up in that table and hand its text to applyValue, which checks and stores it; bare switches are
 * set directly. The settings file is applied before the flags, so a flag overrides it. The first
 * failure ends the reading with a message in the error argument, and settings stored before it
 * stay stored.
 */
#include "DesktopSettings.h"

#include <rapidjson/document.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "LogLevels.h"
#include "Utilities/Global.h"
#include "Utilities/UserInfoDoc.h"

#ifndef KIDS_DEFAULT_RESOURCE_DIR
#define KIDS_DEFAULT_RESOURCE_DIR "res"
#endif

namespace fs = std::filesystem;

namespace desktop {
namespace {

// The kind picks the check and the kept form in applyValue. It also decides whether a flag may
// stand without a value and whether the help shows VALUE after the name.
enum class Kind {
    Text,
    Flag,
    Path,         // relative to the settings file's folder, or to the current directory on the command line
    Script,       // a file (resolved like a path when it exists) or the steps themselves
    File,         // a path (as Path) to a file that must be readable
    Version,      // three whole numbers of up to three digits, "1.0.0"
    LogLevel,     // quiet, info or debug
    ServiceHost,  // host[:port], no scheme
    BaseUrl,      // http(s)://host[:port]/..., kept with a trailing "/"
    Date,         // yyyymmdd
    TimeOfDay,    // HH:MM
    Size,         // WxH
    Count,        // a whole number >= 0
};

// One row of the settings table. The accessor that matches the kind must be filled, because
// applyValue calls it without a test and calling an empty std::function throws. Size and Count
// rows leave both empty, since applyValue writes frameWidth, frameHeight and frames itself.
struct Entry {
    const char* key;
    Kind kind;
    const char* help;
    std::function<std::string*(DesktopSettings&)> text;  // Text-like kinds
    std::function<bool*(DesktopSettings&)> flag;         // Flag
};

// Built once, on the first call, and shared by every lookup and by the help text, which lists the
// settings in this order. A new setting needs a row here and a field in DesktopSettings; a new
// kind also needs a case in applyValue.
const std::vector<Entry>& entries() {
    using S = DesktopSettings;
    // These helpers turn a pointer to member into an accessor. The inner lambda holds the member
    // pointer by value, so it stays valid in the static table after the helper itself is gone.
    auto text = [](std::string S::*member) { return [member](S& s) { return &(s.*member); }; };
    // Same as text, but one step deeper: the member belongs to the hosts struct inside the
    // settings.
    auto host = [](std::string ServiceHosts::*member) {
        return [member](S& s) { return &(s.hosts.*member); };
    };
    auto flag = [](bool S::*member) { return [member](S& s) { return &(s.*member); }; };
    static const std::vector<Entry> table = {
        {"account-host", Kind::ServiceHost, "account service host[:port]", host(&ServiceHosts::account), {}},
        {"content-host", Kind::ServiceHost, "content service host[:port]", host(&ServiceHosts::content), {}},
        {"log-host", Kind::ServiceHost, "log service host[:port]", host(&ServiceHosts::log), {}},
        {"game-init-host",
         Kind::ServiceHost,
         "game initialisation server host[:port]",
         host(&ServiceHosts::gameInit),
         {}},
        {"package-host",
         Kind::BaseUrl,
         "base address of the month packages",
         host(&ServiceHosts::packageFiles),
         {}},
        {"fallback-package-host",
         Kind::BaseUrl,
         "fallback file server (default: package-host)",
         host(&ServiceHosts::fallbackPackageFiles),
         {}},
        {"ca-file", Kind::Path, "extra CA certificates (PEM) to trust", text(&S::caFile), {}},
        {"dev-server",
         Kind::Flag,
         "start the dev back end for hosts not given (default true)",
         {},
         flag(&S::devServer)},
        {"dev-server-scripts",
         Kind::File,
         "JSON file of scripted dev back end answers (stalls, cuts, statuses)",
         text(&S::devServerScripts),
         {}},
        {"device-id", Kind::Text, "device id handed to the app", text(&S::deviceId), {}},
        {"device-name", Kind::Text, "device name (default from uname)", text(&S::deviceName), {}},
        {"system-version", Kind::Text, "system version (default from uname)", text(&S::systemVersion), {}},
        {"carrier", Kind::Text, "carrier (operator) name", text(&S::carrier), {}},
        {"client-code", Kind::Text, "client code handed to the app", text(&S::clientCode), {}},
        {"app-version", Kind::Version, "installed app version, three numbers (default 1.0.0)", text(&S::appVersion), {}},
        {"writable-dir", Kind::Path, "the app's writable directory", text(&S::writableDir), {}},
        {"resource-dir",
         Kind::Path,
         "the resource tree (default: the demo content)",
         text(&S::resourceDir),
         {}},
        {"suspend-4-month-time", Kind::Date, "date switch (yyyymmdd)", text(&S::suspend4MonthTime), {}},
        {"video-to-pemaru-time", Kind::Date, "date switch (yyyymmdd)", text(&S::videoToPemaruTime), {}},
        {"close-app-time", Kind::Date, "date switch (yyyymmdd)", text(&S::closeAppTime), {}},
        {"real-dates",
         Kind::Flag,
         "keep the app's date switches in the demo (default: close date after today)",
         {},
         flag(&S::realDates)},
        {"dev-gifts", Kind::Text, "gift ids the dev back end holds for the demo account (default 1,3)",
         text(&S::devGifts), {}},
        {"frame-size", Kind::Size, "frame size WxH (default 960x640)", {}, {}},
        {"headless", Kind::Flag, "no window; frames on a manual clock", {}, flag(&S::headless)},
        {"realtime", Kind::Flag, "headless frames paced by the wall clock", {}, flag(&S::realtime)},
        {"clock-start",
         Kind::TimeOfDay,
         "headless on the manual clock: the run starts today at this local time (HH:MM)",
         text(&S::clockStart),
         {}},
        {"clock-date",
         Kind::Date,
         "headless on the manual clock: the run's day (yyyymmdd) instead of today, so that the games' draws, seeded "
         "by the clock, are the same whatever day it runs",
         text(&S::clockDate),
         {}},
        {"script", Kind::Script, "script file, or steps separated by ';'", text(&S::script), {}},
        {"screenshots",
         Kind::Path,
         "folder of the script's screenshots (default .)",
         text(&S::screenshotDir),
         {}},
        {"frames", Kind::Count, "stop after N frames (0: no limit)", {}, {}},
        {"open-month",
         Kind::Text,
         "open this month's stage map at launch with the local record",
         text(&S::openMonth),
         {}},
        {"tutorials-done",
         Kind::Flag,
         "with --open-month or --start planets: the user record has every tutorial step done",
         {},
         flag(&S::tutorialsDone)},
        {"record-files",
         Kind::Path,
         "at the end of the run, write the full path of every file the run read, one a line (the damaged-content test)",
         text(&S::recordFiles),
         {}},
        {"stars-before",
         Kind::Text,
         "with --open-month: every stage of the map before this stage (its GUUID) has three stars, so it is open",
         text(&S::starsBefore),
         {}},
        {"start", Kind::Text, "first screen: logo (default) or planets", text(&S::start), {}},
        {"gate-code", Kind::Text, "three digits every parental gate shows (scripted runs)", text(&S::gateCode), {}},
        {"log-level",
         Kind::LogLevel,
         "quiet (failures only), info (default) or debug (also whole records and per-second lines)",
         text(&S::logLevel),
         {}},
        {"url-opener",
         Kind::Text,
         "program that opens web addresses (default xdg-open)",
         text(&S::urlOpener),
         {}},
    };
    return table;
}

// Exact, case-sensitive match. The returned pointer stays good for the whole run because the table
// is static and const; null means there is no such setting.
const Entry* findEntry(const std::string& key) {
    for (const Entry& e : entries())
        if (key == e.key) return &e;
    return nullptr;
}

// Cuts blanks at both ends, including the "\r" that std::getline leaves on lines ending in CRLF.
// Text of blanks alone gives an empty string, as b runs up to e and the second loop then stops at
// once. The casts matter: std::isspace is undefined for negative char values, which UTF-8 bytes
// can be.
std::string trim(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

// Control characters below 0x20 count as blanks here too, so an escape byte is refused in a host
// or address just as a space is.
bool hasBlank(const std::string& s) {
    for (char c : s)
        if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

// Digits only: a sign, a blank or an empty text fails, and out is then left alone. The limit of
// nine digits keeps the value at 999999999 or less, which fits even a 32-bit long, so strtol
// cannot overflow.
bool parseWhole(const std::string& text, long& out) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// Accepts these exact lower-case words only. On anything else out keeps its old value, so
// applyValue can pass the setting itself and a bad text does not change it.
bool parseBool(const std::string& text, bool& out) {
    if (text == "true" || text == "yes" || text == "on" || text == "1") {
        out = true;
        return true;
    }
    if (text == "false" || text == "no" || text == "off" || text == "0") {
        out = false;
        return true;
    }
    return false;
}

bool validDate(const std::string& text) {
    long value = 0;
    if (text.size() != 8 || !parseWhole(text, value)) return false;
    // For 20241305 the value / 100 is 202413, so month is 13 and the date is refused; for 20240615
    // month is 6 and day is 15.
    long month = value / 100 % 100, day = value % 100;
    return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Three dot-separated whole numbers of one to three digits each, as the version check reads them.
bool validVersion(const std::string& text) {
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        long ignored = 0;
        if (part.size() > 3 || !parseWhole(part, ignored)) return false;
        ++parts;
        // No further dot means the part just checked was the last one. Leaving here also keeps
        // start from being computed from npos.
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 3;
}

// Inline steps are separated by ';'; a text without one that ends in ".txt" or holds '/' was
// meant as a file.
bool looksLikeScriptPath(const std::string& value) {
    if (value.find(';') != std::string::npos || value.find('\n') != std::string::npos) return false;
    bool txt = value.size() > 4 && value.compare(value.size() - 4, 4, ".txt") == 0;
    return txt || value.find('/') != std::string::npos;
}

// An empty value stays empty, so a path setting can be cleared. An absolute path is returned
// untouched. A relative one is joined to baseDir, or to the current directory when baseDir is
// empty: "../res" under "/home/u/cfg" becomes "/home/u/res". The normalising works on the text
// alone and does not look at the disk, so the target need not exist.
std::string resolvePath(const std::string& value, const std::string& baseDir) {
    if (value.empty()) return value;
    fs::path p(value);
    if (p.is_absolute()) return value;
    std::error_code error;
    fs::path base = baseDir.empty() ? fs::current_path(error) : fs::path(baseDir);
    return (base / p).lexically_normal().string();
}

// The value of one setting, checked and brought into its kept form.
bool applyValue(const Entry& entry, const std::string& value, const std::string& baseDir, DesktopSettings& s,
                std::string& error) {
    // Fills error with the setting's name, the reason and the refused text, and returns false so
    // that each case can refuse in a single return.
    auto bad = [&](const std::string& why) {
        error = std::string(entry.key) + ": " + why + " (got \"" + value + "\")";
        return false;
    };
    switch (entry.kind) {
        case Kind::Text:
            *entry.text(s) = value;
            return true;
        case Kind::Flag:
            // Writes straight into the setting, which is sound only because parseBool touches its
            // output on success alone.
            if (!parseBool(value, *entry.flag(s))) return bad("wants true or false");
            return true;
        case Kind::Path:
            *entry.text(s) = resolvePath(value, baseDir);
            return true;
        case Kind::Script: {
            // With an error_code the file tests report a missing or unreachable path as false
            // instead of throwing.
            std::error_code ec;
            std::string asPath = resolvePath(value, baseDir);
            // A file wins over steps: if the base folder holds a file called "quit", the value
            // "quit" names that file and not the step.
            if (!asPath.empty() && fs::is_regular_file(asPath, ec)) {
                *entry.text(s) = asPath;
                return true;
            }
            if (looksLikeScriptPath(value)) {
                // Two messages, so that a folder given by mistake is told apart from a name that
                // does not exist.
                if (fs::exists(asPath, ec)) return bad("not a script file");
                return bad("no such script file");
            }
            *entry.text(s) = value;
            return true;
        }
        case Kind::File: {
            std::string path = resolvePath(value, baseDir);
            std::error_code ec;
            // The empty test comes first because resolvePath hands an empty value back unchanged.
            // The checks then go from missing, to not a regular file, to unreadable, so the
            // message names the first thing wrong.
            if (path.empty() || !fs::exists(path, ec)) return bad("no such file");
            if (!fs::is_regular_file(path, ec)) return bad("not a regular file");
            // Opening the file is the actual test of read permission; the stream is a temporary
            // and closes again at once.
            if (!std::ifstream(path, std::ios::binary)) return bad("the file cannot be read");
            *entry.text(s) = path;
            return true;
        }
        case Kind::Version:
            if (!validVersion(value)) return bad("wants a version of three numbers, e.g. 1.0.0");
            *entry.text(s) = value;
            return true;
        case Kind::LogLevel:
            // The level is parsed only to check the name; the setting keeps the text.
            if (engine::LogLevel level; !logLevelNamed(value, level)) return bad("wants quiet, info or debug");
            *entry.text(s) = value;
            return true;
        case Kind::ServiceHost:
            if (value.empty()) return bad("wants a host name");
            if (value.find("://") != std::string::npos || value.find('/') != std::string::npos)
                return bad("wants a host name with an optional port, not an address");
            if (hasBlank(value)) return bad("a host name has no blanks");
            *entry.text(s) = value;
            return true;
        case Kind::BaseUrl: {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
                return bad("wants an http:// or https:// address");
            if (hasBlank(value)) return bad("an address has no blanks");
            std::size_t hostStart = value.find("://") + 3;
            if (hostStart >= value.size() || value[hostStart] == '/') return bad("the address has no host");
            std::string kept = value;
            if (kept.back() != '/') kept += '/';
            *entry.text(s) = kept;
            return true;
        }
        case Kind::Date:
            if (!validDate(value)) return bad("wants a date as yyyymmdd");
            *entry.text(s) = value;
            return true;
        case Kind::TimeOfDay: {
            // The length is tested first, so the indexed characters exist when they are read.
            bool digits = value.size() == 5 && value[2] == ':' && std::isdigit(static_cast<unsigned char>(value[0])) &&
                          std::isdigit(static_cast<unsigned char>(value[1])) &&
                          std::isdigit(static_cast<unsigned char>(value[3])) &&
                          std::isdigit(static_cast<unsigned char>(value[4]));
            // std::stoi runs only when digits is true, so it always gets two digits and cannot
            // throw. "23:59" passes; "24:00" and "7:30" do not.
            if (!digits || std::stoi(value.substr(0, 2)) > 23 || std::stoi(value.substr(3, 2)) > 59)
                return bad("wants a time of day as HH:MM");
            *entry.text(s) = value;
            return true;
        }
        case Kind::Size: {
            // Splits at the first 'x': "960x640" gives 960 and 640. In "960x640x2" the second
            // piece is "640x2", which parseWhole refuses.
            std::size_t x = value.find('x');
            long w = 0, h = 0;
            if (x == std::string::npos || !parseWhole(value.substr(0, x), w) ||
                !parseWhole(value.substr(x + 1), h))
                return bad("wants WIDTHxHEIGHT");
            if (w < 1 || h < 1 || w > 8192 || h > 8192) return bad("each side is 1 to 8192 pixels");
            // Both sides are stored only after both have passed, so a refused size leaves the old
            // width and height together. The limit of 8192 makes the casts to int lossless.
            s.frameWidth = static_cast<int>(w);
            s.frameHeight = static_cast<int>(h);
            return true;
        }
        case Kind::Count: {
            long n = 0;
            if (!parseWhole(value, n)) return bad("wants a whole number");
            s.frames = n;
            return true;
        }
    }
    // Each kind returns from its own case; this line is reached only by a kind without a case,
    // which is then refused instead of running off the end of the function.
    return bad("cannot be set");
}

// Reads one setting a line and stops at the first bad one, naming the file and line number. A
// setting given twice ends with the later value, since each line is applied as it is read.
bool applyKeyValueLines(const std::string& text, const std::string& name, const std::string& baseDir,
                        DesktopSettings& s, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string where = name + ":" + std::to_string(number) + ": ";
        std::string content = trim(line);
        // '#' starts a comment only as the first character of the trimmed line; further along it
        // belongs to the value.
        if (content.empty() || content[0] == '#') continue;
        // Only the first '=' splits, so a value may hold more of them, as a web address with a
        // query does.
        std::size_t eq = content.find('=');
        if (eq == std::string::npos) {
            error = where + "expected \"key = value\"";
            return false;
        }
        std::string key = trim(content.substr(0, eq));
        std::string value = trim(content.substr(eq + 1));
        // Quotes keep blanks at the ends of a value, which trim would otherwise have cut. The
        // length test stops a lone quote from counting as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
            std::string unquoted;
            for (std::size_t i = 1; i + 1 < value.size(); ++i) {
                if (value[i] == '\\' && i + 2 < value.size()) ++i;
                unquoted += value[i];
            }
            value = unquoted;
        }
        const Entry* entry = findEntry(key);
        if (!entry) {
            error = where + "unknown setting \"" + key + "\"";
            return false;
        }
        std::string why;
        if (!applyValue(*entry, value, baseDir, s, why)) {
            error = where + why;
            return false;
        }
    }
    return true;
}

// Turns each member's value into the text a flag would carry and sends it through applyValue, so
// both file forms obey the same checks. The number 600 for "frames" becomes "600"; -1 becomes "-1"
// and is refused there. Fractions, null, arrays and nested objects are refused here.
bool applyJson(const std::string& text, const std::string& name, const std::string& baseDir,
               DesktopSettings& s, std::string& error) {
    rapidjson::Document doc;
    userdoc::ParseFailure failure;
    if (!userdoc::parseJson(text, doc, failure)) {
        error = name + ": not valid JSON: " + failure.reason;
        return false;
    }
    if (!doc.IsObject()) {
        error = name + ": the settings are not a JSON object";
        return false;
    }
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        // Built with the explicit length, so a name with an embedded zero character is compared
        // whole instead of being cut at it.
        std::string key(it->name.GetString(), it->name.GetStringLength());
        const Entry* entry = findEntry(key);
        if (!entry) {
            error = name + ": unknown setting \"" + key + "\"";
            return false;
        }
        const rapidjson::Value& v = it->value;
        std::string value;
        if (v.IsString())
            value.assign(v.GetString(), v.GetStringLength());
        else if (v.IsBool())
            value = v.GetBool() ? "true" : "false";
        else if (v.IsInt64())
            value = std::to_string(v.GetInt64());
        else {
            error = name + ": \"" + key + "\" wants a string, a whole number or true/false";
            return false;
        }
        std::string why;
        if (!applyValue(*entry, value, baseDir, s, why)) {
            error = name + ": " + why;
            return false;
        }
    }
    return true;
}

// The first non-blank character picks the form: '{' means JSON, anything else key = value lines.
// An empty or blank text goes to the line reader, which finds nothing to set and succeeds.
bool applyText(const std::string& text, const std::string& name, const std::string& baseDir,
               DesktopSettings& s, std::string& error) {
    std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first != std::string::npos && text[first] == '{') return applyJson(text, name, baseDir, s, error);
    return applyKeyValueLines(text, name, baseDir, s, error);
}

}  // namespace

// The date switches start as the values Global holds when the object is made, so a run that sets
// none of them keeps the app's own dates.
DesktopSettings::DesktopSettings()
    : resourceDir(defaultResourceDir()),
      suspend4MonthTime(Global::suspend4MonthTime),
      videoToPemaruTime(Global::videoToPemaruTime),
      closeAppTime(Global::closeAppTime) {}

// The empty base folder makes relative paths count from the current directory, as for a flag on
// the command line.
bool applySetting(const std::string& key, const std::string& value, DesktopSettings& settings,
                  std::string& error) {
    const Entry* entry = findEntry(key);
    if (!entry) {
        error = "unknown setting \"" + key + "\"";
        return false;
    }
    return applyValue(*entry, value, "", settings, error);
}

// The name only labels error messages and is not opened. Relative paths in the text count from the
// current directory, unlike those in a file read through --config.
bool applySettingsText(const std::string& text, const std::string& name, DesktopSettings& settings,
                       std::string& error) {
    return applyText(text, name, "", settings, error);
}

// Works in three passes: help, then the settings file, then the flags. Help is looked for first,
// so it returns before any file is read or setting changed.
CommandLine parseCommandLine(const std::vector<std::string>& args, DesktopSettings& settings,
                             std::string& error) {
    for (const std::string& arg : args)
        if (arg == "--help" || arg == "-h") return CommandLine::Help;
    // The settings file comes first, whatever its place among the flags.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string path;
        if (arg == "--config") {
            if (i + 1 >= args.size()) {
                error = "--config needs a file";
                return CommandLine::Error;
            }
            path = args[i + 1];
        } else if (arg.rfind("--config=", 0) == 0) {
            // The 9 is the length of "--config=".
            path = arg.substr(9);
        } else {
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read the settings file " + path;
            return CommandLine::Error;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::error_code ec;
        std::string absolute = fs::absolute(path, ec).lexically_normal().string();
        // The settings file's own folder is the base for relative paths in it, so the file gives
        // the same result whatever directory the program is started from.
        if (!applyText(text.str(), path, fs::path(absolute).parent_path().string(), settings, error))
            return CommandLine::Error;
        settings.configPath = absolute;
        // Only the first --config is read; the flag pass below skips every one of them.
        break;
    }

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--config") {
            // Steps over the file name too, which would otherwise be refused as an unexpected
            // argument.
            ++i;
            continue;
        }
        if (arg.rfind("--config=", 0) == 0) continue;
        if (arg.rfind("--", 0) != 0) {
            error = "unexpected argument \"" + arg + "\"";
            return CommandLine::Error;
        }
        std::string key = arg.substr(2);
        std::string value;
        bool inlineValue = false;
        std::size_t eq = key.find('=');
        // Only the first '=' splits, so --script=a=b gives the key "script" and the value "a=b".
        if (eq != std::string::npos) {
            value = key.substr(eq + 1);
            key = key.substr(0, eq);
            inlineValue = true;
        }
        // --no-headless looks up "headless" and sets it to false. The short form works only for
        // true/false settings and without "=value"; anything else falls through to the ordinary
        // lookup under its full name.
        if (key.rfind("no-", 0) == 0 && !inlineValue) {
            const Entry* negated = findEntry(key.substr(3));
            if (negated && negated->kind == Kind::Flag) {
                *negated->flag(settings) = false;
                continue;
            }
        }
        const Entry* entry = findEntry(key);
        if (!entry) {
            error = "unknown flag --" + key;
            return CommandLine::Error;
        }
        if (!inlineValue) {
            // A bare switch means true and does not take the next argument. To give a value it
            // must be joined on, as in --headless=false; in "--headless false" the second word is
            // refused as unexpected.
            if (entry->kind == Kind::Flag) {
                *entry->flag(settings) = true;
                continue;
            }
            if (i + 1 >= args.size()) {
                error = "--" + key + " needs a value";
                return CommandLine::Error;
            }
            // Takes the next argument as the value whatever it looks like, even if it begins with
            // "--", and moves i past it so that the loop does not read it again as a flag.
            value = args[++i];
        }
        if (!applyValue(*entry, value, "", settings, error)) return CommandLine::Error;
    }
    return CommandLine::Run;
}

// The settings part is generated from the table, so a new row shows up by itself. The script steps
// are plain text and must be kept in line with the script reader by hand.
std::string usageText() {
    auto line = [](std::string name, const char* help) {
        // Pads to 34 columns so that the help texts line up; a longer name is kept whole and
        // merely pushes its help text to the right.
        if (name.size() < 34) name.resize(34, ' ');
        return name + " " + help + "\n";
    };
    std::string text =
        "usage: kids-desktop [--config FILE] [--headless] [--script STEPS|FILE] [--screenshots DIR]\n"
        "                    [--frames N] [--SETTING VALUE ...]\n"
        "\n"
        "Settings (flags; the same names in a settings file, \"name = value\" lines or one JSON object):\n";
    for (const Entry& e : entries())
        text += line(std::string("  --") + e.key + (e.kind == Kind::Flag ? "" : " VALUE"), e.help);
    text += line("  --no-NAME", "turns a true/false setting off");
    text +=
        "\n"
        "Script steps, one per frame (points in design units, origin lower left):\n"
        "  wait SECONDS | tap X Y | drag X1 Y1 X2 Y2 [SECONDS] | tilt X Y | key TEXT (\\n Return, \\b "
        "Backspace) |\n"
        "  tapnode NAME | tapshown NAME | tapfirst NAME NAME... (the first that takes touches) |\n"
        "  waitnode NAME [SECONDS] | dragnode FROM TO [SECONDS] |\n"
        "  dragnodes FROM TO [SECONDS] (while a FROM is shown) | swipeto NAME (swipes it onto the screen) |\n"
        "  screenshot NAME |\n"
        "  background | foreground | pace real|fast | lenient on|off (failed steps passed over) | quit |\n"
        "  repeat N STEP (the step N times)\n"
        "  ('#' starts a comment line)\n"
        "tapnode, tapshown, tapfirst, dragnode and dragnodes touch as a finger does: at a point of the node's\n"
        "shown box away from its centre (the same every run); the step fails when the node has no area, is\n"
        "not on the screen, or nothing of it takes the touch there.\n"
        "The run ends with its script, after --frames N, when the window closes, or on SIGINT/SIGTERM.\n";
    return text;
}

std::string badSettingLine(const std::string& reason) {
    return "kids-desktop: " + reason + "; see --help\n";
}

// The result ends in "/" on every path, and nothing is created here. With HOME=/home/u and no
// XDG_DATA_HOME it is /home/u/.local/share/kids-learning/.
std::string defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG convention accepts absolute paths only, so a relative or empty XDG_DATA_HOME is
    // passed over and HOME is used.
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / "kids-learning").string() + "/";
    const char* home = std::getenv("HOME");
    // Without a usable HOME the folder lands under the current directory.
    std::string base = home && home[0] ? home : ".";
    return (fs::path(base) / ".local" / "share" / "kids-learning").string() + "/";
}

// The build can set this path by defining the macro as a quoted string; otherwise it is "res". It
// is returned as written, without passing through resolvePath, so a relative one counts from the
// current directory.
std::string defaultResourceDir() {
    return KIDS_DEFAULT_RESOURCE_DIR;
}

}  // namespace desktop
