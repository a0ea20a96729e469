// The request table on the wire: what the dev back end read back for every row.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <string>
#include <vector>

#include "UserDocTestSupport.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/RestApi.h"
#include "engine/HttpRequest.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace {

using namespace userdoctest;
using Names = std::vector<std::string>;
using restapi::Row;

// The header names the app chose, in order (the HTTP client's own lines left out).
Names appHeaderNames(const devserver::ReceivedRequest& request) {
    static const Names kClientOwn = {"Host", "Accept", "Content-Length", "Cookie", "Expect"};
    Names names;
    for (const std::string& name : request.headerNames())
        if (std::find(kClientOwn.begin(), kClientOwn.end(), name) == kClientOwn.end()) names.push_back(name);
    return names;
}

class RestApiTest : public ServiceTest {
protected:
    void setUpServices() override {
        ServiceTest::setUpServices();
        global()->setHashCodeString("client-code-1");
    }
    // Sends the request and gives back what arrived.
    devserver::ReceivedRequest roundTrip(engine::HttpRequest* request) {
        dev().clearRequests();
        request->setResponseCallback([](engine::HttpClient*, engine::HttpResponse*) {});
        restapi::send(request);
        request->release();
        settle();
        auto all = dev().requests();
        return all.empty() ? devserver::ReceivedRequest{} : all.back();
    }
};

TEST_F(RestApiTest, EveryRowGoesOutWithItsMethodPathAndHeaderSetInOrder) {
    const Names layer = {"Authorization", "Code", "Accept-Encoding", "appVersion"};
    const Names layerJson = {"Authorization", "Code", "Content-Type", "Accept-Encoding", "appVersion"};
    const Names login = {"Code", "user-agent"};
    const Names loginTyped = {"Code", "user-agent", "Content-Type"};
    const Names signedIn = {"Code", "Content-Type", "Authorization", "appVersion"};
    struct Case {
        Row row;
        std::vector<std::string> args;
        const char* method;
        const char* target;
        Names headers;
        const char* contentType;  // "" for none
        const char* code;
    };
    const std::vector<Case> cases = {
        {Row::R1, {}, "GET", "/api/v1.0/apps/1/latest", layer, "", "client-code-1"},
        {Row::R2, {}, "POST", "/oauth/token", layer, "", "client-code-1"},
        {Row::R3, {}, "POST", "/api/v1.0/register/sendSMSCode", loginTyped, "application/json; charset=utf-8", "A"},
        {Row::R4, {}, "GET", "/api/v1.0/captcha/get", login, "", "A"},
        {Row::R5, {}, "POST", "/api/v1.0/captcha/validate", loginTyped,
         "application/x-www-form-urlencoded; charset=utf-8", "A"},
        {Row::R6, {}, "POST", "/oauth/token", loginTyped, "application/x-www-form-urlencoded; charset=utf-8", "A"},
        {Row::R7, {}, "GET", "/api/v1.0/record", layer, "", "client-code-1"},
        {Row::R8, {}, "GET", "/api/v1.0/captcha", layer, "", "client-code-1"},
        {Row::R9, {"138 0000&1"}, "GET", "/api/v1.0/register/check?mobile=138%200000%261", layer, "", "client-code-1"},
        {Row::R10, {}, "POST", "/api/v1.0/register", layerJson, "application/json; charset=utf-8", "client-code-1"},
        {Row::R11, {}, "GET", "/api/v1.0/register/password", layer, "", "client-code-1"},
        {Row::R12, {}, "POST", "/api/v1.0/register/active", layerJson, "application/json; charset=utf-8", "client-code-1"},
        {Row::R13, {"13800000000", "a=b"}, "GET", "/api/v1.0/user/password?mobile=13800000000&captcha=a%3Db", layer, "",
         "client-code-1"},
        {Row::R14, {}, "POST", "/api/v1.0/user/password", layerJson, "application/json; charset=utf-8", "client-code-1"},
        {Row::R15, {}, "PUT", "/api/v1.0/user/name", layerJson, "application/json; charset=utf-8", "client-code-1"},
        {Row::R16, {}, "PUT", "/api/v1.0/user/password", layerJson, "application/json; charset=utf-8", "client-code-1"},
        {Row::R17, {}, "GET", "/api/v1.0/gift", layer, "", "client-code-1"},
        {Row::R18, {"201709"}, "GET", "/api/v1.0/package/201709", layer, "", "client-code-1"},
        {Row::R19, {}, "POST", "/oauth/token", {"Code", "appVersion"}, "", "client-code-1"},
        {Row::R20, {}, "POST", "/oauth/token", {"Code", "Authorization", "appVersion"}, "", "client-code-1"},
        {Row::R21, {}, "PUT", "/api/v1.0/record", signedIn, "application/json", "client-code-1"},
        {Row::R22, {}, "POST", "/api/v1.0/data", signedIn, "application/json; charset=utf-8", "client-code-1"},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(restapi::name(c.row));
        engine::HttpRequest* request = nullptr;
        if (c.args.size() == 2)
            request = restapi::makeRequest(c.row, "x", {c.args[0], c.args[1]});
        else if (c.args.size() == 1)
            request = restapi::makeRequest(c.row, "x", {c.args[0]});
        else
            request = restapi::makeRequest(c.row, "x");
        devserver::ReceivedRequest got = roundTrip(request);
        EXPECT_EQ(got.method, c.method);
        EXPECT_EQ(got.target, c.target);
        EXPECT_EQ(appHeaderNames(got), c.headers);
        EXPECT_EQ(got.header("Content-Type"), c.contentType);
        EXPECT_EQ(got.header("Code"), c.code);
        const std::pair<const char*, std::string> values[] = {{"Authorization", "Bearer " + tokens.accessToken},
                                                              {"appVersion", "2.3.4"},
                                                              {"user-agent", "Android"},
                                                              {"Accept-Encoding", "gzip"}};
        for (const auto& [header, value] : values)
            EXPECT_TRUE(!got.hasHeader(header) || got.header(header) == value) << header;
    }
}

