// The after-login screen in both modes against the dev back end, up to the home screen hand-over.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <string>

#include "UILayer/LoginInfoVerificationLayer.h"
#include "Utilities/HttpClientLayer.h"
#include "accounts/AccountScreenSupport.h"
#include "UserDocTestSupport.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"

namespace {

using namespace userdoctest;

// Opens the after-login screen with a prepared sign-in, a record file on the device and a record
// or scripted reply on the server, then checks which record wins and which screen follows. Mode 1
// keeps the device's record unless the server's holds more stars and the user confirms; mode 2
// takes the server's and starts one only when the server has none. A test stores the sign-in, sets
// up both sides, calls open() and then finish(), and reads the outcome from the scene counters,
// the loaded record, the saved file and the queued events.
constexpr const char* kRecord = "/api/v1.0/record";

// A record whose stars count n (one stage of September) and whose star total says n.
std::string recordWithStars(int n, const std::string& marker = "") {
    // For n = 12 and the marker "device", the nickname is "device" and both the star total and
    // September's single stage hold "12" as text. The marker later shows whose record a saved file
    // contains.
    return R"({"user":{"nickname":")" + marker + R"("},"dataAcquisition":{"allStarCout":")" + std::to_string(n) +
           R"("},"gameInfoDic":{"September":{"W1":{"GInf":[{"Star":")" + std::to_string(n) + R"("}]}}}})";
}

class LoginInfoVerificationTest : public ServiceTest {
protected:
    void setUpServices() override {
        ServiceTest::setUpServices();
        // Counts the hand-overs and keeps the scene it made, so a test can check both that the
        // home screen was opened once and that it is the one running.
        Global::homeSceneMaker = [this] {
            ++homes;
            home = engine::Scene::create();
            return home;
        };
        global()->setDeviceIdStr("device-42");
        runEmptyScene();
    }
    void tearDownServices() override {
        // The maker captures this fixture but is stored in a static, so it is cleared before the
        // fixture goes away.
        Global::homeSceneMaker = nullptr;
        ServiceTest::tearDownServices();
    }
    // A stored sign-in as the login screen leaves it: tokens, user id, maybe a record file.
    void storedSignIn() {
        tokens = dev().issueTokens("10001");
        Global::saveString(tokens.refreshToken, "refresh_token");
        Global::saveString("10001", "userid");
        global()->setAccessToken(tokens.accessToken);
    }
    void open(int mode) {
        // The first step lets the new scene start and ask for the record, settle pumps the reply,
        // and the last step gives the screen a frame to act on it. In mode 1 it may now be waiting
        // on the dialog.
        engine::Director::getInstance()->replaceScene(LoginInfoVerificationLayer::createLoginInfoVerificationScene(mode));
        step();
        settle();
        step();
    }
    void finish() {
        advance(0.3);
        step();
    }
    // The next record replies: dropped (status below 0) or with this status and body.
    void scriptRecord(int status, const std::string& body, int count = 1) {
        if (status < 0) {
            dev().dropNext(kRecord, count);
            return;
        }
        devserver::ReplyScript reply;
        reply.status = status;
        reply.body = body;
        dev().script("GET", kRecord, reply, count);
    }
    engine::Node* dialog() { return testsupport::findByName(runningScene(), "verificationFrame"); }
    // Looks in the scene that is running now, so once the home screen has taken over there is no
    // dialog to find and the answer is false.
    bool dialogShown() { return dialog() && dialog()->isVisible(); }
    // The fallback -1 keeps a missing total apart from a record with 0 stars.
    int localStars() { return userdoc::leadingInt(userdoc::member(&info(), "dataAcquisition"), "allStarCout", -1); }
    std::size_t signIns() {
        std::size_t n = 0;
        for (const auto& e : events().GetArray())
            if (userdoc::text(&e, "op") == "sign-in") ++n;
        return n;
    }

    int homes = 0;
    engine::Scene* home = nullptr;
};

