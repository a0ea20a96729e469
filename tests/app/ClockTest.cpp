/*
 * Tests the app's time functions, its number and text conversions and the login-day check against
 * an engine clock that the tests set by hand, so no result depends on the real time. A test
 * typically picks a time zone if it needs one, sets the clock, then calls the static functions of
 * Global or saveLoginTime on its instance. The login tests first load a JSON record into the live
 * user document, because saveLoginTime reads that document, updates it and writes it to a file in
 * the temporary directory. Expected values are UTC seconds, local calendar texts, or the return
 * codes 0 (no stored day), 1 (new day) and 2 (same day).
 */
#include <gtest/gtest.h>

#include <string>

#include "AppTestFixture.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Clock.h"
#include "support/TestFiles.h"

namespace {

class ClockTest : public AppTest {
protected:
    void setWall(int64_t seconds, int64_t micros = 0) { clock().setWallMicros(seconds * 1000000 + micros); }
    int64_t local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        return engine::clock::fromLocal(y, mo, d, h, mi, s);
    }

    rapidjson::Document& record() { return *Global::getInstance()->getUserDataManager()->getUserInfoDoc(); }
    // Replaces the whole content of the live user document, so a record from an earlier loop pass
    // does not linger. The ASSERT macro returns from the enclosing function without a value, which
    // is why this helper has to be void.
    void loadRecord(const char* json) { ASSERT_FALSE(record().Parse(json).HasParseError()) << json; }
    // Accepts only string members: a number or an object reads as "<missing>", so the callers also
    // check that values are stored as text. The document must already have "loginTime", since
    // rapidjson's operator[] does not allow a missing member.
    std::string loginMember(const char* name) {
        const rapidjson::Value& login = record()["loginTime"];
        return login.HasMember(name) && login[name].IsString() ? login[name].GetString() : "<missing>";
    }
    // The file used when no user is signed in. The tests read an empty result as "nothing was
    // saved".
    std::string savedRecord() { return testsupport::readFile(tempDir() + "UserInfo.json"); }
};

TEST_F(ClockTest, EpochClocksReadTheEngineClock) {
    // The 999 extra microseconds must be cut off, not rounded: 1630900800.250999 s gives
    // 1630900800250 ms. getCurrentTimeMillisecond differs from the two other millisecond
    // functions, because it drops the fraction and returns the whole second times 1000.
    setWall(1630900800, 250999);
    EXPECT_EQ(Global::nowSeconds(), 1630900800);
    EXPECT_EQ(Global::getCurrentTime(), 1630900800250LL);
    EXPECT_EQ(Global::nowMilliseconds(), 1630900800250LL);
    EXPECT_EQ(Global::getCurrentTimeMillisecond(), 1630900800000LL);
    std::string micros;
    setWall(1630900800, 250000);
    // Despite its name the function writes microseconds, as a text of 16 digits here.
    Global::getCurMillisecond(micros);
    EXPECT_EQ(micros, "1630900800250000");
}

TEST_F(ClockTest, DayStartIsTheLocalMidnightOnEitherSideOfIt) {
    int64_t midnight = local(2021, 9, 7);
    setWall(midnight);
    EXPECT_EQ(Global::getCurrentTimeDaySecond(), midnight);
    // At exactly midnight the start of the day and the current time are the same instant, so the
    // boundary belongs to the new day.
    EXPECT_EQ(Global::getCurrentTimeDay(), Global::getCurrentTime());
    EXPECT_EQ(Global::getCurrentTimeDay(), midnight * 1000);

    // One millisecond earlier the answer falls back a full day, to the midnight of September 6.
    clock().setWallMillis(midnight * 1000 - 1);
    EXPECT_EQ(Global::getCurrentTimeDaySecond(), local(2021, 9, 6));
    EXPECT_EQ(Global::getCurrentTimeDay(), (midnight - 86400) * 1000) << "Shanghai has no daylight saving";
}

