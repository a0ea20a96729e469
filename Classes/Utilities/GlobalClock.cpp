// Clock and calendar functions of Global: epoch clocks, local day and hour starts, calendar
// texts, number conversions and the login-day test on the user record.

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Utilities/Global.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Clock.h"
#include "engine/Log.h"

namespace {

std::tm localNow() {
    return engine::clock::localNow();
}

// Start of the local hour that holds the moment; keeps the moment's daylight-saving flag so the
// repeated hour of a fall-back night maps to its own start.
int64_t localHourStart(int64_t epochSeconds) {
    // Goes through calendar fields instead of rounding the epoch seconds to 3600, because a zone
    // with a half-hour offset starts its hours off that grid. 14:37:25 becomes 14:00:00.
    std::tm tm = engine::clock::localTime(epochSeconds);
    tm.tm_min = 0;
    tm.tm_sec = 0;
    return static_cast<int64_t>(std::mktime(&tm));
}

// The tm fields count years from 1900 and months from 0, so 121, 3 and 2 give 20210402. A later
// date gives a larger number.
int yearMonthDay(const std::tm& tm) {
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// Integer value of a login-time member: leading digits of a text, a JSON integer as it is,
// anything else 0.
int memberInt(const rapidjson::Value& object, const char* name) {
    auto it = object.FindMember(name);
    if (it == object.MemberEnd()) return 0;
    const rapidjson::Value& value = it->value;
    if (value.IsString()) {
        // Text without leading digits gives 0 and "12ab" gives 12. Where long is wider than int,
        // the clamp below keeps a huge number from wrapping.
        long number = std::strtol(value.GetString(), nullptr, 10);
        return number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
    }
    if (value.IsInt()) return value.GetInt();
    return 0;
}

void setMemberText(rapidjson::Value& object, const char* name, int number,
                   rapidjson::Document::AllocatorType& alloc) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    // Copies the text into the document's allocator, since the buffer ends with this call. Both
    // branches below move the value out, leaving it null.
    rapidjson::Value value(text, alloc);
    auto it = object.FindMember(name);
    if (it != object.MemberEnd())
        it->value = value;
    else
        object.AddMember(rapidjson::Value(name, alloc), value, alloc);
}

}  // namespace

int Global::nowSeconds() {
    return static_cast<int>(engine::clock::wallSeconds());
}

int64_t Global::nowMilliseconds() {
    int64_t seconds = 0, micros = 0;
    engine::clock::wallTimeval(seconds, micros);
    // Integer division drops the part below a millisecond: 5 s and 1999 microseconds give 5001.
    return seconds * 1000 + micros / 1000;
}

int64_t Global::getCurrentTime() {
    int64_t seconds = 0, micros = 0;
    engine::clock::wallTimeval(seconds, micros);
    return seconds * 1000 + micros / 1000;
}

int64_t Global::getCurrentTimeMillisecond() {
    return engine::clock::wallSeconds() * 1000;
}

int64_t Global::getCurrentTimeDay() {
    return getCurrentTimeDaySecond() * 1000;
}

int64_t Global::getCurrentTimeDaySecond() {
    return engine::clock::localMidnight(engine::clock::wallSeconds());
}

int64_t Global::getCurrentTimeHour() {
    return getCurrentTimeHourSecond() * 1000;
}

int64_t Global::getCurrentTimeHourSecond() {
    return localHourStart(engine::clock::wallSeconds());
}

void Global::getCurMillisecond(std::string& out) {
    int64_t seconds = 0, micros = 0;
    engine::clock::wallTimeval(seconds, micros);
    double now = static_cast<double>(seconds) + static_cast<double>(static_cast<float>(micros) / 1000000.0f);
    out = std::to_string(static_cast<long long>(now * 1000000.0));
}

void Global::getCurTime(std::string& out) {
    std::tm tm = localNow();
    char text[32];
    // Zero padding keeps four-digit years at 14 characters, so these texts sort by time: 2 April
    // 2021, 09:05:07 gives 20210402090507.
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    out = text;
}

std::string Global::getSystemTime() {
    return "time";
}

std::string Global::getSystemTimeYearMonth() {
    std::tm tm = localNow();
    return std::to_string((tm.tm_year + 1900) * 100 + tm.tm_mon + 1);
}

std::string Global::getSystemTimeYearMonthDay() {
    std::string text = std::to_string(yearMonthDay(localNow()));
    engine::log("getSystemTimeYearMonthDay str = %s", text.c_str());
    return text;
}

std::string Global::getSystemTimeNow() {
    std::tm tm = localNow();
    // Both parts come from one clock reading, so midnight cannot fall between them. The length
    // varies with the hour: on 2 April 2021, 09:05 gives "20210402905" and 00:07 gives
    // "202104027".
    return std::to_string(yearMonthDay(tm)) + std::to_string(tm.tm_hour * 100 + tm.tm_min);
}

int Global::getSystemDay() {
    std::tm tm = localNow();
    int day = yearMonthDay(tm);
    engine::log("curTime->tm_year = %d", tm.tm_year + 1900);
    engine::log("curTime->tm_mon = %d", tm.tm_mon + 1);
    engine::log("curTime->tm_mday = %d", tm.tm_mday);
    engine::log("curTime->yearmonthday = %d", day);
    return day;
}

int Global::getDeviceCurWeek() {
    int day = localNow().tm_mday;
    // Weeks are counted from the 1st, whatever the weekday; days 22 to 31 all fall into week 4,
    // which keeps the result within the four week keys.
    if (day <= 7) return 1;
    if (day <= 14) return 2;
    if (day <= 21) return 3;
    return 4;
}

std::string Global::intToString(int value) {
    return std::to_string(value);
}

std::string Global::longToString(int64_t value) {
    return std::to_string(value);
}

int64_t Global::stringToLong(const std::string& text) {
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

// Compares the stored date with today's and overwrites it when they differ. The 1 is therefore
// given once per day change: the next call that day returns 2, and checkSurplusTime, which refills
// only on 1, does nothing.
int Global::saveLoginTime() {
    std::tm now = localNow();
    rapidjson::Document* doc = userDataManager ? userDataManager->getUserInfoDoc() : nullptr;
    if (!doc || !doc->IsObject()) return 0;
    auto login = doc->FindMember("loginTime");
    if (login == doc->MemberEnd() || !login->value.IsObject() || !login->value.HasMember("year")) return 0;

    rapidjson::Value& stored = login->value;
    // The month is stored as tm_mon, so April is 3; this test and the write below must keep the
    // same base. A missing "mday" reads as 0, which matches no real day and so counts as a new
    // one.
    bool sameDay = memberInt(stored, "year") == now.tm_year + 1900 &&
                   memberInt(stored, "mon") == now.tm_mon && memberInt(stored, "mday") == now.tm_mday;
    if (sameDay) return 2;

    auto& alloc = doc->GetAllocator();
    setMemberText(stored, "year", now.tm_year + 1900, alloc);
    setMemberText(stored, "mon", now.tm_mon, alloc);
    setMemberText(stored, "mday", now.tm_mday, alloc);
    setMemberText(stored, "hour", now.tm_hour, alloc);
    setMemberText(stored, "min", now.tm_min, alloc);
    setMemberText(stored, "sec", now.tm_sec, alloc);
    // Written out at once, so that a restart later the same day finds today's date and does not
    // report a new day again.
    userDataManager->saveDataForJson();
    return 1;
}
