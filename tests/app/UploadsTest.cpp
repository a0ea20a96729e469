/*
 * Checks how events, the user's record and token refreshes travel from the app to the development
 * server, and what the replies do to local state. Events wait in a queue that a 5 second timer
 * sends in batches, while saveDataForServer() uploads the saved record file behind a 120 second
 * gap. Both depend on the access token, and a 401 to either leads to a refresh that the next
 * attempt relies on. Tests move simulated time with advance() or tick(), let replies arrive with
 * settle(), then compare the server's received requests with memory, files and log. The code is
 * compiled only when the development server is available.
 */
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UserDocTestSupport.h"
#include "codec/GZipCodec.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace {

using namespace userdoctest;
using Names = std::vector<std::string>;
using engine::AudioCall;

constexpr const char* kData = "/api/v1.0/data";
constexpr const char* kRecord = "/api/v1.0/record";
constexpr const char* kToken = "/oauth/token";

// The names of the headers the app chose itself, in the order sent (the HTTP client's own
// lines left out).
Names appHeaderNames(const devserver::ReceivedRequest& request) {
    // Leaving these out keeps the header checks about the app's own choices, whatever the HTTP
    // client adds for itself.
    static const Names kClientOwn = {"Host", "Accept", "Content-Length", "Cookie", "Expect", "Accept-Encoding"};
    Names names;
    for (const std::string& name : request.headerNames())
        if (std::find(kClientOwn.begin(), kClientOwn.end(), name) == kClientOwn.end()) names.push_back(name);
    return names;
}

std::size_t arraySize(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    // Text that does not parse or is not an array counts as 0, just like an empty array, so a
    // result of 0 alone does not prove valid JSON.
    return doc.IsArray() ? doc.Size() : 0;
}

// Adds shorthands for the event timer, the upload retry and the signed-out state to ServiceTest.
// Upload state lives in the Global singleton, so tests read its fields directly.
class UploadsTest : public ServiceTest {
protected:
    void setUpServices() override {
        ServiceTest::setUpServices();
        // Every test starts with a known client code; the one about the time before the code
        // arrives sets it back to empty.
        global()->setHashCodeString("client-code-1");
    }
    engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
    // The retry is a scheduler entry under the key saveDataForServer with the Global instance as
    // target, so both must match what the upload code schedules.
    bool retryScheduled() { return scheduler()->isScheduled("saveDataForServer", global()); }
    // One 5 s tick of the event timer, then every reply.
    void tick() {
        advance(5.0);
        settle();
    }
    bool signedOut() {
        // Both tokens must be gone. The fallback "x" makes a missing refresh_token entry count as
        // not signed out, so only an entry stored as empty passes.
        return global()->getAccessToken().empty() && Global::loadString("refresh_token", "x").empty();
    }
};

// --- Pending events ---------------------------------------------------------------------------

TEST_F(UploadsTest, BeforeTheHostHandsOverTheClientCodeRequestsCarryAnEmptyCode) {
    global()->setHashCodeString("");
    signIn();
    global()->saveUserDataForJson("enter-game", "105", 0, "");
    tick();
    auto batches = dev().requestsTo(kData);
    ASSERT_EQ(batches.size(), 1u);
    // The Code header is sent even when it has no value, so the list of headers stays the same
    // before and after the code is known.
    EXPECT_EQ(appHeaderNames(batches[0]), (Names{"Code", "Content-Type", "Authorization", "appVersion"}));
    EXPECT_EQ(batches[0].header("Code"), "");
}

TEST_F(UploadsTest, QueuedEventsGoOutInBatchesOfTenOneAtATime) {
    signIn();
    queueEvents(23);
    // The delay is in real milliseconds while advance() moves simulated time, so two timer ticks
    // can pass before the first reply arrives.
    dev().delayNext(kData, 400, 3);
    advance(5.0);
    advance(5.0);  // the first batch is still unanswered: no second one
    settle();
    ASSERT_EQ(received(kData), 1u);
    // Three more ticks for the remaining 13 events: ten, then three, then one that finds the queue
    // empty and sends nothing.
    tick();
    tick();
    tick();
    auto batches = dev().requestsTo(kData);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(arraySize(batches[0].body), 10u);
    EXPECT_EQ(arraySize(batches[1].body), 10u);
    EXPECT_EQ(arraySize(batches[2].body), 3u);
    EXPECT_EQ(dev().events().size(), 23u);
    EXPECT_EQ(events().Size(), 0u);
    // The file is rewritten after a batch is settled, so a restart would not bring back events the
    // server already has.
    EXPECT_EQ(testsupport::readFile(dataFile("10001")), "[]");
    EXPECT_TRUE(logContains("用户日志数据保存本地3 = []"));
}