TEST_F(RestApiTest, WithoutATokenNoSetCarriesAuthorization) {
    global()->setAccessToken("");
    for (restapi::HeaderSet set : {restapi::HeaderSet::Layer, restapi::HeaderSet::GlobalRefresh,
                                   restapi::HeaderSet::Record, restapi::HeaderSet::Batch, restapi::HeaderSet::Log}) {
        for (const std::string& line : restapi::headers(set, true, restapi::kPost))
            EXPECT_EQ(line.rfind("Authorization", 0), std::string::npos) << line;
    }
}

TEST_F(RestApiTest, AGetNeverCarriesAContentTypeWhateverTheSenderAsks) {
    for (const std::string& line : restapi::headers(restapi::HeaderSet::Layer, true, restapi::kGet))
        EXPECT_EQ(line.rfind("Content-Type", 0), std::string::npos) << line;
}

TEST_F(RestApiTest, TheLogRowHasASignedInAndAnAnonymousForm) {
    signIn();
    auto signedIn = roundTrip(restapi::makeLogRequest("[]", true, global()->getAccessToken()));
    EXPECT_EQ(signedIn.target, "/api/v1.0/data");
    EXPECT_EQ(appHeaderNames(signedIn), (Names{"Code", "Content-Type", "user-agent", "Authorization", "appVersion"}));
    EXPECT_EQ(signedIn.header("user-agent"), "Darwin");
    auto anonymous = roundTrip(restapi::makeLogRequest("[]", false, global()->getAccessToken()));
    EXPECT_EQ(anonymous.target, "/api/v1.0/any/data");
    EXPECT_EQ(appHeaderNames(anonymous), (Names{"Code", "Content-Type", "user-agent"}));
    EXPECT_EQ(anonymous.header("Code"), "ANY");
}

TEST_F(RestApiTest, ValuesAreEncodedForTheBodyTheyGoInto) {
    const std::string awkward = "a&b+c=d\"e 小明";
    EXPECT_EQ(restapi::formEncode(awkward), "a%26b%2Bc%3Dd%22e%20%E5%B0%8F%E6%98%8E");
    EXPECT_EQ(restapi::passwordGrantBody("u&1", "p+=\""),
              "grant_type=password&username=u%261&password=p%2B%3D%22&client_id=pm-tarvo-child-app");
    Global::mySubActiveCodeImage = "img-1";
    EXPECT_EQ(restapi::captchaValidateBody("x y"), "&imageCode=x%20y&subActiveCode=img-1");
    Global::mySubActiveCodeMessage = "sms&1";
    EXPECT_EQ(restapi::smsGrantBody("138", "12 3"),
              "grant_type=password&mobile=138&activeCode=12%203&client_id=pm-tarvo-child-app&isAutoLogin=1"
              "&subactiveCode=sms%261");
    EXPECT_EQ(restapi::registerBody("138", "q\"1"), R"({"mobile":"138", "captcha":"q\"1", "clientId":"pm-tarvo-app"})");
    EXPECT_EQ(restapi::changePasswordBody("a\\b", "小明&"), R"({"oldPassword":"a\\b", "newPassword":"小明&"})");
    Global::saveString("旧\"名", "nickname");
    EXPECT_EQ(restapi::nicknameBody("新"), R"({"oldNickName":"旧\"名", "newNickName":"新"})");
    Global::mySubActiveCodeImage.clear();
    Global::mySubActiveCodeMessage.clear();
}

// A screen for the wire test of the password grant through the layer.
class Sender : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(Sender)
    void onResult(engine::Ref* object) { succeeded = static_cast<HttpClientLayerRet*>(object)->succeeded; }
    bool succeeded = false;
};

TEST_F(RestApiTest, APasswordWithFormCharactersArrivesUnchangedAndSignsIn) {
    devserver::Account account = devserver::demoAccount();
    account.userId = "20002";
    account.username = "kid&co";
    account.password = "p+a=s\"s 密码";
    dev().addAccount(account);
    engine::Scene* scene = runEmptyScene();
    Sender* screen = Sender::create();
    scene->addChild(screen);
    HttpClientLayer* layer = HttpClientLayer::create();
    screen->addChild(layer, 9999);
    layer->startRow(Row::R2, 1, screen, &Sender::onResult, restapi::passwordGrantBody(account.username, account.password));
    settle();
    EXPECT_TRUE(screen->succeeded) << "the service decoded the same account and password";
    auto sent = dev().requestsTo("/oauth/token");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].hasHeader("Content-Type")) << "R2 is a POST without a content type";
}

TEST_F(RestApiTest, TheCaptchaSessionCodeIsReadFromTheReplyHeader) {
    struct Case {
        const char* header;
        bool found;
        const char* code;
    };
    const std::vector<Case> cases = {
        {"HTTP/1.1 200 OK\r\nsubActiveCode: ab 12\r\nContent-Type: image/png\r\n", true, "ab12"},
        {"HTTP/1.1 200 OK\r\nsubActiveCode:xyz", true, "xyz"},
        {"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n", false, "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        std::string code = "kept";
        EXPECT_EQ(restapi::parseCaptchaSession(c.header, code), c.found);
        EXPECT_EQ(code, c.code);
    }
}

}  // namespace

#endif
