#pragma once

// The back end's routes: the one place that knows their URLs, methods, header sets and body
// encodings. Screens send through their HttpClientLayer, Global's
// background requests and the login screen's direct requests through `makeRequest`.
//
// How a screen uses it (userRecord as the example):
//
//     if (!requestLayer) {
//         requestLayer = HttpClientLayer::create();
//         addChild(requestLayer, 9999);
//     }
//     requestLayer->startRoute(restapi::Route::userRecord, 2, this, &MyScreen::requestCallback);
//
//     void MyScreen::requestCallback(engine::Ref* object) {
//         auto* result = static_cast<HttpClientLayerRet*>(object);
//         if (result->tag == 2 && result->succeeded) use(*result->responseData);
//         requestLayer->setVisible(false);   // the receiver hides the layer
//     }
//
// A route with a body or a URL argument: `startRoute(restapi::Route::passwordSignIn, 1, this, cb,
// restapi::passwordGrantBody(account, password))`, `startRoute(Route::packageInfo, 2, this, cb, "",
// {monthCode})`. A direct request: `engine::HttpRequest* r = restapi::makeRequest(Route::smsCode,
// restapi::smsCodeBody(mobile)); r->setResponseCallback(this, &LoginLayer::onSms);
// restapi::send(r); r->release();`.

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/HttpRequest.h"

