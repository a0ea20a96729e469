/*
 * Drives the daily play-time budget held by Global, feeding it a simulated frame clock, a
 * simulated local time and an in-memory user record. A running game takes half a minute off the
 * budget every 30 seconds. checkSurplusTime fills it again from the record's allowance when the
 * local date has changed. The value lives in three places that change at different moments: the
 * float in Global, the text in the record document and the record file. The assertions therefore
 * read them separately, through getGameSurplusTime, userKey and storedKey. SetUp's saveLoginTime
 * must come before any refill check, because it stores the date that later checks compare with.
 */
#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <string>

#include "AppLifecycle.h"
#include "BaseLayer.h"
#include "SharedPiecesFixture.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "support/TestFiles.h"

namespace {

// Calls engine::Layer::init directly, so BaseLayer's own init does not run and the tests exercise
// just the timing callbacks inherited from BaseLayer.
class TickingGame : public BaseLayer {
public:
    static TickingGame* create() { return engine::createWithInit<TickingGame>(); }
    bool init() override { return engine::Layer::init(); }
};

// A game whose pause does not call the base: the paused loop still stops its tick.
class StubbornGame : public TickingGame {
public:
    // Needs its own create: the inherited one would build a TickingGame, whose pause does reach
    // the base.
    static StubbornGame* create() { return engine::createWithInit<StubbornGame>(); }
    void pauseCallBack() override {}
};

class PlayTimeBudgetTest : public SharedPiecesTest {
protected:
    void SetUp() override {
        SharedPiecesTest::SetUp();
        Global::saveString("kid7", "userid");
        global = Global::getInstance();
        // A signed-in record: allowance 20, 15 minutes left, logged in today.
        doc().Parse(R"({"user":{"userid":"kid7","gameSurplusTime":"15","parentLimitTime":"20"},
                        "loginTime":{"year":"2000","mon":"0","mday":"1"}})");
        ASSERT_FALSE(doc().HasParseError());
        // The login date from 2000 differs from the current day, so the call returns 1 and records
        // today. Without this, the first checkSurplusTime in a test would already count as a new
        // day and refill.
        ASSERT_EQ(global->saveLoginTime(), 1);
        global->gameSurplusTime = 15.f;
        global->surplusTickCount = 0;
        global->serverSaveReady = true;
        // Starting from zero lets a test tell whether an upload was started, since starting one
        // stamps the current time here.
        global->lastRecordUploadTime = 0;
    }

    // Looks the document up on each call instead of keeping a reference, so the helpers work on
    // whichever document the manager holds at that moment.
    rapidjson::Document& doc() { return *Global::getInstance()->getUserDataManager()->getUserInfoDoc(); }

    // Reads the document in memory, which can be ahead of the file. A present key must hold a
    // string, because GetString asserts on other types.
    std::string userKey(const char* name) {
        auto user = doc().FindMember("user");
        if (user == doc().MemberEnd() || !user->value.HasMember(name)) return "<missing>";
        return user->value[name].GetString();
    }

    // The allocator overload copies the text, so the caller's buffer may go away afterwards. The
    // key must already exist, because operator[] asserts on a missing member.
    void setUserKey(const char* name, const char* text) {
        doc()["user"][name].SetString(text, doc().GetAllocator());
    }

    // The "user" value stored in the record file, or "<none>".
    std::string storedKey(const char* name) {
        // Parses the file afresh on each call, so the result shows what was really saved and not
        // what is still waiting in memory.
        rapidjson::Document file;
        file.Parse(testsupport::readFile(tempDir() + "UserInfokid7.json").c_str());
        if (file.HasParseError() || !file.IsObject() || !file.HasMember("user") ||
            !file["user"].HasMember(name))
            return "<none>";
        return file["user"][name].GetString();
    }

    TickingGame* startGame() {
        TickingGame* game = TickingGame::create();
        scene->addChild(game, 10);
        game->startGameSurplusTime();
        return game;
    }

    Global* global = nullptr;
};

TEST_F(PlayTimeBudgetTest, EachThirtySecondsOfPlayCostsHalfAMinute) {
    // Half a second is exact in binary, so frame times add up without rounding. 29.5 s is 59
    // frames and the 60th brings the tick, which lets the test stop one frame short.
    setFrameSeconds(0.5);
    startGame();
    advance(29.5);
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 15.f) << "the first tick comes 30 s after the start";
    advance(0.5);
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 14.5f);
    advance(60.0);
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 13.5f);
}