TEST_F(UploadsTest, ABatchIsACompactArrayWithGlobalsHeadersInOrder) {
    signIn();
    global()->saveUserDataForJson("enter-game", "105", 0, "");
    // Taken before the tick, because an accepted batch removes its events from the queue.
    std::string queued = "[" + text(events()[0]) + "]";
    tick();
    auto batches = dev().requestsTo(kData);
    ASSERT_EQ(batches.size(), 1u);
    const auto& batch = batches[0];
    EXPECT_EQ(batch.method, "POST");
    EXPECT_EQ(batch.body, queued);
    EXPECT_TRUE(logContains("upload data = " + queued));
    EXPECT_EQ(appHeaderNames(batch), (Names{"Code", "Content-Type", "Authorization", "appVersion"}));
    EXPECT_EQ(batch.header("Code"), "client-code-1");
    EXPECT_EQ(batch.header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(batch.header("Authorization"), "Bearer " + tokens.accessToken);
    EXPECT_EQ(batch.header("appVersion"), "2.3.4");
    ASSERT_EQ(dev().events().size(), 1u);
    EXPECT_EQ(dev().events()[0].userId, "10001");
    EXPECT_TRUE(logContains("2 completed"));
    EXPECT_TRUE(logContains("response code+++++++++++++++++++++++++++: 200"));
}

TEST_F(UploadsTest, EmptyRecordsAreLeftOutOfTheBatchAndRemovedWithIt) {
    signIn();
    auto& alloc = events().GetAllocator();
    // Three empty objects and seven events fill the window of ten; two more events lie beyond it.
    // The empty ones count towards the ten but not towards the batch, so 7 are sent, 10 are
    // removed and 2 remain.
    for (int i = 0; i < 3; ++i) events().PushBack(rapidjson::Value(rapidjson::kObjectType), alloc);
    queueEvents(7);
    queueEvents(2);  // beyond the first ten
    tick();
    auto batches = dev().requestsTo(kData);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(arraySize(batches[0].body), 7u);
    EXPECT_EQ(events().Size(), 2u);
}

TEST_F(UploadsTest, TenEmptyRecordsAreDroppedWithoutARequestAndTheEleventhGoesNext) {
    signIn();
    auto& alloc = events().GetAllocator();
    for (int i = 0; i < 10; ++i)
        events().PushBack(i % 2 ? rapidjson::Value(rapidjson::kObjectType) : rapidjson::Value(), alloc);
    queueEvents(1);
    tick();
    // A window holding nothing but empty objects and nulls is cut from the queue and from the file
    // without a request. If it stayed, it would block the eleventh event for good.
    EXPECT_EQ(received(kData), 0u);
    EXPECT_EQ(events().Size(), 1u);
    EXPECT_EQ(arraySize(testsupport::readFile(dataFile("10001"))), 1u);
    tick();
    EXPECT_EQ(received(kData), 1u);
    EXPECT_EQ(events().Size(), 0u);
}

TEST_F(UploadsTest, TheBatchReplyDecidesWhatHappensToItsRecords) {
    struct Case {
        const char* name;
        int status;  // scripted status; 0 = the route's own answer, -1 = connection dropped
        std::size_t left;
        bool refresh;
        // Tells whether a reply came at all, not whether it was a good one: a 500 still gives
        // true, and only the cut connection gives false.
        bool lastSucceeded;
    };
    // A 2xx or 400 removes the three records, since sending a bad batch again would not help. A
    // 302, 403, 500 or cut connection keeps them for a later tick, and of these the 403 and 500
    // also ask for a token refresh.
    const std::vector<Case> cases = {
        {"accepted", 0, 0, false, true},   {"created", 201, 0, false, true},  {"bad request drops", 400, 0, false, true},
        {"redirect keeps", 302, 3, false, true}, {"server error refreshes", 500, 3, true, true},
        {"forbidden refreshes", 403, 3, true, true}, {"transport failure keeps", -1, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dev().clearRequests();
        signIn();
        // Cases that keep their records would otherwise pass them on to the next one and spoil its
        // count.
        events().SetArray();
        queueEvents(3);
        if (c.status > 0) dev().failNext(kData, c.status);
        if (c.status < 0) dev().dropNext(kData);
        tick();
        EXPECT_EQ(received(kData), 1u);
        EXPECT_EQ(events().Size(), c.left);
        EXPECT_EQ(received(kToken), c.refresh ? 1u : 0u);
        EXPECT_EQ(global()->lastRequestSucceeded, c.lastSucceeded);
        EXPECT_EQ(global()->uploadingRecordCount, 0) << "idle again (a refresh that succeeded resets it)";
        EXPECT_FALSE(signedOut());
    }
}

TEST_F(UploadsTest, AfterATransportFailureNothingIsSentUntilARequestSucceeds) {
    signIn();
    queueEvents(2);
    dev().dropNext(kData);
    // The first tick sends the batch that is cut off; the next two find the last request failed
    // and send nothing.
    tick();
    tick();
    tick();
    EXPECT_EQ(received(kData), 1u);
    // This goes to the same path as the event batches, so it counts as one of the three requests
    // expected below. Its reply is what lets the batches start again.
    global()->uploadDataLog("[{\"op\":\"x\",\"time\":1}]", true);  // any other request that gets a reply
    settle();
    tick();
    EXPECT_EQ(received(kData), 3u) << "the failed batch, the statistic, the batch again";
    EXPECT_EQ(events().Size(), 0u);
}

TEST_F(UploadsTest, AServerErrorHoldsBackEveryBatchUntilTheRefreshSucceeds) {
    signIn();
    queueEvents(3);
    dev().failNext(kData, 500);
    // The slow token reply holds the refresh open long enough for two more timer ticks to fall
    // inside it.
    dev().delayNext(kToken, 1500);
    advance(5.0);
    ASSERT_TRUE(pumpUntil([&] { return received(kToken) == 1; }));
    advance(5.0);
    advance(5.0);
    EXPECT_EQ(received(kData), 1u) << "no batch while the refresh runs";
    settle();
    // The refresh reply frees the queue but sends nothing itself; the waiting batch goes with the
    // next tick.
    EXPECT_EQ(global()->uploadingRecordCount, 0);
    tick();
    EXPECT_EQ(received(kData), 2u);
    EXPECT_EQ(events().Size(), 0u);
}

TEST_F(UploadsTest, AnExpiredTokenIsRefreshedAndTheBatchGoesOutWithTheNewOne) {
    signIn();
    queueEvents(2);
    dev().expireAccessTokens();
    tick();
    EXPECT_EQ(received(kToken), 1u);
    EXPECT_NE(global()->getAccessToken(), tokens.accessToken);
    // The 401 must leave both events queued, since the server took neither.
    EXPECT_EQ(events().Size(), 2u);
    tick();
    auto batches = dev().requestsTo(kData);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1].header("Authorization"), "Bearer " + global()->getAccessToken());
    EXPECT_EQ(events().Size(), 0u);
}