namespace restapi {

/// The back end's routes, by what each asks for.
enum class Route {
    appVersion,         // the latest app version (logo screen)
    passwordSignIn,     // a token for account and password
    smsCode,            // an SMS code for the mobile number
    imageCaptcha,       // the login screen's captcha picture and its session code
    captchaCheck,       // is the captcha text right?
    smsSignIn,          // a token for mobile number and SMS code
    userRecord,         // the user's saved record
    captchaPicture,     // the registration and reset screens' captcha picture
    mobileCheck,        // is the mobile number still free?
    registration,       // a new account: its password goes by SMS
    passwordSmsAgain,   // that SMS again
    accountActivation,  // the password from the SMS activates the account
    passwordResetCode,  // a reset code by SMS
    passwordReset,      // the new password with the reset code
    nicknameChange,
    passwordChange,
    giftRecord,         // the daily gifts' record
    packageInfo,        // a month package's URL and digest
    layerTokenRefresh,  // the request layer's refresh on a 401
    tokenRefresh,       // Global's refresh
    recordUpload,       // the record put back
    dataUpload,         // the pending events in one batch
    dataLog,            // one log line
    packageFile,        // a package file, from its own host
};
inline constexpr std::size_t kRouteCount = static_cast<std::size_t>(Route::packageFile) + 1;

/// The method codes of HttpClientLayer::startRequestWithData.
enum Method { kGet = 0, kPost = 1, kPut = 2, kDelete = 3 };

/// The engine's request type of a method code (UNKNOWN for any other code).
engine::HttpRequest::Type requestType(int method);

enum class Service { Account, Content, Log, Files };

enum class HeaderSet {
    Layer,          // Authorization (token held), Code, Content-Type (JSON, not GET), Accept-Encoding, appVersion
    LayerRefresh,   // Code, appVersion
    GlobalRefresh,  // Code, Authorization (token held), appVersion
    LoginJson,      // Code (placeholder), user-agent, Content-Type JSON
    LoginPlain,     // Code (placeholder), user-agent
    LoginForm,      // Code (placeholder), user-agent, Content-Type form
    Record,         // Code, Content-Type application/json, Authorization (token held), appVersion
    Batch,          // Code, Content-Type JSON utf-8, Authorization (token held), appVersion
    Log,            // Code, Content-Type JSON utf-8, user-agent Darwin, Authorization (token held), appVersion
    AnonymousLog,   // Code (three-letter placeholder), Content-Type JSON utf-8, user-agent Darwin
    File,           // Host, only when a host name is given
};

/// One route of the request table.
struct RouteSpec {
    Route route;
    Service service;
    int method;
    /// The path; "%s" marks where the URL arguments go (mobileCheck, passwordResetCode, packageInfo,
    /// dataLog).
    const char* path;
    HeaderSet headers;
    /// Sent through the layer with skipErrorFrame ("quiet") and jsonContent.
    bool quiet;
    bool json;
    /// The engine request's string tag ("" for none); layer routes take the sender's int tag.
    const char* engineTag;
};

/// The route's entry. Every value of Route has one.
const RouteSpec& spec(Route route);
/// "userRecord" and so on, for log lines.
std::string name(Route route);

/// Fixed texts of the table.
inline constexpr const char* kClientId = "pm-tarvo-child-app";
inline constexpr const char* kRegisterClientId = "pm-tarvo-app";
/// Sent as "Code" by the login sets and the anonymous log set in place of the client code.
inline constexpr const char* kLoginCode = "A";
inline constexpr const char* kAnonymousCode = "ANY";
inline constexpr const char* kJsonUtf8 = "Content-Type: application/json; charset=utf-8";
inline constexpr const char* kJson = "Content-Type: application/json";
inline constexpr const char* kForm = "Content-Type: application/x-www-form-urlencoded; charset=utf-8";

/// The route's URL: "https://" + environment prefix + service host + path, the arguments
/// percent-encoded into the path's "%s" places in order (dataLog takes "" or "any/" unencoded).
/// packageFile takes the whole file URL as its one argument.
std::string url(Route route, std::initializer_list<std::string> args = {});

/// The header lines of a set, in order, read at this moment (token, client code, app version).
/// `jsonContent` and `method` matter for the layer set only; `fileHost` for the file set only.
std::vector<std::string> headers(HeaderSet set, bool jsonContent = false, int method = kGet,
                                 const std::string& fileHost = "");
/// The same with the access token given (any thread: nothing of Global's is read but the
/// client code and the app version).
std::vector<std::string> headersWithToken(HeaderSet set, const std::string& accessToken, bool jsonContent = false,
                                          int method = kGet, const std::string& fileHost = "");

/// Percent-encoding of one value for a form body or a query string (RFC 3986 unreserved
/// characters stay, every other byte is %XX).
std::string formEncode(const std::string& value);
/// The value as a quoted JSON string.
std::string jsonString(const std::string& value);

/// A form body: pairs joined by "&" in the order added; fixed pairs as they stand.
class FormBody {
public:
    /// A fixed pair such as "grant_type=password", sent as written.
    FormBody& fixed(const char* pair);
    /// name=value with the value percent-encoded.
    FormBody& pair(const char* name, const std::string& value);
    /// The body begins with "&" (captchaCheck's form).
    FormBody& leadingAmpersand();
    const std::string& text() const { return _text; }

private:
    void separate();
    std::string _text;
    bool _leading = false;
};

/// A JSON body: one object on one line, every member a string, ", " between members.
class JsonBody {
public:
    JsonBody& member(const char* name, const std::string& value);
    std::string text() const { return _text + "}"; }

private:
    std::string _text = "{";
};

// --- Bodies of the routes ------------------------------------------------------------------------
std::string passwordGrantBody(const std::string& account, const std::string& password);  // passwordSignIn
std::string smsCodeBody(const std::string& mobile);                                      // smsCode
std::string captchaValidateBody(const std::string& imageCode);                           // captchaCheck
std::string smsGrantBody(const std::string& mobile, const std::string& smsCode);         // smsSignIn
std::string registerBody(const std::string& mobile, const std::string& captcha);         // registration
std::string passwordBody(const std::string& password);                                   // accountActivation
std::string resetPasswordBody(const std::string& password, const std::string& smsCode);  // passwordReset
std::string nicknameBody(const std::string& newNickname);                                // nicknameChange
std::string changePasswordBody(const std::string& oldPassword,
                               const std::string& newPassword);  // passwordChange
/// layerTokenRefresh and tokenRefresh: whatever the key-value store holds as "refresh_token", also "".
std::string refreshBody();

/// A new engine request of a route that does not go through the layer (smsCode to smsSignIn,
/// tokenRefresh to dataLog, packageFile):
/// URL, method, the route's header set, body and engine tag. The caller sets the reply handler,
/// sends it (`send`) and releases it. For layer routes it gives the layer's wire form (tests).
engine::HttpRequest* makeRequest(Route route, const std::string& body = "",
                                 std::initializer_list<std::string> args = {}, bool jsonContent = false);
/// Same with a URL built by the caller (packageFile's file URL, a resolved host).
engine::HttpRequest* makeRequestTo(Route route, const std::string& url, const std::string& body,
                                   bool jsonContent = false, const std::string& fileHost = "");

/// dataLog in its signed-in form (log set, "/api/v1.0/data") or its anonymous form (anonymous log
/// set, "/api/v1.0/any/data").
/// Any thread: the caller hands over the access token it read safely.
engine::HttpRequest* makeLogRequest(const std::string& text, bool signedIn, const std::string& accessToken);

/// Switches the client's cookies on and sends (the caller keeps its own reference).
void send(engine::HttpRequest* request);

/// The image captcha session code (imageCaptcha): the text after "subActiveCode:" up to the next line
/// feed in the reply header, every blank removed. False (the stored code stays) without one.
bool parseCaptchaSession(const std::string& headerText, std::string& code);

}  // namespace restapi
