#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <thread>

#include "engine/HttpClient.h"
#include "engine/MainThreadQueue.h"
#include "support/DevServerFixture.h"
#include "support/HttpTestHelpers.h"

using engine::HttpClient;
using testsupport::exchangeHttp;
using testsupport::HttpReply;
using Type = engine::HttpRequest::Type;

namespace {

class DevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::MainThreadQueue::instance().setMainThread(std::this_thread::get_id());
        ASSERT_TRUE(server.ok());
    }

    void TearDown() override {
        HttpClient::destroyInstance();
        engine::MainThreadQueue::instance().clear();
    }

    HttpReply token(const std::string& form) {
        return exchangeHttp(Type::POST, server.apiUrl("/oauth/token"), {"Code: c0de", "appVersion: 1.0.0"}, form);
    }

    static rapidjson::Document parse(const std::string& text) {
        rapidjson::Document document;
        document.Parse(text.c_str());
        return document;
    }

    static std::string member(const rapidjson::Document& document, const char* name) {
        if (!document.IsObject() || !document.HasMember(name) || !document[name].IsString()) return "<none>";
        return document[name].GetString();
    }

    testsupport::DevServerFixture server;
};

}  // namespace

TEST_F(DevServerTest, TokenGrantsAnswerAsTheAccountServiceDoes) {
    devserver::Account noVersion = devserver::demoAccount();
    noVersion.userId = "20002";
    noVersion.username = "noversion";
    noVersion.mobile = "13900000000";
    noVersion.version.reset();
    server->addAccount(noVersion);
    const std::string refresh = server->issueTokens("10001").refreshToken;

    struct Case {
        const char* name;
        std::string form;
        long code;
        const char* error;  // "" for a token reply
        const char* sub;
    };
    const std::vector<Case> cases = {
        {"account and password",
         "grant_type=password&username=demo&password=demo1234&client_id=pm-tarvo-child-app", 200, "", "10001"},
        {"mobile and sms code",
         "grant_type=password&mobile=13800000000&activeCode=123456&client_id=pm-tarvo-child-app&isAutoLogin=1"
         "&subactiveCode=abc",
         200, "", "10001"},
        {"percent-encoded fields", "grant_type=password&username=demo&password=demo%31234&client_id=pm-tarvo-app",
         200, "", "10001"},
        {"refresh token", "grant_type=refresh_token&refresh_token=" + refresh + "&client_id=pm-tarvo-child-app", 200,
         "", "10001"},
        {"account without version",
         "grant_type=password&username=noversion&password=demo1234&client_id=pm-tarvo-child-app", 200, "", "20002"},
        {"wrong password", "grant_type=password&username=demo&password=nope&client_id=pm-tarvo-child-app", 400,
         "invalid_grant", ""},
        {"wrong sms code", "grant_type=password&mobile=13800000000&activeCode=000000&client_id=pm-tarvo-child-app",
         400, "invalid_grant", ""},
        {"unknown refresh token", "grant_type=refresh_token&refresh_token=&client_id=pm-tarvo-child-app", 401,
         "invalid_token", ""},
        {"unknown client", "grant_type=password&username=demo&password=demo1234&client_id=other", 401,
         "invalid_client", ""},
        {"unknown grant", "grant_type=magic&client_id=pm-tarvo-child-app", 400, "unsupported_grant_type", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReply reply = token(c.form);
        ASSERT_TRUE(reply.succeeded) << reply.error;
        EXPECT_EQ(reply.code, c.code) << reply.body;
        rapidjson::Document document = parse(reply.body);
        ASSERT_TRUE(document.IsObject()) << reply.body;
        if (*c.error) {
            EXPECT_EQ(member(document, "error"), c.error);
            EXPECT_FALSE(document.HasMember("access_token"));
            continue;
        }
        EXPECT_EQ(member(document, "sub"), c.sub);
        EXPECT_EQ(member(document, "token_type"), "bearer");
        EXPECT_NE(member(document, "access_token"), "<none>");
        EXPECT_NE(member(document, "refresh_token"), "<none>");
        EXPECT_NE(member(document, "ucode"), "<none>");
        EXPECT_NE(member(document, "nickname"), "<none>");
        ASSERT_TRUE(document.HasMember("version"));
        EXPECT_EQ(document["version"].IsNull(), std::string(c.sub) == "20002");
        EXPECT_TRUE(document["expires_in"].IsInt());

        HttpReply use = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"),
                                     {"Authorization: Bearer " + member(document, "access_token")});
        EXPECT_EQ(use.code, 200) << "the new access token must be accepted";
    }
}