// An empty access token stops the timer from sending, and the events stay queued instead of being
// dropped: 30 before and 30 after two ticks.
TEST_F(UploadsTest, NothingIsSentWithoutAnAccessToken) {
    signIn();
    queueEvents(30);
    global()->setAccessToken("");
    tick();
    tick();
    EXPECT_EQ(received(kData), 0u);
    EXPECT_EQ(events().Size(), 30u);
}

// --- Record upload ----------------------------------------------------------------------------

TEST_F(UploadsTest, TheFirstSaveAfterSignInUploadsTheSavedFileGzipped) {
    signIn();
    setInfo({"user", "parentLimitTime"}, "22");
    manager()->saveDataForJson();
    // Tells the file and the memory apart: if the upload were built from memory, the server would
    // receive 23 instead of 22.
    setInfo({"user", "parentLimitTime"}, "23");  // in memory only: not what goes out
    global()->saveDataForServer(0);
    // The flag is false from the moment of sending until the reply, which keeps a second upload
    // from starting meanwhile.
    EXPECT_FALSE(global()->serverSaveReady);
    settle();
    EXPECT_TRUE(global()->serverSaveReady);
    auto puts = dev().requestsTo(kRecord);
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].method, "PUT");
    EXPECT_EQ(appHeaderNames(puts[0]), (Names{"Code", "Content-Type", "Authorization", "appVersion"}));
    EXPECT_EQ(puts[0].header("Content-Type"), "application/json");
    EXPECT_FALSE(puts[0].hasHeader("Content-Encoding"));
    std::string plain;
    // The body is gzip although no Content-Encoding header says so. The test unpacks it to compare
    // it with the file byte for byte.
    ASSERT_TRUE(GZipCodec::Uncompress(puts[0].body, plain));
    EXPECT_EQ(plain, testsupport::readFile(infoFile("10001")));
    EXPECT_EQ(str(parsedFile(infoFile("10001")), {"user", "parentLimitTime"}), "22");
    EXPECT_EQ(dev().record("10001").value_or(""), plain);
}

TEST_F(UploadsTest, ASaveInsideTheGapIsUploadedWhenTheGapEndsWithTheLatestFile) {
    signIn();
    global()->saveDataForServer(0);
    settle();
    // Times since the first upload: saves at 30 s, still silent at 110 s, and the pending upload
    // goes out by 120.5 s.
    advance(30.0);
    setInfo({"user", "parentLimitTime"}, "9");
    manager()->saveDataForJson();
    global()->saveDataForServer(0);
    global()->saveDataForServer(0);  // a second save inside the gap keeps the one pending upload
    EXPECT_FALSE(retryScheduled()) << "no retry: the first upload was answered";
    advance(80.0);
    settle();
    EXPECT_EQ(received(kRecord), 1u) << "nothing inside the gap";
    // Changed after the upload became pending. The server ends up with 8 and not 9, so the file
    // must be read when sending, not when the save was asked for.
    setInfo({"user", "parentLimitTime"}, "8");
    manager()->saveDataForJson();
    advance(10.5);
    settle();
    ASSERT_EQ(received(kRecord), 2u) << "the pending upload goes out when the gap ends";
    rapidjson::Document stored;
    stored.Parse(dev().record("10001").value_or("").c_str());
    EXPECT_EQ(str(stored, {"user", "parentLimitTime"}), "8");
    advance(200.0);
    settle();
    EXPECT_EQ(received(kRecord), 2u) << "one pending upload, sent once";
}

TEST_F(UploadsTest, TheGapEndsAfter119999Milliseconds) {
    signIn();
    global()->saveDataForServer(0);
    settle();
    // The gap is measured to the millisecond: at 119.999 s the save is held back, and at exactly
    // 120 s it goes out.
    clock().advance(119.999);
    global()->saveDataForServer(0);
    settle();
    EXPECT_EQ(received(kRecord), 1u);
    clock().advance(0.001);
    global()->saveDataForServer(0);
    settle();
    EXPECT_EQ(received(kRecord), 2u);
}

