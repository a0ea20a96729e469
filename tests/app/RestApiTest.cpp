// The request table on the wire: what the dev back end read back for every route.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <string>
#include <vector>

#include "UserDocTestSupport.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/RestApi.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Image.h"
#include "engine/Layer.h"
#include "engine/Scene.h"

namespace {

using namespace userdoctest;
using Names = std::vector<std::string>;
using restapi::Route;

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

TEST_F(RestApiTest, EveryRouteGoesOutWithItsMethodPathAndHeaderSetInOrder) {
    const Names layer = {"Authorization", "Code", "Accept-Encoding", "appVersion"};
    const Names layerJson = {"Authorization", "Code", "Content-Type", "Accept-Encoding", "appVersion"};
    const Names login = {"Code", "user-agent"};
    const Names loginTyped = {"Code", "user-agent", "Content-Type"};
    const Names signedIn = {"Code", "Content-Type", "Authorization", "appVersion"};
    struct Case {
        Route route;
        std::vector<std::string> args;
        const char* method;
        const char* target;
        Names headers;
        const char* contentType;  // "" for none
        const char* code;
    };
    const std::vector<Case> cases = {
        {Route::appVersion, {}, "GET", "/api/v1.0/apps/1/latest", layer, "", "client-code-1"},
        {Route::passwordSignIn, {}, "POST", "/oauth/token", layer, "", "client-code-1"},
        {Route::smsCode,
         {},
         "POST",
         "/api/v1.0/register/sendSMSCode",
         loginTyped,
         "application/json; charset=utf-8",
         "A"},
        {Route::imageCaptcha, {}, "GET", "/api/v1.0/captcha/get", login, "", "A"},
        {Route::captchaCheck,
         {},
         "POST",
         "/api/v1.0/captcha/validate",
         loginTyped,
         "application/x-www-form-urlencoded; charset=utf-8",
         "A"},
        {Route::smsSignIn,
         {},
         "POST",
         "/oauth/token",
         loginTyped,
         "application/x-www-form-urlencoded; charset=utf-8",
         "A"},
        {Route::userRecord, {}, "GET", "/api/v1.0/record", layer, "", "client-code-1"},
        {Route::captchaPicture, {}, "GET", "/api/v1.0/captcha", layer, "", "client-code-1"},
        {Route::mobileCheck,
         {"138 0000&1"},
         "GET",
         "/api/v1.0/register/check?mobile=138%200000%261",
         layer,
         "",
         "client-code-1"},
        {Route::registration,
         {},
         "POST",
         "/api/v1.0/register",
         layerJson,
         "application/json; charset=utf-8",
         "client-code-1"},
        {Route::passwordSmsAgain, {}, "GET", "/api/v1.0/register/password", layer, "", "client-code-1"},
        {Route::accountActivation,
         {},
         "POST",
         "/api/v1.0/register/active",
         layerJson,
         "application/json; charset=utf-8",
         "client-code-1"},
        {Route::passwordResetCode,
         {"13800000000", "a=b"},
         "GET",
         "/api/v1.0/user/password?mobile=13800000000&captcha=a%3Db",
         layer,
         "",
         "client-code-1"},
        {Route::passwordReset,
         {},
         "POST",
         "/api/v1.0/user/password",
         layerJson,
         "application/json; charset=utf-8",
         "client-code-1"},
        {Route::nicknameChange,
         {},
         "PUT",
         "/api/v1.0/user/name",
         layerJson,
         "application/json; charset=utf-8",
         "client-code-1"},
        {Route::passwordChange,
         {},
         "PUT",
         "/api/v1.0/user/password",
         layerJson,
         "application/json; charset=utf-8",
         "client-code-1"},
        {Route::giftRecord, {}, "GET", "/api/v1.0/gift", layer, "", "client-code-1"},
        {Route::packageInfo, {"201709"}, "GET", "/api/v1.0/package/201709", layer, "", "client-code-1"},
        {Route::layerTokenRefresh, {}, "POST", "/oauth/token", {"Code", "appVersion"}, "", "client-code-1"},
        {Route::tokenRefresh,
         {},
         "POST",
         "/oauth/token",
         {"Code", "Authorization", "appVersion"},
         "",
         "client-code-1"},
        {Route::recordUpload, {}, "PUT", "/api/v1.0/record", signedIn, "application/json", "client-code-1"},
        {Route::dataUpload,
         {},
         "POST",
         "/api/v1.0/data",
         signedIn,
         "application/json; charset=utf-8",
         "client-code-1"},
    };
    signIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(restapi::name(c.route));
        engine::HttpRequest* request = nullptr;
        if (c.args.size() == 2)
            request = restapi::makeRequest(c.route, "x", {c.args[0], c.args[1]});
        else if (c.args.size() == 1)
            request = restapi::makeRequest(c.route, "x", {c.args[0]});
        else
            request = restapi::makeRequest(c.route, "x");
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

TEST_F(RestApiTest, TheLogRouteHasASignedInAndAnAnonymousForm) {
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
    layer->startRoute(Route::passwordSignIn, 1, screen, &Sender::onResult,
                      restapi::passwordGrantBody(account.username, account.password));
    settle();
    EXPECT_TRUE(screen->succeeded) << "the service decoded the same account and password";
    auto sent = dev().requestsTo("/oauth/token");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].hasHeader("Content-Type")) << "passwordSignIn is a POST without a content type";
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

// --- The sign-in helpers of the dev back end, driven by the app's own routes ----------------------

struct Answer {
    long status = 0;
    std::string body;
    std::string head;
};

class AccountRoutesTest : public RestApiTest {
protected:
    Answer exchange(engine::HttpRequest* request) {
        auto answer = std::make_shared<Answer>();
        request->setResponseCallback([answer](engine::HttpClient*, engine::HttpResponse* response) {
            answer->status = response->getResponseCode();
            answer->body = response->getResponseDataString();
            answer->head = response->getResponseHeaderString();
        });
        restapi::send(request);
        request->release();
        settle();
        return *answer;
    }
    std::string member(const std::string& json, const char* name) {
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        return doc.IsObject() && doc.HasMember(name) && doc[name].IsString() ? doc[name].GetString() : "";
    }
    bool decodesAsPicture(const std::string& bytes) {
        engine::Image image;
        return image.initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) &&
               image.getWidth() > 0 && image.getHeight() > 0;
    }
};