TEST_F(DevServerTest, RefreshAfterExpiryGivesAWorkingTokenAndKeepsTheRefreshToken) {
    devserver::Tokens tokens = server->issueTokens("10001");
    const std::string oldAuth = "Authorization: Bearer " + tokens.accessToken;
    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record"), {oldAuth}).code, 200);
    server->expireAccessTokens();
    HttpReply expired = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record"), {oldAuth});
    EXPECT_EQ(expired.code, 401);
    EXPECT_NE(expired.body.find("invalid_token"), std::string::npos);

    const std::string form =
        "grant_type=refresh_token&refresh_token=" + tokens.refreshToken + "&client_id=pm-tarvo-child-app";
    for (int refresh = 0; refresh < 2; ++refresh) {  // two refreshes in flight both succeed
        rapidjson::Document document = parse(token(form).body);
        EXPECT_EQ(member(document, "refresh_token"), tokens.refreshToken);
        HttpReply again = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record"),
                                       {"Authorization: Bearer " + member(document, "access_token")});
        EXPECT_EQ(again.code, 200);
    }
}

TEST_F(DevServerTest, RecordRoundTripKeepsTheTextAcrossARestart) {
    const std::string record = "{\"dataAcquisition\":{\"allStarCout\":\"15\",\"deviceId\":\"dev-1\"},\"name\":\"小明\"}";
    const std::string auth = "Authorization: Bearer " + server->issueTokens("10001").accessToken;
    const std::vector<std::string> recordSet = {"Code: c0de", "Content-Type: application/json", auth,
                                                "appVersion: 1.0.0"};

    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record"), {auth}).body, "")
        << "a user without a saved record gets an empty body";
    HttpReply put = exchangeHttp(Type::PUT, server.apiUrl("/api/v1.0/record"), recordSet, testsupport::gzipText(record));
    EXPECT_EQ(put.code, 200) << put.body;
    EXPECT_EQ(server->record("10001").value_or(""), record);
    HttpReply get = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record"), {auth, "Accept-Encoding: gzip"});
    EXPECT_EQ(get.code, 200);
    EXPECT_EQ(get.body, record);

    devserver::Options options;
    options.dataDir = server.directory() + "/data";
    options.quiet = true;
    devserver::DevServer restarted(options);
    ASSERT_TRUE(restarted.start());
    EXPECT_EQ(restarted.record("10001").value_or(""), record);
    restarted.stop();
}

TEST_F(DevServerTest, RecordUploadsThatAreNotAJsonObjectAreRefused) {
    const std::string auth = "Authorization: Bearer " + server->issueTokens("10001").accessToken;
    struct Case {
        const char* name;
        std::string body;
        long code;
    };
    const std::vector<Case> cases = {
        {"plain json is taken too", "{\"a\":\"1\"}", 200},
        {"gzip of a json array", testsupport::gzipText("[1,2]"), 400},
        {"cut gzip", testsupport::gzipText("{\"a\":\"1\"}").substr(0, 12), 400},
        {"text", "hello", 400},
        {"empty", "", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReply reply = exchangeHttp(Type::PUT, server.apiUrl("/api/v1.0/record"), {auth}, c.body);
        EXPECT_EQ(reply.code, c.code) << reply.body;
    }
    EXPECT_EQ(server->record("10001").value_or(""), "{\"a\":\"1\"}");
    EXPECT_EQ(exchangeHttp(Type::PUT, server.apiUrl("/api/v1.0/record"), {}, "{}").code, 401);
}

TEST_F(DevServerTest, LogServiceStoresSignedInAndAnonymousRecords) {
    const std::string auth = "Authorization: Bearer " + server->issueTokens("10001").accessToken;
    struct Case {
        const char* name;
        std::string path;
        std::vector<std::string> headers;
        std::string body;
        long code;
    };
    const std::vector<Case> cases = {
        {"batch of events", "/api/v1.0/data", {"Content-Type: application/json; charset=utf-8", auth},
         "[{\"target\":\"105\",\"time\":1,\"op\":\"enter-game\"},{\"op\":\"sign-in\",\"time\":2}]", 200},
        {"signed-in statistic with the odd spacing", "/api/v1.0/data", {"user-agent: Darwin", auth},
         "[{\"devm\":\"pc\", \"op\":\"useAndStart\" ,\"module\":\"pm-tarvo-child-app\"}]", 200},
        {"anonymous statistic", "/api/v1.0/any/data", {"Code: abc", "user-agent: Darwin"},
         "[{\"op\":\"activeNoMember\"}]", 200},
        {"signed-in route without token", "/api/v1.0/data", {}, "[{\"op\":\"x\"}]", 401},
        {"not an array", "/api/v1.0/data", {auth}, "{\"op\":\"x\"}", 400},
        {"not json", "/api/v1.0/any/data", {}, "[{\"op\":", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exchangeHttp(Type::POST, server.apiUrl(c.path), c.headers, c.body).code, c.code);
    }
    auto events = server->events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].json, "{\"target\":\"105\",\"time\":1,\"op\":\"enter-game\"}");
    EXPECT_EQ(events[0].userId, "10001");
    EXPECT_EQ(events[2].json, "{\"devm\":\"pc\",\"op\":\"useAndStart\",\"module\":\"pm-tarvo-child-app\"}");
    EXPECT_TRUE(events[3].anonymous);
    EXPECT_EQ(events[3].userId, "");
}