TEST_F(ClockTest, DayStartOnDaylightSavingChangeDaysIsTheLocalMidnight) {
    struct Case {
        const char* zone;
        int year, month, day;
        int64_t midnightUtc;
        int64_t secondsFromMidnightToNoon;
    };
    // The midnights are fixed UTC values, worked out apart from the clock helpers. Berlin's
    // 1616886000 is 23:00 UTC on March 27, as midnight is still winter time. The skipped hour
    // leaves 11 hours until noon, and the repeated hour in autumn makes it 13.
    const Case cases[] = {
        {"Europe/Berlin", 2021, 3, 28, 1616886000, 11 * 3600},
        {"Europe/Berlin", 2021, 10, 31, 1635631200, 13 * 3600},
        {"America/New_York", 2021, 3, 14, 1615698000, 11 * 3600},
        {"America/New_York", 2021, 11, 7, 1636257600, 13 * 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "/" + std::to_string(c.day));
        setTimeZone(c.zone);
        // Noon lies after the clock change. Subtracting 12 hours from it would land on 23:00 of
        // the day before in spring and on 01:00 in autumn, so that shortcut fails here.
        setLocalTime(c.year, c.month, c.day, 12, 0, 0);
        EXPECT_EQ(Global::getCurrentTimeDaySecond(), c.midnightUtc);
        EXPECT_EQ(Global::nowSeconds() - Global::getCurrentTimeDaySecond(), c.secondsFromMidnightToNoon);
        EXPECT_EQ(Global::getCurrentTimeDay(), c.midnightUtc * 1000);
    }
}

TEST_F(ClockTest, HourStartOfTheRepeatedHourBelongsToItsOwnPass) {
    setTimeZone("Europe/Berlin");
    // 2021-10-31: 02:00-03:00 runs twice, first in summer time (00:00-01:00 UTC), then in winter time.
    const int64_t firstPass = 1635640200;         // 02:30 summer time, 00:30 UTC
    const int64_t secondPass = firstPass + 3600;  // 02:30 winter time, 01:30 UTC
    setWall(firstPass);
    // Both passes show 02:30 on the wall, yet their hours start 3600 seconds apart: 1635638400 for
    // the first and 1635642000 for the second. Converting the local text "02:00" back to UTC could
    // not tell them apart.
    EXPECT_EQ(Global::getCurrentTimeHourSecond(), firstPass - 1800);
    setWall(secondPass);
    EXPECT_EQ(Global::getCurrentTimeHourSecond(), secondPass - 1800);
    EXPECT_EQ(Global::getCurrentTimeHour(), (secondPass - 1800) * 1000);
}

TEST_F(ClockTest, HourStartDropsMinutesSecondsAndMilliseconds) {
    setLocalTime(2021, 9, 6, 10, 59, 59);
    // Moves the clock to the last microsecond before 11:00, where any rounding up would give the
    // wrong hour.
    clock().setWallMicros(clock().wallMicros() + 999999);
    EXPECT_EQ(Global::getCurrentTimeHourSecond(), local(2021, 9, 6, 10));
    EXPECT_EQ(Global::getCurrentTimeHour(), local(2021, 9, 6, 10) * 1000);
}

TEST_F(ClockTest, CalendarTextsFollowLocalTime) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* yearMonth;
        const char* yearMonthDay;
        const char* now;
        const char* full;
        int systemDay;
    };
    // The "now" text is the date followed by hour * 100 + minute as a plain number without
    // padding: 09:05 gives "905", 00:00 gives "0", 23:59 gives "2359" and 00:01 gives "1". Its
    // length therefore varies, while the "full" text pads its fields and is 14 digits long.
    const Case cases[] = {
        {2021, 4, 2, 9, 5, 7, "202104", "20210402", "20210402905", "20210402090507", 20210402},
        {2021, 4, 2, 0, 0, 0, "202104", "20210402", "202104020", "20210402000000", 20210402},
        {2021, 12, 31, 23, 59, 59, "202112", "20211231", "202112312359", "20211231235959", 20211231},
        {2022, 1, 1, 0, 1, 0, "202201", "20220101", "202201011", "20220101000100", 20220101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.full);
        setLocalTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(Global::getSystemTimeYearMonth(), c.yearMonth);
        EXPECT_EQ(Global::getSystemTimeYearMonthDay(), c.yearMonthDay);
        EXPECT_EQ(Global::getSystemTimeNow(), c.now);
        std::string full;
        Global::getCurTime(full);
        EXPECT_EQ(full, c.full);
        EXPECT_EQ(Global::getSystemDay(), c.systemDay);
    }
    // The function returns the fixed word "time" and no clock reading.
    EXPECT_EQ(Global::getSystemTime(), "time");
}

TEST_F(ClockTest, SystemTimeNowAtMidnightIsNineDigits) {
    setLocalTime(2021, 4, 2, 0, 0, 0);
    // Eight digits for the date and a single "0" for the time.
    EXPECT_EQ(Global::getSystemTimeNow().size(), 9u);
}