// With 12 stars on the device and 15 on the server, the screen has to ask. The dialog shows the
// device's 12, and cancel leaves both the loaded record and the saved file as they were.
TEST_F(LoginInfoVerificationTest, ModeOneOffersTheServersRecordWhenItHoldsMoreStarsAndCancelKeepsTheDevices) {
    storedSignIn();
    testsupport::writeFile(infoFile("10001"), recordWithStars(12, "device"));
    dev().setRecord("10001", recordWithStars(15, "server"));
    open(1);
    ASSERT_TRUE(dialogShown());
    auto* label = static_cast<engine::Label*>(testsupport::findByName(dialog(), LoginInfoVerificationLayer::kStarLabelName));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "12");
    EXPECT_EQ(homes, 0) << "waits for a button";
    ASSERT_TRUE(tapWidget(LoginInfoVerificationLayer::kCancelName));
    finish();
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(runningScene(), home);
    EXPECT_EQ(localStars(), 12);
    EXPECT_NE(testsupport::readFile(infoFile("10001")).find("device"), std::string::npos);
    EXPECT_EQ(signIns(), 1u);
}

TEST_F(LoginInfoVerificationTest, ModeOneConfirmTakesTheServersRecord) {
    storedSignIn();
    testsupport::writeFile(infoFile("10001"), recordWithStars(12, "device"));
    dev().setRecord("10001", recordWithStars(15, "server"));
    open(1);
    ASSERT_TRUE(tapWidget(LoginInfoVerificationLayer::kSureName));
    finish();
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(localStars(), 15);
    EXPECT_NE(testsupport::readFile(infoFile("10001")).find("server"), std::string::npos);
    EXPECT_EQ(signIns(), 1u);
}

TEST_F(LoginInfoVerificationTest, ModeOneKeepsTheDevicesRecordWithoutADialogOtherwise) {
    struct Case {
        const char* name;
        std::string serverBody;  // set as the reply
        int status;              // 0: the route's answer; -1: connection dropped
    };
    const std::vector<Case> cases = {
        {"same stars", recordWithStars(15, "server"), 0},
        {"fewer stars", recordWithStars(3, "server"), 0},
        {"empty body", "", 200},
        {"not JSON", "<html>gateway</html>", 200},
        {"not a user record", R"({"msg":"用户信息不存在"})", 404},
        {"server error", R"({"error":"boom"})", 500},
        {"no network", "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        homes = 0;
        storedSignIn();
        testsupport::writeFile(infoFile("10001"), recordWithStars(15, "device"));
        std::remove(dataFile("10001").c_str());
        if (c.status == 0) {
            dev().setRecord("10001", c.serverBody);
        } else {
            scriptRecord(c.status, c.serverBody);
        }
        advance(0.6);
        open(1);
        if (c.status == 500) {
            advance(0.6);
            ASSERT_TRUE(tapWidget("httpSure"));
            step();
        }
        EXPECT_FALSE(dialogShown());
        finish();
        EXPECT_EQ(homes, 1);
        EXPECT_EQ(localStars(), 15);
        EXPECT_NE(testsupport::readFile(infoFile("10001")).find("device"), std::string::npos);
        EXPECT_EQ(signIns(), 1u);
    }
}

TEST_F(LoginInfoVerificationTest, ModeTwoMakesTheServersRecordTheUsersWithSeptemberAndTheDeviceId) {
    storedSignIn();
    global()->setCurMonthStr("March");
    dev().setRecord("10001", recordWithStars(4, "server"));
    open(2);
    finish();
    EXPECT_EQ(homes, 1);
    EXPECT_EQ(localStars(), 4);
    EXPECT_EQ(global()->getCurMonthStr(), "September");
    EXPECT_EQ(userdoc::text(userdoc::member(&info(), "dataAcquisition"), "deviceId"), "device-42");
    EXPECT_NE(testsupport::readFile(infoFile("10001")).find("server"), std::string::npos);
    EXPECT_EQ(signIns(), 1u);
    EXPECT_TRUE(logContains("after-login: opening the home screen"));
}

// Only a reply saying there is no record yet starts one: the device's of that user, or a fresh one.
TEST_F(LoginInfoVerificationTest, ModeTwoStartsARecordOnlyWhenTheServerHasNone) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        bool localFile;
    };
    const std::vector<Case> cases = {
        {"unknown user, a record on the device", 404, R"({"msg":"相关的用户信息不存在"})", true},
        {"unknown user", 404, R"({"msg":"相关的用户信息不存在"})", false},
        {"empty, a record on the device", 200, "", true},
        {"empty", 200, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        homes = 0;
        storedSignIn();
        std::remove(infoFile("10001").c_str());
        std::remove(dataFile("10001").c_str());
        if (c.localFile) testsupport::writeFile(infoFile("10001"), recordWithStars(9, "device"));
        scriptRecord(c.status, c.body);
        advance(0.6);
        open(2);
        finish();
        EXPECT_EQ(homes, 1);
        EXPECT_TRUE(info().IsObject() && info().HasMember("gameInfoDic")) << "a record is loaded for the user";
        if (c.localFile) { EXPECT_EQ(localStars(), 9); }
        EXPECT_EQ(global()->getCurMonthStr(), "September");
        EXPECT_EQ(signIns(), 1u);
    }
}