TEST_F(DevServerTest, GiftsAreHandedOutOnce) {
    server->addGift("10001", "1");
    server->addGift("10001", "4");
    const std::string auth = "Authorization: Bearer " + server->issueTokens("10001").accessToken;
    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {auth}).body,
              "{\"Gift\":[{\"giftId\":\"1\"},{\"giftId\":\"4\"}]}");
    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {auth}).body, "{\"Gift\":[]}");
}

TEST_F(DevServerTest, ScriptsApplyToTheirCountOfMatchingRequests) {
    devserver::ReplyScript captcha;
    captcha.headers = {{"subActiveCode", "ab 12"}};
    server->script("GET", "/api/v1.0/gift", captcha, 1);
    server->failNext("/api/v1.0/record", 503, 2);
    devserver::ReplyScript putOnly;
    putOnly.status = 418;
    server->script("PUT", "/api/v1.0/record", putOnly);

    const std::string auth = "Authorization: Bearer " + server->issueTokens("10001").accessToken;
    HttpReply withHeader = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {auth});
    EXPECT_EQ(withHeader.code, 200);
    EXPECT_NE(withHeader.head.find("subActiveCode: ab 12"), std::string::npos) << withHeader.head;
    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {auth}).head.find("subActiveCode"),
              std::string::npos);

    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record?x=1"), {auth}).code, 503);
    EXPECT_EQ(exchangeHttp(Type::PUT, server.apiUrl("/api/v1.0/record"), {auth}, "{}").code, 503);
    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/record"), {auth}).code, 200);
    EXPECT_EQ(exchangeHttp(Type::PUT, server.apiUrl("/api/v1.0/record"), {auth}, "{}").code, 418);
    EXPECT_EQ(exchangeHttp(Type::PUT, server.apiUrl("/api/v1.0/record"), {auth}, "{}").code, 200);

    auto received = server->requestsTo("/api/v1.0/record");
    ASSERT_EQ(received.size(), 5u);
    EXPECT_EQ(received[0].target, "/api/v1.0/record?x=1");
    EXPECT_EQ(received[0].query, "x=1");
}

TEST_F(DevServerTest, ControlRoutesScriptAndReportOverHttp) {
    HttpReply scripted = exchangeHttp(
        Type::POST, server.apiUrl("/_control/script"), {},
        "{\"path\":\"/api/v1.0/apps/1/latest\",\"status\":200,\"body\":\"{\\\"version\\\":\\\"9.9.9\\\"}\"}");
    EXPECT_EQ(scripted.code, 200);
    HttpReply version = exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/apps/1/latest"), {"Code: c0de"});
    EXPECT_EQ(version.body, "{\"version\":\"9.9.9\"}");
    EXPECT_EQ(exchangeHttp(Type::POST, server.apiUrl("/_control/script"), {}, "not json").code, 400);

    HttpReply listed = exchangeHttp(Type::GET, server.apiUrl("/_control/requests"));
    rapidjson::Document document = parse(listed.body);
    ASSERT_TRUE(document.IsArray());
    ASSERT_EQ(document.Size(), 1u) << "control requests are not recorded";
    EXPECT_STREQ(document[0]["target"].GetString(), "/api/v1.0/apps/1/latest");
    EXPECT_STREQ(document[0]["headers"][1].GetString(), "Code: c0de");
}

namespace {

class DevServerOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::MainThreadQueue::instance().setMainThread(std::this_thread::get_id()); }
    void TearDown() override {
        HttpClient::destroyInstance();
        engine::MainThreadQueue::instance().clear();
    }
    static devserver::Options options(bool rotate, bool strict) {
        devserver::Options o;
        o.rotateRefreshTokens = rotate;
        o.strictLogRecords = strict;
        return o;
    }
};

}  // namespace