TEST_F(ClockTest, CalendarQueriesLogWhatTheyRead) {
    setLocalTime(2021, 4, 2, 9, 5, 7);
    Global::getSystemTimeYearMonthDay();
    Global::getSystemDay();
    EXPECT_TRUE(logContains("getSystemTimeYearMonthDay str = 20210402"));
    // The logged year and month are calendar values, not the raw fields of the C struct tm, which
    // would be 121 and 3 for April 2021.
    EXPECT_TRUE(logContains("curTime->tm_year = 2021"));
    EXPECT_TRUE(logContains("curTime->tm_mon = 4"));
    EXPECT_TRUE(logContains("curTime->tm_mday = 2"));
    EXPECT_TRUE(logContains("curTime->yearmonthday = 20210402"));
}

TEST_F(ClockTest, WeekOfTheMonthByLocalDay) {
    // Weeks are blocks of seven days counted from the 1st, whatever the weekday: (day - 1) / 7 +
    // 1, with 4 as the upper limit. Day 8 gives 2; day 31 would give 5 and stays at 4.
    const std::pair<int, int> cases[] = {{1, 1},  {7, 1},  {8, 2},  {14, 2}, {15, 3},
                                         {21, 3}, {22, 4}, {28, 4}, {31, 4}};
    for (auto [day, week] : cases) {
        setLocalTime(2021, 8, day, 12);
        EXPECT_EQ(Global::getDeviceCurWeek(), week) << "day " << day;
    }
    setLocalTime(2021, 8, 7, 23, 59, 59);
    EXPECT_EQ(Global::getDeviceCurWeek(), 1);
    advance(1.0);
    EXPECT_EQ(Global::getDeviceCurWeek(), 2) << "the week changes at local midnight";
}

TEST_F(ClockTest, NumberTextConversions) {
    EXPECT_EQ(Global::intToString(0), "0");
    EXPECT_EQ(Global::intToString(-42), "-42");
    EXPECT_EQ(Global::intToString(2147483647), "2147483647");
    EXPECT_EQ(Global::longToString(1630900800123LL), "1630900800123");
    EXPECT_EQ(Global::longToString(-1), "-1");

    // Parsing skips leading blanks, takes an optional sign and stops at the first character that
    // is no digit, so "12.9" gives 12. Text with no leading number gives 0, which callers can't
    // tell from a real "0".
    const std::pair<const char*, int64_t> cases[] = {
        {"1630900800123", 1630900800123LL},
        {"  42", 42},
        {"-17 apples", -17},
        {"+8", 8},
        {"12.9", 12},
        {"007", 7},
        {"abc", 0},
        {"x12", 0},
        {"", 0},
        {"-", 0},
    };
    for (auto [text, value] : cases) EXPECT_EQ(Global::stringToLong(text), value) << "\"" << text << "\"";
}

// --- The login-day test --------------------------------------------------------------------

TEST_F(ClockTest, LoginDayTestWithoutAStoredDayGivesZeroAndChangesNothing) {
    // In the third record month and day are there but the year is not, and that already counts as
    // no stored day. The last two check that a "loginTime" that is no object, and a document that
    // is no object, are also handled.
    const char* records[] = {
        R"({})",
        R"({"loginTime":null})",
        R"({"loginTime":{"mon":"1","mday":"2"}})",
        R"({"loginTime":"2021-09-06"})",
        R"([1,2,3])",
    };
    for (const char* json : records) {
        loadRecord(json);
        EXPECT_EQ(Global::getInstance()->saveLoginTime(), 0) << json;
        EXPECT_EQ(savedRecord(), "") << json << ": nothing is saved";
    }
}

TEST_F(ClockTest, LoginDayTestOnTheSameDayGivesTwoWhateverTheHour) {
    // Stored months count from 0: "8" is September.
    loadRecord(R"({"loginTime":{"year":"2021","mon":"8","mday":"6","hour":"23","min":"59","sec":"59"}})");
    // The clock stands earlier in the day than the stored 23:59:59, which shows that only year,
    // month and day are compared.
    setLocalTime(2021, 9, 6, 0, 0, 1);
    EXPECT_EQ(Global::getInstance()->saveLoginTime(), 2);
    EXPECT_EQ(loginMember("hour"), "23") << "a same-day test stores nothing";
    EXPECT_EQ(savedRecord(), "");
}

