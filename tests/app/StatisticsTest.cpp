/*
 * Checks the usage and error records the app uploads, by sending them through global() to a local
 * development server and comparing what arrives. The fixture fixes the clock, device code, month
 * and stage so that whole record texts can be compared. A test triggers a record, calls settle()
 * to let requests and replies finish, then reads the server's requests or the log. The later tests
 * cover headers, lost requests and reports made from a worker thread.
 */
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "UserDocTestSupport.h"
#include "Utilities/StatisticsRecord.h"

namespace {

using namespace userdoctest;

// Records go to this path when they belong to a signed-in member, and to the one below when they
// are anonymous; the two also carry different headers.
constexpr const char* kSigned = "/api/v1.0/data";
constexpr const char* kAnonymous = "/api/v1.0/any/data";
// 2021-09-06 in Shanghai: local midnight and the start of 10:00.
constexpr const char* kMidnight = "1630857600000";
// Milliseconds, 36,000,000 after midnight, which is ten hours. The fixture's clock reads 10:25:30,
// so a record with this value has had its minutes and seconds cut off.
constexpr const char* kHour = "1630893600000";

class StatisticsTest : public ServiceTest {
protected:
    void setUpServices() override {
        ServiceTest::setUpServices();
        // The expected texts depend on this moment: it gives the date 202109 and both time
        // constants above.
        setLocalTime(2021, 9, 6, 10, 25, 30);
        global()->setHashCodeString("client-code-1");
        manager()->initDataForJson("");
        global()->setCurMonthStr("October");
        global()->curStageUUID = 231;
        // With "1" here, game records carry the stage set above, 231. Other values make them carry
        // 901 instead.
        setInfo({"dataNewbie", "newbieState_4"}, "1");
    }
    void TearDown() override {
        // The switch is static and outlives the fixture, so a test that turns it off would silence
        // the following ones. Restoring it here works even when that test stops at a failed
        // assertion.
        Global::uploadLog = true;
        ServiceTest::TearDown();
    }
    // Bodies that reached the log service on a path, in arrival order.
    std::vector<std::string> bodies(const char* path) {
        std::vector<std::string> texts;
        for (const auto& request : dev().requestsTo(path)) texts.push_back(request.body);
        return texts;
    }
    // The record texts logged by uploadDataLog, in sending order.
    std::vector<std::string> sentTexts() {
        // Strips the prefix "buffStr = ", which is 10 characters long. The line is already in the
        // log when the sending call returns, so this can be read without settle(), unlike
        // bodies().
        std::vector<std::string> texts;
        for (const std::string& line : logLines())
            if (line.rfind("buffStr = ", 0) == 0) texts.push_back(line.substr(10));
        return texts;
    }
    // With these tokens stored, appStartCount() sends its member records instead of the anonymous
    // one. The access token is the one that later appears in the Authorization header.
    void signInStored() {
        Global::saveString("refresh-token-stored", "refresh_token");
        global()->setAccessToken("access-token-held");
    }
};

TEST_F(StatisticsTest, EveryRecordHasItsExactText) {
    // Shared ending of the records below, all of which carry midnight as their time. The
    // comparison is by exact string, so the uneven spaces around commas in the expected texts are
    // part of the format and must not be tidied.
    const std::string tail = std::string(R"(,"module":"pm-tarvo-child-app","time":)") + kMidnight + "}]";
    struct Case {
        const char* name;
        std::function<void()> send;
        const char* path;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"entering a game", [this] { global()->startGameCount(); }, kSigned,
         R"([{"devm":"PixelTest", "op":"gameOutPostIn","devs":"11" , "appVersion":"2.3.4", "systemVersion":"android",)"
         R"("starName":"02-十月" ,"member":"1" ,"year":"","outPostName":"231")" + tail},
        {"leaving a game",
         [this] {
             // Set inside the lambda, so the values are in place just before the record is built.
             // A score of 80 gives isPassed "1" and starNumber 80.
             global()->gameScore = 80;
             global()->gameTimeCount = 42;
             global()->endGameCount();
         },
         kSigned,
         R"([{"devm":"PixelTest", "op":"gameOutPostOut","devs":"11" ,"appVersion":"2.3.4", "systemVersion":"android",)"
         R"("starName":"02-十月", "member":"1" ,"year":"","outPostName":"231","useTime":42,"isPassed":"1",)"
         R"("starNumber":80)" + tail},
        {"an error", [this] { global()->errorCollectCount("下载异常", "timeout"); }, kSigned,
         R"([{"devm":"PixelTest", "member":"1", "appVersion":"2.3.4", "systemVersion":"android","errorType":"下载异常",)"
         R"( "errorDetail":"timeout", "date":"202109", "carrieroperator":"中国移动", "op":"errorCollect","year":"",)"
         R"( "devs":"11")" + tail},
        {"an anonymous error", [this] { global()->errorCollectAnyCount("登录异常", R"({"error":"bad \ thing"})"); },
         kAnonymous,
         R"([{"devm":"PixelTest", "member":"0", "errorType":"登录异常", "appVersion":"2.3.4", "systemVersion":"android",)"
         R"("errorDetail":"{\"error\":\"bad \\ thing\"}", "date":"202109", "carrieroperator":"中国移动",)"
         R"( "op":"errorCollectAny","year":"", "devs":"11")" + tail},
        {"app start signed out", [this] { global()->appStartCount(); }, kAnonymous,
         R"([{"devm":"PixelTest", "op":"activeNoMember","devs":"11", "appVersion":"2.3.4", "systemVersion":"android",)"
         R"( "member":"", "year":"","timeTemp":)" + std::string(kMidnight) + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share a path, so leftovers from the previous case would break the
        // comparison with a single body.
        dev().clearRequests();
        clearLog();
        c.send();
        settle();
        ASSERT_EQ(bodies(c.path), std::vector<std::string>{c.text});
        EXPECT_TRUE(logContains("buffStr = " + c.text));
        rapidjson::Document parsed;
        parsed.Parse(c.text.c_str());
        EXPECT_FALSE(parsed.HasParseError()) << "a well-formed record";
    }
}

TEST_F(StatisticsTest, AppStartWhileSignedInSendsUseAndStartThenDailyActive) {
    signInStored();
    global()->appStartCount();
    settle();
    const std::string tail = R"(,"module":"pm-tarvo-child-app","time":)";
    // Order and times both count: the first record carries the start of the hour, the second
    // carries midnight twice, as timeTemp and as time.
    EXPECT_EQ(sentTexts(),
              (std::vector<std::string>{
                  R"([{"devm":"PixelTest", "op":"useAndStart","devs":"11","appVersion":"2.3.4", "systemVersion":"android",)"
                  R"("member":"1","year":"")" + tail + kHour + "}]",
                  R"([{"devm":"PixelTest", "op":"dailyActive","devs":"11", "appVersion":"2.3.4", "systemVersion":"android",)"
                  R"("member":"1", "year":"","timeTemp":)" + std::string(kMidnight) + tail + kMidnight + "}]"}));
    EXPECT_EQ(bodies(kSigned).size(), 2u);
    EXPECT_TRUE(bodies(kAnonymous).empty());
    // The day of the daily record is also kept in storage. The empty default makes a missing entry
    // fail the comparison.
    EXPECT_EQ(Global::loadString("timeTemp", ""), kMidnight);
}

TEST_F(StatisticsTest, ScoresGivePassAndStarNumberOnlyOnTheExactMarks) {
    struct Case {
        int score;
        const char* passed;
        int starNumber;
    };
    // A pass starts at 60, as 59 and 60 show. The star number repeats the score at 60, 80 and 100
    // and is 0 elsewhere, so 85 passes with star number 0.
    const std::vector<Case> cases = {{80, "1", 80}, {85, "1", 0},  {59, "0", 0},  {60, "1", 60},
                                     {100, "1", 100}, {99, "1", 0}, {0, "0", 0}, {61, "1", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        clearLog();
        global()->gameScore = c.score;
        global()->endGameCount();
        auto texts = sentTexts();
        ASSERT_EQ(texts.size(), 1u);
        // The comma at the end closes the number; without it, an expected 0 or 80 would also match
        // a longer number that starts with the same digits.
        EXPECT_NE(texts[0].find(std::string(R"("isPassed":")") + c.passed + R"(","starNumber":)" +
                                std::to_string(c.starNumber) + ","),
                  std::string::npos)
            << texts[0];
    }
    // The loop reads the log and never waits for the uploads, so they are finished here before the
    // fixture is torn down.
    settle();
}

TEST_F(StatisticsTest, BeforeTheStageMapTutorialEveryGameCountsAsStage901) {
    for (const char* state : {"0", "", "no"}) {
        SCOPED_TRACE(state);
        setInfo({"dataNewbie", "newbieState_4"}, state);
        clearLog();
        global()->startGameCount();
        global()->endGameCount();
        for (const std::string& text : sentTexts()) EXPECT_NE(text.find(R"("outPostName":"901")"), std::string::npos);
    }
    // A missing key is a separate case from the empty string tried above and must give the same
    // stage.
    info()["dataNewbie"].RemoveMember("newbieState_4");
    clearLog();
    global()->startGameCount();
    // at() throws if no record was logged, so silence fails the test.
    EXPECT_NE(sentTexts().at(0).find(R"("outPostName":"901")"), std::string::npos);
    settle();
}

TEST_F(StatisticsTest, GameRecordsLogTheirValuesUnderTheirHeading) {
    global()->startGameCount();
    global()->endGameCount();
    settle();
    EXPECT_TRUE(logContains("进入游戏关卡统计"));
    EXPECT_TRUE(logContains("通过游戏关卡统计"));
    EXPECT_TRUE(logContains("outPostName = 231"));
    EXPECT_TRUE(logContains("starName = 02-十月"));
}

TEST_F(StatisticsTest, WithTheSwitchOffTheBuildersSendNothing) {
    signInStored();
    Global::uploadLog = false;
    global()->startGameCount();
    global()->endGameCount();
    global()->errorCollectCount("a", "b");
    global()->errorCollectAnyCount("a", "b");
    global()->appStartCount();
    settle();
    // Both views are checked: nothing reached the server, and no record text was logged either.
    EXPECT_TRUE(dev().requests().empty());
    EXPECT_TRUE(sentTexts().empty());
    // A record of another screen still goes through the upload itself.
    global()->uploadDataLog(StatisticsRecord().first("devm", "d").text(", ", "op", "popUpWindow").number(",", "time", 1).finish(),
                            false);
    settle();
    // The false argument sends the record to the anonymous path although tokens are stored, and
    // the switch, still off, does not stop it. The switch is thus applied in the record builders,
    // not in the upload.
    EXPECT_EQ(bodies(kAnonymous).size(), 1u);
}

TEST_F(StatisticsTest, SignedInAndAnonymousRecordsCarryTheirOwnHeaders) {
    signInStored();
    global()->errorCollectCount("t", "d");
    settle();
    global()->errorCollectAnyCount("t", "d");
    settle();
    auto signedIn = dev().requestsTo(kSigned);
    auto anonymous = dev().requestsTo(kAnonymous);
    ASSERT_EQ(signedIn.size(), 1u);
    ASSERT_EQ(anonymous.size(), 1u);
    // Keeps just the headers named here, since the HTTP library adds its own. The lines stay in
    // the order received, so the comparisons below check order and spelling as well as presence.
    auto appHeaders = [](const devserver::ReceivedRequest& r) {
        std::vector<std::string> lines;
        for (const std::string& line : r.headerLines)
            for (const char* name : {"Code:", "Content-Type:", "user-agent:", "Authorization:", "appVersion:"})
                if (line.rfind(name, 0) == 0) lines.push_back(line);
        return lines;
    };
    EXPECT_EQ(appHeaders(signedIn[0]),
              (std::vector<std::string>{"Code: client-code-1", "Content-Type: application/json; charset=utf-8",
                                        "user-agent: Darwin", "Authorization: Bearer access-token-held",
                                        "appVersion: 2.3.4"}));
    // Even with an access token held, the anonymous request carries no Authorization or appVersion
    // line, and its code is the fixed word ANY instead of the client's.
    EXPECT_EQ(appHeaders(anonymous[0]),
              (std::vector<std::string>{"Code: ANY", "Content-Type: application/json; charset=utf-8",
                                        "user-agent: Darwin"}));
}

TEST_F(StatisticsTest, TheReplySetsTheLastRequestFlagAndNothingIsSentAgain) {
    // Starts from false, so that true afterwards can come just from the reply.
    global()->lastRequestSucceeded = false;
    global()->errorCollectAnyCount("t", "d");
    settle();
    EXPECT_TRUE(global()->lastRequestSucceeded);
    EXPECT_TRUE(logContains("1 completed"));

    // The server still records a request it drops, which is why two bodies are expected at the
    // end: one answered and one lost. A resend would make it three.
    dev().dropNext(kAnonymous);
    global()->errorCollectAnyCount("t", "d");
    settle();
    EXPECT_FALSE(global()->lastRequestSucceeded);
    // Moves the time on by 30 seconds, so a delayed resend would have the chance to show up.
    advance(30.0);
    settle();
    EXPECT_EQ(bodies(kAnonymous).size(), 2u) << "a lost record is not sent again";
}

TEST_F(StatisticsTest, AWorkerThreadMayReportAnErrorAndTheReplyComesToTheMainThread) {
    signInStored();
    std::thread worker([this] { global()->errorCollectCount("下载异常", "from the worker"); });
    // Joining first makes sure the report has been handed over before settle() handles the reply
    // on this thread.
    worker.join();
    settle();
    auto texts = bodies(kSigned);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("from the worker"), std::string::npos);
    EXPECT_TRUE(logContains("statistics sent = " + texts[0]));
}

TEST_F(StatisticsTest, AWorkerSendsAWholeTokenWhileTheMainThreadReplacesIt) {
    // Long tokens, so that a read racing the replacement would show as a torn or mixed value.
    const std::string first(4096, 'a'), second(4096, 'b');
    // Set before the worker starts, so that even its first record carries one of the two expected
    // tokens.
    global()->setAccessToken(first);
    std::thread worker([this] {
        for (int i = 0; i < 20; ++i) global()->errorCollectCount("下载异常", "token " + std::to_string(i));
    });
    // Odd rounds set the first token and even ones the second, while the worker sends its 20
    // records. The last round is 1999, so the first token is the one left in place.
    for (int i = 0; i < 2000; ++i) global()->setAccessToken(i % 2 ? first : second);
    worker.join();
    settle();
    auto requests = dev().requestsTo(kSigned);
    ASSERT_EQ(requests.size(), 20u);
    for (const auto& request : requests) {
        // Either token is right, as the timing decides which one a record picks up. A header
        // mixing a's and b's, or a shortened one, matches neither.
        std::string header = request.header("Authorization");
        EXPECT_TRUE(header == "Bearer " + first || header == "Bearer " + second) << header.substr(0, 40);
    }
    EXPECT_EQ(global()->accessTokenCopy(), global()->getAccessToken());
}

}  // namespace

#endif