TEST_F(DevServerOptionsTest, RotatingRefreshTokensAreSpentByTheirFirstUse) {
    testsupport::DevServerFixture server(options(true, false));
    ASSERT_TRUE(server.ok());
    const std::string refresh = server->issueTokens("10001").refreshToken;
    auto grant = [&](const std::string& token) {
        return exchangeHttp(Type::POST, server.apiUrl("/oauth/token"), {},
                            "grant_type=refresh_token&refresh_token=" + token + "&client_id=pm-tarvo-child-app");
    };
    HttpReply first = grant(refresh);
    ASSERT_EQ(first.code, 200);
    rapidjson::Document reply;
    reply.Parse(first.body.c_str());
    std::string next = reply["refresh_token"].GetString();
    EXPECT_NE(next, refresh);
    EXPECT_EQ(grant(refresh).code, 401) << "the old token is spent";
    EXPECT_EQ(grant(next).code, 200);
    EXPECT_EQ(server->refreshGrants(), 3);
}

TEST_F(DevServerOptionsTest, AnAddedRefreshTokenIsFoundAfterFormDecoding) {
    testsupport::DevServerFixture server;
    ASSERT_TRUE(server.ok());
    server->addRefreshToken("a+b&c=d", "10001");
    EXPECT_EQ(exchangeHttp(Type::POST, server.apiUrl("/oauth/token"), {},
                           "grant_type=refresh_token&refresh_token=a%2Bb%26c%3Dd&client_id=pm-tarvo-child-app")
                  .code,
              200);
    EXPECT_EQ(exchangeHttp(Type::POST, server.apiUrl("/oauth/token"), {},
                           "grant_type=refresh_token&refresh_token=a+b&c=d&client_id=pm-tarvo-child-app")
                  .code,
              401)
        << "sent as it stands, the token falls apart";
}

TEST_F(DevServerOptionsTest, StrictLogRecordsNeedAnOpAndATime) {
    testsupport::DevServerFixture server(options(false, true));
    ASSERT_TRUE(server.ok());
    struct Case {
        const char* body;
        long code;
    };
    const Case cases[] = {
        {R"([{"op":"sign-in","time":1630893600000}])", 200},
        {R"([{"op":"sign-in","time":1},{"op":"x"}])", 400},
        {R"([{"time":1}])", 400},
        {R"([{"op":1,"time":1}])", 400},
        {R"([{"op":"x","time":"1"}])", 400},
        {R"([[]])", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(exchangeHttp(Type::POST, server.apiUrl("/api/v1.0/any/data"), {}, c.body).code, c.code);
    }
    EXPECT_EQ(server->events().size(), 1u) << "a refused array stores none of its records";
}

TEST_F(DevServerTest, TheGiftsControlRouteQueuesGiftsForAUser) {
    HttpReply queued = exchangeHttp(Type::POST, server.apiUrl("/_control/gifts"), {},
                                    R"({"userId":"10001","gifts":["3","1"]})");
    EXPECT_EQ(queued.code, 200);
    EXPECT_EQ(exchangeHttp(Type::POST, server.apiUrl("/_control/gifts"), {}, R"({"gifts":["1"]})").code, 400);
    const std::string auth = "Authorization: Bearer " + server->issueTokens("10001").accessToken;
    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {auth}).body,
              "{\"Gift\":[{\"giftId\":\"3\"},{\"giftId\":\"1\"}]}");
}

TEST_F(DevServerOptionsTest, DemoGiftsWaitForTheDemoAccountsFirstGiftRequest) {
    devserver::Options withGifts;
    withGifts.demoGifts = {"1", "2"};
    testsupport::DevServerFixture server(withGifts);
    ASSERT_TRUE(server.ok());
    const std::string auth = "Authorization: Bearer " + server->issueTokens("10001").accessToken;
    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {auth}).body,
              "{\"Gift\":[{\"giftId\":\"1\"},{\"giftId\":\"2\"}]}");
    EXPECT_EQ(exchangeHttp(Type::GET, server.apiUrl("/api/v1.0/gift"), {auth}).body, "{\"Gift\":[]}");
}

TEST_F(DevServerOptionsTest, RefreshTokensOutliveARestartOfTheServer) {
    testsupport::DevServerFixture first;
    ASSERT_TRUE(first.ok());
    const std::string refresh = first->issueTokens("10001").refreshToken;
    first->stop();
    devserver::Options again;
    again.dataDir = first.directory() + "/data";
    again.quiet = true;
    devserver::DevServer second(again);
    ASSERT_TRUE(second.start());
    HttpClient::getInstance()->setExtraCaFile(second.caFile());
    HttpReply grant = exchangeHttp(Type::POST, second.apiBaseUrl() + "/oauth/token", {},
                                   "grant_type=refresh_token&refresh_token=" + refresh + "&client_id=pm-tarvo-child-app");
    second.stop();
    EXPECT_EQ(grant.code, 200) << grant.body;
}