TEST_F(AccountRoutesTest, AnSmsCodeSignsInWithItsSessionCode) {
    const std::string mobile = "13900001111";
    devserver::Account account = devserver::demoAccount();
    account.userId = "30003";
    account.mobile = mobile;
    account.smsCode = "000000";
    dev().addAccount(account);
    Answer sms = exchange(restapi::makeRequest(Route::smsCode, restapi::smsCodeBody(mobile)));
    ASSERT_EQ(sms.status, 200);
    Global::mySubActiveCodeMessage = member(sms.body, "subactivecode");
    ASSERT_FALSE(Global::mySubActiveCodeMessage.empty());
    std::string code = dev().smsCode(mobile);
    Answer wrong = exchange(restapi::makeRequest(Route::smsSignIn, restapi::smsGrantBody(mobile, "999999")));
    EXPECT_EQ(wrong.status, 400);
    Answer token = exchange(restapi::makeRequest(Route::smsSignIn, restapi::smsGrantBody(mobile, code)));
    EXPECT_EQ(token.status, 200);
    EXPECT_EQ(member(token.body, "sub"), "30003");
    Global::mySubActiveCodeMessage.clear();
}

TEST_F(AccountRoutesTest, TheImageCaptchaIsARealPictureWithItsSessionCodeInTheHeader) {
    Answer captcha = exchange(restapi::makeRequest(Route::imageCaptcha));
    ASSERT_EQ(captcha.status, 200);
    EXPECT_TRUE(decodesAsPicture(captcha.body));
    std::string session;
    ASSERT_TRUE(restapi::parseCaptchaSession(captcha.head, session));
    Global::mySubActiveCodeImage = session;
    Answer wrong = exchange(restapi::makeRequest(Route::captchaCheck, restapi::captchaValidateBody("nope")));
    EXPECT_NE(wrong.body.find("\"flag\":false"), std::string::npos) << wrong.body;
    Answer right = exchange(
        restapi::makeRequest(Route::captchaCheck, restapi::captchaValidateBody(dev().lastCaptchaText())));
    EXPECT_NE(right.body.find("\"flag\":true"), std::string::npos) << right.body;
    Global::mySubActiveCodeImage.clear();
}