TEST_F(UploadsTest, ASavePastTheGapWhileAnUploadIsUnansweredRetriesEveryTenSeconds) {
    signIn();
    // The reply comes after 1500 real milliseconds, so 130 simulated seconds pass the gap while
    // the first upload is still open. That is the one state in which a save has to fall back on
    // the retry.
    dev().delayNext(kRecord, 1500);
    global()->saveDataForServer(0);
    advance(130.0);
    setInfo({"user", "parentLimitTime"}, "11");
    manager()->saveDataForJson();
    global()->saveDataForServer(0);
    EXPECT_TRUE(retryScheduled());
    EXPECT_FALSE(global()->serverSaveReady) << "the first upload is still unanswered";
    settle();  // the first upload is answered
    EXPECT_EQ(received(kRecord), 1u);
    EXPECT_TRUE(global()->serverSaveReady);
    advance(10.0);
    // The retry has to unschedule itself before it saves, or it would go on firing every ten
    // seconds after the upload.
    EXPECT_FALSE(retryScheduled()) << "the retry removed itself";
    settle();
    ASSERT_EQ(received(kRecord), 2u);
    rapidjson::Document stored;
    stored.Parse(dev().record("10001").value_or("").c_str());
    EXPECT_EQ(str(stored, {"user", "parentLimitTime"}), "11");
}

TEST_F(UploadsTest, TheRetryThatStillFindsTheUploadUnansweredRunsAgain) {
    signIn();
    dev().delayNext(kRecord, 3000);
    global()->saveDataForServer(0);
    advance(130.0);
    global()->saveDataForServer(0);
    ASSERT_TRUE(retryScheduled());
    // The reply is held for 3000 milliseconds, so three retries in a row find the upload
    // unanswered. Each must schedule the next, or the waiting save would be lost.
    for (int tick = 1; tick <= 3; ++tick) {
        SCOPED_TRACE(tick);
        advance(10.0);
        EXPECT_FALSE(global()->serverSaveReady) << "still unanswered";
        EXPECT_TRUE(retryScheduled()) << "the retry schedules itself again";
    }
    // Now the first reply is in, so the fourth retry uploads and ends the chain.
    settle();
    advance(10.0);
    EXPECT_FALSE(retryScheduled());
    settle();
    EXPECT_EQ(received(kRecord), 2u);
}