TEST_F(PlayTimeBudgetTest, EveryFourthTickWritesTheBudgetAndAsksForAnUpload) {
    setFrameSeconds(0.5);
    startGame();
    // Three ticks: 15 - 3 * 0.5 = 13.5. The document still says 15, so up to three ticks of play
    // exist just in Global until the next write.
    advance(90.0);
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 13.5f);
    EXPECT_EQ(global->surplusTickCount, 3);
    EXPECT_EQ(userKey("gameSurplusTime"), "15") << "three ticks are not persisted yet";
    EXPECT_EQ(global->lastRecordUploadTime, 0);

    // The fourth tick brings the budget to 13, sets the count back to 0 and writes the value with
    // two decimals to both document and file.
    advance(30.0);
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 13.f);
    EXPECT_EQ(global->surplusTickCount, 0);
    EXPECT_EQ(userKey("gameSurplusTime"), "13.00");
    EXPECT_EQ(storedKey("gameSurplusTime"), "13.00");
    EXPECT_EQ(global->lastRecordUploadTime, Global::getCurrentTime()) << "the record upload was started";
}

TEST_F(PlayTimeBudgetTest, TheBudgetStopsAtZeroAndPlayGoesOn) {
    // Less than one tick's cost is left, so the subtraction would give -0.2 if the result were not
    // held at zero.
    global->gameSurplusTime = 0.3f;
    global->updateSurplusTimeInfo(30.f);
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 0.f);
    // With the call above these make four ticks, which is what it takes for the zero to be written
    // to the record as text.
    for (int i = 0; i < 3; ++i) global->updateSurplusTimeInfo(30.f);
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 0.f);
    EXPECT_EQ(userKey("gameSurplusTime"), "0.00");
}

TEST_F(PlayTimeBudgetTest, AGamePausedForTenMinutesLosesNoBudget) {
    struct Case {
        bool baseCalled;
        double nextTickAfterResume;  // seconds
    };
    // Played 20 s before the pause. Through the base the tick starts afresh on resume; an
    // override that skips the base leaves the tick scheduled, the paused loop holds it, and
    // the resume's scheduling keeps its 20 s.
    const Case cases[] = {{true, 30.0}, {false, 10.0}};
    setFrameSeconds(0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseCalled ? "pause through the base" : "override without the base");
        // The previous case ends at 14.5, so the budget is set again. The tick count is left to
        // run on: one tick per case stays below the four that trigger a write.
        global->gameSurplusTime = 15.f;
        BaseLayer* game =
            c.baseCalled ? static_cast<BaseLayer*>(TickingGame::create()) : StubbornGame::create();
        scene->addChild(game, 10);
        game->startGameSurplusTime();
        advance(20.0);

        engine::Director::getInstance()->pause();
        game->pauseCallBack();
        advance(600.0);
        EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 15.f);
        engine::Director::getInstance()->resume();
        game->resumeCallBack();

        // Stops one frame before the expected tick, 29.5 s or 9.5 s after the resume, so a tick
        // that came early would show.
        advance(c.nextTickAfterResume - 0.5);
        EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 15.f);
        advance(0.5);
        EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 14.5f);
        // If the resume added a second schedule beside the kept one, its tick would fall 30 s
        // after the resume. In the second case that is 20 s after the first tick, inside this
        // window.
        advance(29.5);
        EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 14.5f) << "one tick, not two";
        // Otherwise this game's tick would go on into the next case and be charged to the same
        // budget.
        game->removeFromParent();
    }
}

TEST_F(PlayTimeBudgetTest, RemovingTheGameStopsItsTick) {
    setFrameSeconds(0.5);
    TickingGame* game = startGame();
    advance(30.0);
    game->removeFromParent();
    // Long enough for four more ticks, which would bring the budget down to 12.5 if the schedule
    // outlived the game.
    advance(120.0);
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 14.5f);
}

