// The accounts road in kids-desktop against a dev back end of the test's own: the logo screen,
// the version check (optional and forced updates), a stored sign-in through the after-login sync
// to the hand-over to the home screen, an expired token refreshed once, a refused refresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRunFixture.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/UserDefault.h"
#include "support/DevServerFixture.h"
#include "support/TestFiles.h"

#ifdef KIDS_HAVE_DEVSERVER

namespace fs = std::filesystem;

namespace {

using kidsdesktoptest::KidsDesktopProgramTest;
using kidsdesktoptest::ProgramRun;

// Each test first prepares the back end through dev() and the files under writable, then calls
// play() once and checks three things afterwards: the run's output, the requests the back end
// recorded and the files left behind. Preparation done after play() would have no effect on the
// run.
class AccountsRoadTest : public KidsDesktopProgramTest {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can use dev() without
    // checking the server. The directory is made now because std::ofstream in keepRecordFile()
    // creates files but no directories.
    void SetUp() override {
        KidsDesktopProgramTest::SetUp();
        server = std::make_unique<testsupport::DevServerFixture>();
        ASSERT_TRUE(server->ok());
        fs::create_directories(writable);
    }
    // Teardown runs in the reverse order of SetUp(), and also after a failed SetUp(); reset() on
    // an empty pointer does nothing.
    void TearDown() override {
        server.reset();
        KidsDesktopProgramTest::TearDown();
    }
    devserver::DevServer& dev() { return server->server(); }

    // Key-value entries as the program will find them at its start.
    void storeBeforeStart(const std::vector<std::pair<const char*, std::string>>& entries) {
        // The path has to be set before the first getInstance() of UserDefault below. Destroying
        // the instance first makes the entries go through one created after the path change, and
        // destroying both singletons at the end leaves this process holding neither while the
        // program runs.
        engine::FileUtils::getInstance()->setWritablePath(writable);
        engine::UserDefault::destroyInstance();
        for (const auto& [key, value] : entries) engine::UserDefault::getInstance()->setStringForKey(key, value);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
    }

    ProgramRun play(const std::string& script) {
        // One API port plays all four service hosts, given as plain host:port, while the package
        // hosts take the files base URL with a slash added. The version passed as 2.0.0 is the one
        // the tests' online versions, 2.1.0 and 3.0.0, are newer than.
        std::string host = "127.0.0.1:" + std::to_string(dev().apiPort());
        return run({"--headless", "--writable-dir", writable, "--screenshots", (dir / "shots").string(),
                    "--account-host", host, "--content-host", host, "--log-host", host, "--game-init-host", host,
                    "--package-host", dev().filesBaseUrl() + "/", "--fallback-package-host",
                    dev().filesBaseUrl() + "/", "--ca-file", server->caFile(), "--app-version", "2.0.0", "--script",
                    script});
    }

    // The device's record of the stored user: with it the login screen signs in by itself.
    void keepRecordFile() {
        // The name carries the userid that the tests store, so both must change together. The
        // stream is a temporary, closed at the end of the statement, so the file is complete
        // before play() starts.
        std::ofstream(writable + "UserInfo10001.json")
            << R"({"user":{"nickname":"device"},"dataAcquisition":{"allStarCout":"0"}})";
    }

    // A failed ASSERT leaves only this helper; the calling test is marked failed but carries on
    // with its next line.
    void expectScreenshot(const std::string& name) {
        fs::path shot = dir / "shots" / (name + ".png");
        ASSERT_TRUE(fs::exists(shot)) << shot;
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(shot.string()));
        EXPECT_GT(image.getWidth(), 0);
    }

    std::unique_ptr<testsupport::DevServerFixture> server;
};