TEST_F(AccountRoutesTest, RegistrationRunsInOneSessionFromCaptchaToActivation) {
    const std::string mobile = "13700002222";
    Answer free = exchange(restapi::makeRequest(Route::mobileCheck, "", {mobile}));
    EXPECT_EQ(free.body, "true");
    ASSERT_TRUE(decodesAsPicture(exchange(restapi::makeRequest(Route::captchaPicture)).body));
    Answer wrongCaptcha =
        exchange(restapi::makeRequest(Route::registration, restapi::registerBody(mobile, "x")));
    EXPECT_EQ(wrongCaptcha.status, 400);
    exchange(restapi::makeRequest(Route::captchaPicture));
    Answer registered = exchange(
        restapi::makeRequest(Route::registration, restapi::registerBody(mobile, dev().lastCaptchaText())));
    ASSERT_EQ(registered.status, 200) << registered.body;
    EXPECT_EQ(exchange(restapi::makeRequest(Route::passwordSmsAgain)).status, 200);
    std::string password = dev().smsCode(mobile);
    ASSERT_EQ(password.size(), 6u);
    Answer active = exchange(restapi::makeRequest(Route::accountActivation, restapi::passwordBody(password)));
    ASSERT_EQ(active.status, 200) << active.body;
    EXPECT_EQ(exchange(restapi::makeRequest(Route::mobileCheck, "", {mobile})).body, "false");
    Answer token =
        exchange(restapi::makeRequest(Route::passwordSignIn, restapi::passwordGrantBody(mobile, password)));
    EXPECT_EQ(token.status, 200);
}

TEST_F(AccountRoutesTest, APasswordIsResetWithTheCaptchaAndTheSmsCodeOfTheSession) {
    const std::string mobile = devserver::demoAccount().mobile;
    exchange(restapi::makeRequest(Route::captchaPicture));
    Answer asked =
        exchange(restapi::makeRequest(Route::passwordResetCode, "", {mobile, dev().lastCaptchaText()}));
    ASSERT_EQ(asked.status, 200) << asked.body;
    Answer wrong =
        exchange(restapi::makeRequest(Route::passwordReset, restapi::resetPasswordBody("new-pass", "000")));
    EXPECT_EQ(wrong.status, 400);
    Answer reset = exchange(restapi::makeRequest(
        Route::passwordReset, restapi::resetPasswordBody("new-pass", dev().smsCode(mobile))));
    ASSERT_EQ(reset.status, 200) << reset.body;
    EXPECT_EQ(dev().account("10001")->password, "new-pass");
    exchange(restapi::makeRequest(Route::captchaPicture));
    Answer unknown = exchange(
        restapi::makeRequest(Route::passwordResetCode, "", {"13000000000", dev().lastCaptchaText()}));
    EXPECT_NE(unknown.body.find("用户信息不存在"), std::string::npos);
}

TEST_F(AccountRoutesTest, TheSignedInUserChangesNicknameAndPassword) {
    signIn();
    Global::saveString("小明", "nickname");
    Answer name = exchange(restapi::makeRequest(Route::nicknameChange, restapi::nicknameBody("小\"红&")));
    EXPECT_EQ(name.status, 200);
    EXPECT_EQ(name.body, "小\"红&") << "the whole body is the new nickname";
    EXPECT_EQ(dev().account("10001")->nickname, "小\"红&");
    Answer refused =
        exchange(restapi::makeRequest(Route::passwordChange, restapi::changePasswordBody("bad", "x")));
    EXPECT_EQ(refused.status, 400);
    Answer changed = exchange(
        restapi::makeRequest(Route::passwordChange, restapi::changePasswordBody("demo1234", "p&=+")));
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(dev().account("10001")->password, "p&=+");
}

}  // namespace

#endif