// A record request that fails is asked again; when it keeps failing the screen returns to the
// login screen with a message, and the server's record is never written over.
TEST_F(LoginInfoVerificationTest, ModeTwoAsksAgainThenReturnsToTheLoginScreen) {
    struct Case {
        const char* name;
        int status;  // -1: dropped
        std::string body;
        int failures;
    };
    const std::vector<Case> cases = {
        {"no reply", -1, "", 3},
        {"server error", 500, R"({"code":500,"msg":"内部错误"})", 3},
        {"server error, not JSON", 503, "<html>busy</html>", 3},
        {"not a record", 200, "<html>x</html>", 3},
        {"a list", 200, "[1,2]", 3},
        {"fails once", -1, "", 1},
    };
    const std::string serverRecord = recordWithStars(7, "server");
    int logins = 0;
    Global::loginSceneMaker = [&logins] {
        ++logins;
        return engine::Scene::create();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        homes = 0;
        logins = 0;
        storedSignIn();
        std::remove(infoFile("10001").c_str());
        std::remove(dataFile("10001").c_str());
        dev().setRecord("10001", serverRecord);
        scriptRecord(c.status, c.body, c.failures);
        dev().clearRequests();
        advance(0.6);
        open(2);
        // Up to the hand-over, closing the request layer's frames as a user would.
        for (int i = 0; i < 200 && homes == 0 && logins == 0; ++i) {
            settle();
            step();
            for (const char* name : {HttpClientLayer::kSureName, HttpClientLayer::kCancelName})
                if (engine::Node* button = accounttest::shownNamed(runningScene(), name))
                    tap(testsupport::worldPointOf(button));
            advance(0.1);
        }
        step();
        const bool gaveUp = c.failures >= LoginInfoVerificationLayer::kRecordAttempts;
        if (gaveUp) { EXPECT_EQ(accounttest::lastToast(runningScene()), LoginInfoVerificationLayer::kRecordFailedText); }
        finish();
        EXPECT_EQ(dev().requestsTo(kRecord).size(), static_cast<std::size_t>(gaveUp ? c.failures : c.failures + 1));
        EXPECT_EQ(logins, gaveUp ? 1 : 0);
        EXPECT_EQ(homes, gaveUp ? 0 : 1);
        if (gaveUp) {
            EXPECT_EQ(Global::loadString("refresh_token", "x"), "");
            EXPECT_EQ(signIns(), 0u);
            // Long after, nothing was uploaded over the server's copy.
            advance(130.0);
            settle();
            step();
        } else {
            EXPECT_EQ(localStars(), 7);
        }
        EXPECT_EQ(dev().record("10001").value_or(""), serverRecord);
    }
    Global::loginSceneMaker = nullptr;
}

TEST_F(LoginInfoVerificationTest, WithoutAHomeScreenTheScreenStaysAndSaysSo) {
    Global::homeSceneMaker = nullptr;
    storedSignIn();
    dev().setRecord("10001", recordWithStars(1));
    open(2);
    engine::Scene* scene = runningScene();
    finish();
    EXPECT_EQ(runningScene(), scene);
    EXPECT_TRUE(logContains("after-login: there is no home screen to open"));
}

TEST(UserRecordCheck, OnlyObjectsShapedLikeAUserRecordCount) {
    EXPECT_TRUE(LoginInfoVerificationLayer::isUserRecord(R"({"user":{}})"));
    EXPECT_TRUE(LoginInfoVerificationLayer::isUserRecord(recordWithStars(2)));
    EXPECT_FALSE(LoginInfoVerificationLayer::isUserRecord(R"({"msg":"用户信息不存在"})"));
    EXPECT_FALSE(LoginInfoVerificationLayer::isUserRecord(R"({"user":{},"msg":"用户信息不存在"})"));
    EXPECT_FALSE(LoginInfoVerificationLayer::isUserRecord(R"({"user":"x"})"));
    EXPECT_FALSE(LoginInfoVerificationLayer::isUserRecord("[]"));
    EXPECT_FALSE(LoginInfoVerificationLayer::isUserRecord(""));
}

}  // namespace

#endif