TEST_F(AccountsRoadTest, AStoredSignInGoesThroughTheOptionalUpdateAndTheSyncToTheHomeScreen) {
    // The second argument separates the two kinds of update: "0" here gives an offer with a button
    // for later, "1" in the forced test does not let the program go on.
    dev().setLatestApp("2.1.0", "0", "https://apps.example/kids");
    devserver::Tokens tokens = dev().issueTokens("10001");
    // The saved record holds more stars than the device's (fresh) one: the dialog offers it.
    dev().setRecord("10001", R"({"user":{"nickname":"server"},"dataAcquisition":{"allStarCout":"5"},)"
                             R"("gameInfoDic":{"September":{"W1":{"GInf":[{"Star":"5"}]}}}})");
    // Only the refresh token is stored, no access token, which is why the first record request
    // goes out without an Authorization header.
    storeBeforeStart({{"refresh_token", tokens.refreshToken}, {"userid", "10001"}});
    keepRecordFile();
    // The first batch of events meets an expired token once.
    dev().failNext("/api/v1.0/data", 401);

    // The update offer is put off before the star dialog is awaited, as the sync follows the
    // version check. The long wait before quit gives the events time to meet the 401, be refreshed
    // and be sent again.
    ProgramRun road = play(
        "wait 1\nscreenshot logo\nwaitnode versionUpdateLater 10\nscreenshot update-offer\n"
        "tapnode versionUpdateLater\nwaitnode verificationSure 10\nscreenshot star-dialog\ntapnode verificationSure\n"
        "wait 1\nscreenshot after-login\nwait 12\nquit");
    ASSERT_EQ(road.status, 0) << road.output;
    expectScreenshot("logo");
    expectScreenshot("update-offer");
    expectScreenshot("star-dialog");
    expectScreenshot("after-login");
    EXPECT_TRUE(road.has("version check: installed 2.0.0, online 2.1.0")) << road.output;
    EXPECT_TRUE(road.has("after-login: handing over to the home screen")) << road.output;

    // The record request without a token was refreshed with the stored one and resent.
    auto records = dev().requestsTo("/api/v1.0/record");
    // This is an ASSERT because the next lines index the first two requests; with fewer, they
    // would read past the end.
    ASSERT_GE(records.size(), 2u);
    EXPECT_FALSE(records[0].hasHeader("Authorization"));
    EXPECT_TRUE(records[1].hasHeader("Authorization"));
    EXPECT_EQ(dev().refreshGrants(), 2) << "the layer's refresh and Global's after the 401 on the events";
    // The user and the sign-in mark must be found in the same event, but that event may stand
    // anywhere in the list.
    bool signedInEvent = false;
    for (const auto& event : dev().events())
        signedInEvent |= event.userId == "10001" && event.json.find("\"op\":\"sign-in\"") != std::string::npos;
    EXPECT_TRUE(signedInEvent) << "the sign-in event reached the log service after the refresh";
    // The device's file began with "device" and a count of "0", so finding "server" and "5" shows
    // that it was overwritten. The search text has no spaces, so it depends on the record being
    // written compactly.
    std::string record = testsupport::readFile(writable + "UserInfo10001.json");
    EXPECT_NE(record.find("server"), std::string::npos) << "the saved record was taken in the dialog";
    EXPECT_NE(record.find("\"allStarCout\":\"5\""), std::string::npos);
    for (const std::string& secret : {tokens.refreshToken, tokens.accessToken})
        EXPECT_EQ(road.output.find(secret), std::string::npos) << "a token in the log";
}

TEST_F(AccountsRoadTest, AForcedUpdateOpensTheAppPageAndGoesNoFurther) {
    dev().setLatestApp("3.0.0", "1", "https://apps.example/kids");
    // The second tap comes after the first has opened the page, so the offer is also exercised
    // once the user would be back from it.
    ProgramRun road = play(
        "waitnode versionUpdateNow 10\ntapnode versionUpdateNow\nwait 1\ntapnode versionUpdateNow\nwait 1\n"
        "screenshot forced\nquit");
    ASSERT_EQ(road.status, 0) << road.output;
    expectScreenshot("forced");
    EXPECT_TRUE(road.has("openURL: https://apps.example/kids")) << road.output;
    // The shorter text "after-login" is searched here, so a line from any step of that sync fails
    // the test, not just the hand-over.
    EXPECT_FALSE(road.has("after-login")) << road.output;
    EXPECT_FALSE(road.has("there is no login screen")) << road.output;
    EXPECT_EQ(dev().requestsTo("/api/v1.0/any/data").size(), 1u) << "the first opening, recorded once";
}

TEST_F(AccountsRoadTest, ARefusedRefreshSignsOutTowardsTheLoginScreen) {
    // This token was never issued by dev(), so the back end answers its refresh with 401, while
    // the stored userid still makes the program try the sign-in.
    storeBeforeStart({{"refresh_token", "revoked-refresh-token"}, {"userid", "10001"}});
    keepRecordFile();
    ProgramRun road = play("waitnode mobileNumberMessage 15\nscreenshot signed-out\nquit");
    ASSERT_EQ(road.status, 0) << road.output;
    expectScreenshot("signed-out");
    EXPECT_TRUE(road.has("token refresh refused (status 401); signing out")) << road.output;
    EXPECT_TRUE(road.has("signed out: 登录已过期，请重新登录")) << "the login form says why";
    EXPECT_FALSE(road.has("signed out, but there is no login screen to show")) << road.output;
    EXPECT_FALSE(road.has("after-login: handing over")) << road.output;
    // The path is set again because storeBeforeStart() destroyed the FileUtils instance that held
    // it.
    engine::FileUtils::getInstance()->setWritablePath(writable);
    engine::UserDefault::destroyInstance();
    // The default "x" makes a lookup that falls back to the default fail the check.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("refresh_token", "x"), "");
    // Both singletons go again, so that the next test does not start with instances tied to this
    // test's directory.
    engine::UserDefault::destroyInstance();
    engine::FileUtils::destroyInstance();
}

}  // namespace

#endif