TEST_F(UploadsTest, WithoutARecordThatParsesNothingIsUploadedAndTheUploadStaysReady) {
    struct Case {
        const char* name;
        const char* content;  // null: no file
    };
    const std::vector<Case> cases = {{"missing", nullptr}, {"empty", ""}, {"cut short", "{\"user\":{"},
                                     {"not an object", "[]"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dev().clearRequests();
        // Signing in again also opens the upload gate, so the cases need no wait of 120 seconds
        // between them.
        signIn();
        std::filesystem::remove(infoFile("10001"));
        if (c.content) testsupport::writeFile(infoFile("10001"), c.content);
        global()->saveDataForServer(0);
        settle();
        EXPECT_EQ(received(kRecord), 0u);
        // The attempt must neither mark an upload as under way nor start the gap. Otherwise the
        // save below would not go out at once.
        EXPECT_TRUE(global()->serverSaveReady);
        EXPECT_TRUE(logContains("holds no record to upload; nothing sent"));
        // Once the record is saved, the next call uploads it.
        manager()->saveDataForJson();
        global()->saveDataForServer(0);
        settle();
        EXPECT_EQ(received(kRecord), 1u);
    }
}

TEST_F(UploadsTest, ABatchAnsweredAfterAChangeOfUserSettlesTheFirstUsersEvents) {
    signIn("10001");
    queueEvents(2);
    dev().delayNext(kData, 1500);
    advance(5.0);  // the first user's batch goes out
    // Makes sure the batch left with the first user's token before the user changes.
    ASSERT_TRUE(pumpUntil([&] { return received(kData) == 1; }));

    signIn("10002");
    queueEvents(1);
    const std::string secondToken = tokens.accessToken;
    settle();  // the first user's batch is answered
    EXPECT_EQ(events().Size(), 1u) << "the second user's event is still queued";
    // The reply has to be matched with the user whose batch it answers. Settled against the
    // current user, it would remove the second user's event and leave the first user's two to be
    // sent twice.
    EXPECT_EQ(parsedFile(dataFile("10001")).Size(), 0u) << "the first user's events are settled";

    tick();
    auto batches = dev().requestsTo(kData);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(arraySize(batches[1].body), 1u);
    EXPECT_EQ(batches[1].header("Authorization"), "Bearer " + secondToken);
    EXPECT_EQ(events().Size(), 0u);
    // Two events of the first user and one of the second, with none lost or doubled.
    EXPECT_EQ(dev().events().size(), 3u);
}

TEST_F(UploadsTest, AnyReplyToTheRecordUploadMakesItReadyAgain) {
    // Unlike an event batch, a record upload answered with 500 asks for no token refresh. It only
    // has to become ready again, or no later save could be uploaded.
    for (int status : {400, 500, 503}) {
        SCOPED_TRACE(status);
        dev().clearRequests();
        signIn();
        dev().failNext(kRecord, status);
        global()->saveDataForServer(0);
        settle();
        EXPECT_TRUE(global()->serverSaveReady);
        EXPECT_EQ(received(kToken), 0u);
    }
    // With the connection cut there is no reply at all, and the upload must still become ready.
    dev().dropNext(kRecord);
    signIn();
    global()->saveDataForServer(0);
    settle();
    EXPECT_TRUE(global()->serverSaveReady);
}

TEST_F(UploadsTest, A401ToTheRecordUploadStartsOneRefresh) {
    signIn();
    dev().expireAccessTokens();
    global()->saveDataForServer(0);
    settle();
    EXPECT_TRUE(global()->serverSaveReady);
    EXPECT_EQ(received(kToken), 1u);
    // The refresh only renews the tokens; the record waits for a later save.
    EXPECT_EQ(received(kRecord), 1u) << "the record is not sent again by the reply";
    EXPECT_FALSE(signedOut());
}

// --- The record's unsent mark ------------------------------------------------------------------

// The mark says the stored record holds what the server has not acknowledged: a save that
// changes the record sets it, a sign-in's own saves do not, and only a success reply for the
// content the file still holds clears it; a failure, a sign-out and a restart leave it.
TEST_F(UploadsTest, TheUnsentMarkFollowsWhatTheServerHasAcknowledged) {
    auto change = [this](const std::string& name) {
        setInfo({"user", "nickname"}, name);
        manager()->saveDataForJson();
    };
    auto upload = [this] {
        // Makes the last upload look long past, so steps can upload one after another without
        // moving the clock.
        global()->lastRecordUploadTime = 0;  // past the gate
        global()->saveDataForServer(0);
        settle();
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        bool unsent;
    };
    // The steps run in order on shared state, and each starts from what the previous one left, so
    // moving one changes the meaning of those after it.
    const std::vector<Step> steps = {
        {"a sign-in", [this] { signIn(); }, false},
        {"a save without a change", [this] { manager()->saveDataForJson(); }, false},
        {"the months brought to the stage table", [this] { manager()->updateNextAllDataStruct(); }, false},
        {"a change", [&] { change("one"); }, true},
        {"an upload answered 500", [&] {
             dev().failNext(kRecord, 500);
             upload();
         }, true},
        {"an upload answered 401 and refreshed", [&] {
             dev().failNext(kRecord, 401);
             upload();
         }, true},
        {"a sign-out", [] { signOutToLoginScreen(true); }, true},
        {"a restart and a sign-in", [this] {
             // Replies still on their way must arrive before the instance they report to is
             // destroyed. After the restart the mark can only come from what was stored.
             settle();
             Global::destroyInstance();
             restartStore();
             signIn();
         }, true},
        {"an upload answered 200", [&] { upload(); }, false},
        {"a save landing while an upload is under way", [&] {
             change("two");
             dev().delayNext(kRecord, 400);
             global()->lastRecordUploadTime = 0;
             global()->saveDataForServer(0);
             // Three uploads came before, answered 500, 401 and 200, so this is the fourth. A
             // fatal assertion in a lambda leaves only the lambda; the loop goes on with the next
             // step.
             ASSERT_TRUE(pumpUntil([&] { return received(kRecord) == 4; }));
             // The reply acknowledges "two" while the file already holds "three". Clearing the
             // mark here would leave "three" without an upload.
             change("three");
             settle();
         }, true},
        {"the upload of what the file holds", [&] { upload(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(Global::recordUnsent(), step.unsent);
    }
    rapidjson::Document stored;
    stored.Parse(dev().record("10001").value_or("").c_str());
    EXPECT_EQ(str(stored, {"user", "nickname"}), "three");
}

// A save killed at any moment never leaves a changed record without its mark.
TEST_F(UploadsTest, ARecordChangedOnDiskAlwaysCarriesItsMark) {
    signIn();
    const std::string path = infoFile("10001");
    // The delays run from 0 to 1999 microseconds in uneven jumps, such as 1899 in round 9 and 110
    // in round 10, so the kill lands at many different points of a save.
    for (int round = 0; round < 60; ++round) {
        // Starts each round unmarked, so that a mark found afterwards was set in that round.
        std::filesystem::remove(path + ".unsent");
        const std::string before = testsupport::readFile(path);
        long n = 0;
        stepsBeforeKill(
            [&] {
                // Round and counter give a new nickname each time, since a save without a change
                // sets no mark.
                setInfo({"user", "nickname"}, std::to_string(round) + "-" + std::to_string(n++));
                manager()->saveDataForJson();
            },
            static_cast<useconds_t>((round * 211) % 2000));
        bool changed = testsupport::readFile(path) != before;
        // Only one direction is required: a mark without a change is allowed, a change without a
        // mark is not. So the mark has to reach the disk before the record does.
        EXPECT_TRUE(!changed || std::filesystem::exists(path + ".unsent")) << "round " << round;
    }
}

// --- Token refresh ----------------------------------------------------------------------------

class RotatingTokensTest : public UploadsTest {
protected:
    devserver::Options serverOptions() override {
        devserver::Options options = UploadsTest::serverOptions();
        // With rotation a refresh token is spent by its first use, so sending the same one twice
        // shows up as a refusal.
        options.rotateRefreshTokens = true;
        return options;
    }
};

TEST_F(RotatingTokensTest, Two401RepliesStartOneRefresh) {
    signIn();
    queueEvents(2);
    dev().expireAccessTokens();
    // Keeps the first refresh open while the second 401 arrives; that one must wait for the same
    // reply instead of sending the old token again.
    dev().delayNext(kToken, 800);
    // The record upload and the batch go out together; both come back 401.
    global()->saveDataForServer(0);
    advance(5.0);
    settle();
    EXPECT_EQ(received(kToken), 1u);
    EXPECT_EQ(dev().refreshGrants(), 1);
    EXPECT_TRUE(logContains("token refresh already under way; waiting for its reply"));
    EXPECT_FALSE(signedOut()) << "a second refresh with the spent token would have signed the user out";
    std::string refresh = Global::loadString("refresh_token", "");
    // The service issued a new refresh token, which has to replace the spent one in the store.
    EXPECT_NE(refresh, tokens.refreshToken);
    tick();
    EXPECT_EQ(events().Size(), 0u);
    EXPECT_EQ(dev().requestsTo(kData).back().header("Authorization"), "Bearer " + global()->getAccessToken());
}

TEST_F(RotatingTokensTest, ARefreshAfterTheFirstOneEndedIsSentAgain) {
    signIn();
    global()->refreshTokenRequest();
    settle();
    global()->refreshTokenRequest();
    settle();
    // The second grant shows two things: the first refresh released its under-way state, and its
    // new token was used. The spent one would have been refused.
    EXPECT_EQ(dev().refreshGrants(), 2);
    EXPECT_FALSE(signedOut());
}

TEST_F(UploadsTest, TheRefreshCarriesTheStoredTokenFormEncoded) {
    signIn();
    // Holds characters with a meaning in form bodies. Left as they are, the & would end the value
    // and the + would be read as a space. The percent sign is encoded too, so %f becomes %25f.
    const std::string odd = "a+b&c=d/e%f g";
    dev().addRefreshToken(odd, "10001");
    Global::saveString(odd, "refresh_token");
    global()->refreshTokenRequest();
    settle();
    auto refreshes = dev().requestsTo(kToken);
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].method, "POST");
    EXPECT_EQ(refreshes[0].body,
              "grant_type=refresh_token&refresh_token=a%2Bb%26c%3Dd%2Fe%25f%20g&client_id=pm-tarvo-child-app");
    EXPECT_EQ(appHeaderNames(refreshes[0]), (Names{"Code", "Authorization", "appVersion"}));
    EXPECT_FALSE(signedOut()) << "the service found the token unchanged";
    EXPECT_EQ(Global::loadString("refresh_token", ""), odd) << "this service keeps refresh tokens";
}

TEST_F(UploadsTest, ASuccessfulRefreshStoresTheReplyAndLetsTheEventsGoOn) {
    signIn("10001");
    // Stands for batches held back by an earlier failure; the refresh must set the count to 0 or
    // the events would stay stuck.
    global()->uploadingRecordCount = 4;
    // Emptied first, so that the version found afterwards must come from the reply.
    Global::saveString("", "version");
    global()->refreshTokenRequest();
    settle();
    EXPECT_EQ(global()->uploadingRecordCount, 0);
    EXPECT_FALSE(global()->getAccessToken().empty());
    EXPECT_NE(global()->getAccessToken(), tokens.accessToken);
    EXPECT_EQ(Global::loadString("userid", ""), "10001");
    EXPECT_EQ(Global::loadString("ucode", ""), "U10001");
    EXPECT_EQ(Global::loadString("nickname", ""), "小明");
    EXPECT_EQ(Global::loadString("version", ""), "1.0.0");
    EXPECT_TRUE(logContains("999 completed"));
    EXPECT_TRUE(logContains("token refresh done"));
}

TEST_F(UploadsTest, TokenReplyVersionFallsBackToNoVersion) {
    // Left open on purpose; the tail of each case adds the version, if any, and the closing brace.
    const std::string base = R"({"access_token":"access-1234","refresh_token":"refresh-1234","sub":"10001",)"
                             R"("ucode":"U1","nickname":"n")";
    struct Case {
        const char* name;
        std::string tail;
        const char* version;
    };
    // Only a string that is not empty is taken over. Null, empty, missing and the number 3 all end
    // as the same fallback text, while the tokens of the reply are stored as usual.
    const std::vector<Case> cases = {
        {"a version", R"(,"version":"2.0"})", "2.0"}, {"null", R"(,"version":null})", "无版本"},
        {"empty", R"(,"version":""})", "无版本"},       {"missing", "}", "无版本"},
        {"a number", R"(,"version":3})", "无版本"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        devserver::ReplyScript reply;
        reply.body = base + c.tail;
        dev().script("POST", kToken, reply);
        global()->refreshTokenRequest();
        settle();
        EXPECT_EQ(Global::loadString("version", ""), c.version);
        EXPECT_EQ(global()->getAccessToken(), "access-1234");
        EXPECT_EQ(Global::loadString("refresh_token", ""), "refresh-1234");
    }
}

TEST_F(UploadsTest, AnUnusableTokenReplyKeepsTheSignInAndStoresNothing) {
    struct Case {
        const char* name;
        std::string body;
    };
    // The argument is raw JSON, quotes included, so reply("10001") makes the user id a number and
    // not a string.
    auto reply = [](const std::string& sub) {
        return R"({"access_token":"access-1234","refresh_token":"refresh-1234","sub":)" + sub +
               R"(,"ucode":"U1","nickname":"n","version":"1"})";
    };
    // The user id names the user's files, so separators, ".." and control characters are refused.
    // The access token goes into a header line, where a line break would end the header early. One
    // bad field rejects the whole reply.
    const std::vector<Case> cases = {
        {"not JSON", "<html>bad gateway</html>"},
        {"an array", "[]"},
        {"no access token", R"({"refresh_token":"refresh-1234","sub":"1","ucode":"U","nickname":"n"})"},
        {"nickname not a string", R"({"access_token":"a-1234","refresh_token":"r-1234","sub":"1","ucode":"U",)"
                                  R"("nickname":5})"},
        {"empty user id", reply(R"("")")},
        {"user id with a slash", reply(R"("a/b")")},
        {"user id with a backslash", reply(R"("a\\b")")},
        {"user id climbing up", reply(R"("..")")},
        {"user id with a control character", reply(R"("a\u0001b")")},
        {"user id with a line feed", reply(R"("1\n2")")},
        {"user id a number", reply("10001")},
        {"access token with a line break", R"({"access_token":"a-1234\r\nX-Injected: 1","refresh_token":"r-1234",)"
                                           R"("sub":"1","ucode":"U","nickname":"n"})"},
        {"refresh token with a line feed", R"({"access_token":"a-1234","refresh_token":"r-12\n34","sub":"1",)"
                                           R"("ucode":"U","nickname":"n"})"},
        {"access token with a tab", R"({"access_token":"a-12\t34","refresh_token":"r-1234","sub":"1","ucode":"U",)"
                                    R"("nickname":"n"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        Global::saveString("10001", "userid");
        devserver::ReplyScript script;
        script.body = c.body;
        dev().script("POST", kToken, script);
        global()->refreshTokenRequest();
        settle();
        EXPECT_FALSE(signedOut());
        // The reply has to be checked in full before the first value is stored, or a bad user id
        // would leave new tokens beside the old user.
        EXPECT_EQ(global()->getAccessToken(), tokens.accessToken) << "nothing of the reply is stored";
        EXPECT_EQ(Global::loadString("refresh_token", ""), tokens.refreshToken);
        EXPECT_EQ(Global::loadString("userid", ""), "10001");
    }
    EXPECT_TRUE(logContains("Parsing to document faileure"));
}

// Only a refusal of the refresh token itself signs out (and the login screen says why); every
// other failure keeps the stored sign-in, and the batch of events that waited goes again.
TEST_F(UploadsTest, OnlyARefusedRefreshTokenSignsOut) {
    struct Case {
        const char* name;
        int status;  // -1: the connection is cut
        const char* body;
        bool signsOut;
    };
    // Status and error code must both fit: 401 with invalid_token or 400 with invalid_grant. The
    // same invalid_grant under 403, or a 401 with another error or no body, keeps the sign-in.
    const std::vector<Case> cases = {
        {"invalid_token", 401, R"({"error":"invalid_token","error_description":"Invalid refresh token"})", true},
        {"invalid_grant", 400, R"({"error":"invalid_grant","error_description":"Invalid refresh token"})", true},
        {"invalid_grant as 403", 403, R"({"error":"invalid_grant"})", false},
        {"401 of a client", 401, R"({"error":"invalid_client","error_description":"Bad client credentials"})", false},
        {"401 without a body", 401, "", false},
        {"503", 503, R"({"error":"unavailable"})", false},
        {"cut", -1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signIn();
        queueEvents(1);
        // Sound is switched off and the records cleared, so that sound being on and music playing
        // afterwards can only come from the sign-out.
        AudioGlobal::getInstance()->setBackgroundMusicEnabled(false);
        AudioGlobal::getInstance()->setEffectEnabled(false);
        Global::saveString("2.0", "version");
        recorder->clear();
        runEmptyScene();
        Global::loginSceneMaker = [] {
            engine::Scene* scene = engine::Scene::create();
            scene->setName("login");
            return scene;
        };
        devserver::ReplyScript reply;
        reply.status = c.status > 0 ? c.status : 0;
        reply.body = c.body;
        if (c.status < 0) reply.drop = devserver::Drop::MidReply;
        dev().script("POST", kToken, reply);
        // The scripted token reply must be in place first, since the 500 to the batch leads
        // straight to the refresh.
        dev().failNext(kData, 500);
        tick();  // the batch meets a 500, which asks for a refresh
        settle();
        // One more frame, so that a login scene set by the sign-out becomes the running one.
        step(1);

        ASSERT_NE(runningScene(), nullptr);
        EXPECT_EQ(signedOut(), c.signsOut);
        EXPECT_EQ(runningScene()->getName() == "login", c.signsOut);
        // Counts the starts of music, so a refresh that fails for another reason must not touch
        // the running sound either.
        EXPECT_EQ(recorder->recordsOf(AudioCall::PlayMusic).size(), c.signsOut ? 1u : 0u);
        if (c.signsOut) {
            EXPECT_TRUE(AudioGlobal::getInstance()->isBackgroundMusicEnabled());
            EXPECT_TRUE(AudioGlobal::getInstance()->isEffectEnabled());
            ASSERT_EQ(recorder->recordsOf(AudioCall::StopMusic).size(), 1u);
            auto music = recorder->recordsOf(AudioCall::PlayMusic);
            EXPECT_EQ(music[0].path, "UILayer/music/system_stage_bgm.mp3");
            EXPECT_TRUE(music[0].loop);
            auto* notice = dynamic_cast<engine::Label*>(testsupport::findByName(runningScene(), kSignOutNoticeName));
            ASSERT_NE(notice, nullptr);
            EXPECT_EQ(notice->getString(), TokenRefresh::kSignInExpiredText);
        } else {
            EXPECT_EQ(global()->uploadingRecordCount, 0) << "the batch goes again with a later tick";
        }
        // Signing out clears the tokens only; the user id and the version remain in the store.
        EXPECT_EQ(Global::loadString("userid", ""), "10001") << "the other entries stay";
        EXPECT_EQ(Global::loadString("version", ""), "2.0");
    }
}

TEST_F(UploadsTest, WithoutALoginScreenASignOutKeepsTheRunningScene) {
    signIn();
    engine::Scene* scene = runEmptyScene();
    // A token the server never issued, so the refresh is refused for the token itself and the app
    // signs out.
    Global::saveString("revoked-refresh-token", "refresh_token");
    global()->refreshTokenRequest();
    settle();
    step(1);
    EXPECT_TRUE(signedOut());
    // No login scene maker is set here. The tokens are cleared all the same, and the scene stays
    // instead of being replaced by nothing.
    EXPECT_EQ(runningScene(), scene);
    EXPECT_TRUE(logContains("signed out, but there is no login screen to show"));
}

TEST_F(UploadsTest, NoLogLineOfUploadsAndRefreshesHoldsAToken) {
    signIn();
    queueEvents(3);
    dev().expireAccessTokens();  // the service echoes the expired token in its 401 bodies
    // Expired tokens, a statistic, a good refresh and a refused one together take the paths that
    // log requests and replies, so their lines are all there to be searched.
    global()->saveDataForServer(0);
    advance(5.0);
    settle();
    tick();
    global()->uploadDataLog("[{\"op\":\"x\",\"time\":1}]", true);
    global()->refreshTokenRequest();
    settle();
    dev().failNext(kToken, 401);
    global()->refreshTokenRequest();
    settle();
    ASSERT_GE(received(kToken), 3u);
    ASSERT_TRUE(logContains("Access token expired: <hidden>")) << "the echo is in the log, hidden";

    std::vector<std::string> secrets = {tokens.accessToken, tokens.refreshToken};
    // Tokens issued during the test are gathered from the requests themselves, since the fixture
    // only knows the pair from the sign-in.
    for (const auto& request : dev().requestsTo(kData))
        secrets.push_back(request.header("Authorization").substr(std::string("Bearer ").size()));
    for (const auto& request : dev().requestsTo(kToken)) {
        std::string body = request.body;
        std::size_t at = body.find("refresh_token=");
        // 14 is the length of "refresh_token=", and the value ends at the next &. The search
        // cannot stop at grant_type=refresh_token, because an & follows there and not an equals
        // sign.
        secrets.push_back(body.substr(at + 14, body.find('&', at) - at - 14));
    }
    for (const std::string& line : logLines())
        for (const std::string& secret : secrets) {
            // An empty string is found in any line, so one here would be reported as a token in
            // the log.
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(line.find(secret), std::string::npos) << "a token in the log: " << line;
        }
}

TEST_F(UploadsTest, TheGameInitialisationPostGoesOverPlainHttpUpToTheFirstNul) {
    // The development server answers plain HTTP on its files port, and the listener name checked
    // below proves which port was used.
    serviceHosts().gameInit = "127.0.0.1:" + std::to_string(dev().filesPort());
    signIn();
    const char* path = "/tarvo-rest/game/initByChoice/0/0";
    // The length is given because the constructor would otherwise stop at the NUL. It counts 12
    // bytes of JSON, the NUL, 7 bytes of text and the literal's own terminator, 21 in all; only
    // the first 12 may be sent.
    std::string text("{\"choice\":1}\0ignored", 21);
    global()->initJsonDataForSever(0, 0, text);
    settle();
    auto posts = dev().requestsTo(path);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].listener, "files") << "plain HTTP";
    EXPECT_EQ(posts[0].method, "POST");
    EXPECT_EQ(posts[0].body, "{\"choice\":1}");
    EXPECT_EQ(appHeaderNames(posts[0]), (Names{"Code", "Content-Type", "Authorization", "appVersion"}));
    EXPECT_EQ(received(kToken), 0u);

    // A refusal here takes the same road as one to a batch or a record upload: one refresh, and
    // the user stays signed in.
    dev().failNext(path, 401);
    global()->initJsonDataForSever(0, 0, text);
    settle();
    EXPECT_EQ(received(kToken), 1u) << "a 401 renews the tokens";
    EXPECT_FALSE(signedOut());
}

}  // namespace

#endif