// The day changes with the local date, not the UTC date. 23:50 to 00:10 in Shanghai is 15:50 to
// 16:10 UTC, one UTC day, yet it refills. 19:50 to 20:10 in New York passes midnight UTC and must
// not.
TEST_F(PlayTimeBudgetTest, TheFirstForegroundOfANewLocalDayRefillsFromTheAllowance) {
    struct Case {
        const char* zone;
        int fromHour, fromMinute, toDay, toHour, toMinute;
        bool refills;
    };
    // 2021-09-06 local to the time after; Shanghai is UTC+8, New York UTC-4 in September.
    const Case cases[] = {
        {"Asia/Shanghai", 23, 50, 7, 0, 10, true},     // local midnight, UTC afternoon
        {"Asia/Shanghai", 7, 50, 6, 8, 10, false},     // UTC midnight only
        {"America/New_York", 23, 50, 7, 0, 10, true},  // local midnight, UTC morning
        {"America/New_York", 19, 50, 6, 20, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + (c.refills ? " across midnight" : " same day"));
        setTimeZone(c.zone);
        setLocalTime(2021, 9, 6, c.fromHour, c.fromMinute);
        // Makes the stored date differ again, so saveLoginTime returns 1 and records the case's
        // own starting day. The literal is referenced and not copied, which is fine as it lives as
        // long as the program.
        doc()["loginTime"]["year"].SetString("2000");
        ASSERT_EQ(global->saveLoginTime(), 1);
        setUserKey("gameSurplusTime", "3.50");
        global->gameSurplusTime = 3.5f;
        // A count other than zero, so a refill that reset it would be noticed.
        global->surplusTickCount = 2;

        global->checkSurplusTime();
        EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 3.5f) << "the same day changes nothing";

        setLocalTime(2021, 9, c.toDay, c.toHour, c.toMinute);
        global->checkSurplusTime();
        EXPECT_FLOAT_EQ(global->getGameSurplusTime(), c.refills ? 20.f : 3.5f);
        EXPECT_EQ(userKey("gameSurplusTime"), c.refills ? "20" : "3.50");
        EXPECT_EQ(global->surplusTickCount, 2) << "the refill keeps the tick count";

        // The refill has recorded the new day, so a second check on the same date finds nothing to
        // do.
        global->checkSurplusTime();
        EXPECT_FLOAT_EQ(global->getGameSurplusTime(), c.refills ? 20.f : 3.5f)
            << "only the first test of a day";
    }
}

TEST_F(PlayTimeBudgetTest, TheParentsLimitIsTakenAtTheNextRefillNotAtOnce) {
    setLocalTime(2021, 9, 6, 18, 0);
    // A changed limit stays in the record until the date changes: the check at 18:00 leaves 15,
    // the one next morning gives 25.
    setUserKey("parentLimitTime", "25");
    global->checkSurplusTime();
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 15.f);

    setLocalTime(2021, 9, 7, 7, 30);
    global->checkSurplusTime();
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 25.f);
    EXPECT_EQ(userKey("gameSurplusTime"), "25");
    EXPECT_EQ(storedKey("gameSurplusTime"), "15") << "the copied text reaches the file with the next save";
}

TEST_F(PlayTimeBudgetTest, AnAllowanceTextIsReadByItsLeadingDigits) {
    struct Case {
        const char* allowance;
        float budget;
    };
    // Leading spaces are skipped and reading stops at the first character that is not a digit, so
    // "7.9" gives 7. Text without leading digits gives 0, and so does a negative number.
    const Case cases[] = {{"20", 20.f}, {" 12min", 12.f}, {"7.9", 7.f}, {"abc", 0.f}, {"", 0.f}, {"-3", 0.f}};
    int day = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("allowance \"") + c.allowance + "\"");
        setUserKey("parentLimitTime", c.allowance);
        // Each case moves on one day, because a second check on the same date would not refill.
        setLocalTime(2021, 9, day++, 9, 0);
        global->checkSurplusTime();
        EXPECT_FLOAT_EQ(global->getGameSurplusTime(), c.budget);
        EXPECT_EQ(userKey("gameSurplusTime"), c.allowance) << "the text is copied unchanged";
    }
}

TEST_F(PlayTimeBudgetTest, ARecordWithoutAnAllowanceRefillsToTheFreshDefault) {
    // With no allowance to copy, the refill falls back to 15 and writes that text into the record,
    // not the 20 that was just removed.
    doc()["user"].RemoveMember("parentLimitTime");
    setLocalTime(2021, 9, 7, 9, 0);
    global->checkSurplusTime();
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 15.f);
    EXPECT_EQ(userKey("gameSurplusTime"), "15");
}

TEST_F(PlayTimeBudgetTest, ReturningToTheAppRefillsOnlyWhileSignedIn) {
    AppLifecycle app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    step();
    global->gameSurplusTime = 2.f;
    // The new day stays pending through the first return, which must not use it up: the second
    // return happens on the same date and still refills to 20.
    setLocalTime(2021, 9, 7, 9, 0);

    Global::saveString("", "refresh_token");
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 2.f) << "no refill without a stored refresh token";

    Global::saveString("refresh-token-1", "refresh_token");
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_FLOAT_EQ(global->getGameSurplusTime(), 20.f);
}

}  // namespace