TEST_F(ClockTest, LoginDayTestOnANewDayStoresTodayAndSaves) {
    struct Case {
        const char* stored;
        int year, month, day, hour, minute, second;
    };
    // The first case has the same month and day and differs in the year alone, so comparing only
    // those two would miss it.
    const Case cases[] = {
        // The year differs.
        {R"({"loginTime":{"year":"2020","mon":"0","mday":"31","hour":"8","min":"0","sec":"0"}})", 2021, 1, 31,
         8, 0, 0},
        // Just past midnight after a late evening.
        {R"({"loginTime":{"year":"2021","mon":"0","mday":"31","hour":"23","min":"59","sec":"59"}})", 2021, 2,
         1, 0, 0, 1},
        // Stored "1" is February, so January the 15th is another day.
        {R"({"loginTime":{"year":"2021","mon":"1","mday":"15","hour":"9","min":"0","sec":"0"}})", 2021, 1, 15,
         9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        loadRecord(c.stored);
        setLocalTime(c.year, c.month, c.day, c.hour, c.minute, c.second);
        EXPECT_EQ(Global::getInstance()->saveLoginTime(), 1);
        EXPECT_EQ(loginMember("year"), std::to_string(c.year));
        // The stored month counts from 0 like struct tm, so January is written as "0".
        EXPECT_EQ(loginMember("mon"), std::to_string(c.month - 1));
        EXPECT_EQ(loginMember("mday"), std::to_string(c.day));
        EXPECT_EQ(loginMember("hour"), std::to_string(c.hour));
        EXPECT_EQ(loginMember("min"), std::to_string(c.minute));
        EXPECT_EQ(loginMember("sec"), std::to_string(c.second));
        std::string saved = savedRecord();
        EXPECT_NE(saved.find("\"year\":\"" + std::to_string(c.year) + "\""), std::string::npos) << saved;
        // The first call has put today into the live document, so a repeat without moving the
        // clock finds the same day.
        EXPECT_EQ(Global::getInstance()->saveLoginTime(), 2) << "the second test of the day";
    }
}

// Counterpart of the January case above: the same record is the same day once the clock is in
// February.
TEST_F(ClockTest, StoredFebruaryReadsAsFebruary) {
    loadRecord(R"({"loginTime":{"year":"2021","mon":"1","mday":"15","hour":"9","min":"0","sec":"0"}})");
    setLocalTime(2021, 2, 15, 18);
    EXPECT_EQ(Global::getInstance()->saveLoginTime(), 2);
}

TEST_F(ClockTest, LoginDayChangesAtLocalMidnightAlsoOnADaylightSavingNight) {
    setTimeZone("Europe/Berlin");
    // Month "2" is March, so the record is March 27, the day before Berlin skips 02:00-03:00.
    loadRecord(R"({"loginTime":{"year":"2021","mon":"2","mday":"27","hour":"12","min":"0","sec":"0"}})");
    setLocalTime(2021, 3, 27, 23, 59, 58);
    EXPECT_EQ(Global::getInstance()->saveLoginTime(), 2);
    advance(1.0);
    EXPECT_EQ(Global::getInstance()->saveLoginTime(), 2) << "23:59:59 is still the same day";
    // Reaches 00:00:00 on March 28, the first instant at which the day differs.
    advance(1.0);
    EXPECT_EQ(Global::getInstance()->saveLoginTime(), 1);
    EXPECT_EQ(loginMember("mday"), "28");
    EXPECT_EQ(loginMember("hour"), "0");
    setLocalTime(2021, 3, 28, 4, 0, 0);  // past the skipped hour
    EXPECT_EQ(Global::getInstance()->saveLoginTime(), 2);
}

TEST_F(ClockTest, LoginDayTestReadsDamagedMembersAsZero) {
    // "year" present but not a number: reads 0, so any real day is a new one; missing members are added.
    loadRecord(R"({"loginTime":{"year":"soon","mon":{},"mday":7}})");
    setLocalTime(2021, 9, 6, 10);
    EXPECT_EQ(Global::getInstance()->saveLoginTime(), 1);
    // loginMember reads strings only, so these checks also prove that the object under "mon" and
    // the number under "mday" were replaced by text.
    EXPECT_EQ(loginMember("year"), "2021");
    EXPECT_EQ(loginMember("mon"), "8");
    EXPECT_EQ(loginMember("mday"), "6");
    EXPECT_EQ(loginMember("sec"), "0");
    EXPECT_EQ(Global::getInstance()->saveLoginTime(), 2);
}

TEST_F(ClockTest, LoginDaySavesToTheSignedInUsersFile) {
    // Must come before saveLoginTime: the stored user id becomes part of the file name,
    // UserInfo123.json, and the file without an id stays unwritten.
    Global::saveString("123", "userid");
    loadRecord(R"({"loginTime":{"year":"2020","mon":"0","mday":"1"}})");
    EXPECT_EQ(Global::getInstance()->saveLoginTime(), 1);
    EXPECT_NE(testsupport::readFile(tempDir() + "UserInfo123.json").find("\"loginTime\""), std::string::npos);
    EXPECT_EQ(savedRecord(), "");
}

}  // namespace
