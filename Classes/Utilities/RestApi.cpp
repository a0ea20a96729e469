/*
 * Turns a Route into a ready HTTP request. Each route's row in kRoutes gives its service, method,
 * path, header set and tag; url fills in the path, headersWithToken writes the header lines, and
 * newRequest puts them together with a body from one of the builders. Tokens, codes and stored
 * values are read from Global when the request is built, so a request made before a sign-in or
 * refresh keeps the old ones. Building and sending are separate steps, and send expects a finished
 * request.
 */
#include "Utilities/RestApi.h"

#include <curl/curl.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>

#include "Utilities/Global.h"
#include "Utilities/ServiceHosts.h"
#include "engine/HttpClient.h"
#include "engine/HttpRequest.h"
#include "engine/Log.h"

namespace restapi {

namespace {

using S = Service;
using H = HeaderSet;

// In the order of Route, so that a lookup is direct.
constexpr std::array<RouteSpec, kRouteCount> kRoutes = {{
    {Route::appVersion, S::Content, kGet, "/api/v1.0/apps/1/latest", H::Layer, false, false, "0"},
    {Route::passwordSignIn, S::Account, kPost, "/oauth/token", H::Layer, false, false, "0"},
    {Route::smsCode, S::Account, kPost, "/api/v1.0/register/sendSMSCode", H::LoginJson, false, false, ""},
    {Route::imageCaptcha, S::Account, kGet, "/api/v1.0/captcha/get", H::LoginPlain, false, false, ""},
    {Route::captchaCheck, S::Account, kPost, "/api/v1.0/captcha/validate", H::LoginForm, false, false, ""},
    {Route::smsSignIn, S::Account, kPost, "/oauth/token", H::LoginForm, false, false, ""},
    {Route::userRecord, S::Content, kGet, "/api/v1.0/record", H::Layer, true, true, "0"},
    {Route::captchaPicture, S::Account, kGet, "/api/v1.0/captcha", H::Layer, false, true, "0"},
    {Route::mobileCheck, S::Account, kGet, "/api/v1.0/register/check?mobile=%s", H::Layer, false, true, "0"},
    {Route::registration, S::Account, kPost, "/api/v1.0/register", H::Layer, false, true, "0"},
    {Route::passwordSmsAgain, S::Account, kGet, "/api/v1.0/register/password", H::Layer, false, true, "0"},
    {Route::accountActivation, S::Account, kPost, "/api/v1.0/register/active", H::Layer, false, true, "0"},
    {Route::passwordResetCode, S::Account, kGet, "/api/v1.0/user/password?mobile=%s&captcha=%s", H::Layer,
     false, true, "0"},
    {Route::passwordReset, S::Account, kPost, "/api/v1.0/user/password", H::Layer, false, true, "0"},
    {Route::nicknameChange, S::Account, kPut, "/api/v1.0/user/name", H::Layer, false, true, "0"},
    {Route::passwordChange, S::Account, kPut, "/api/v1.0/user/password", H::Layer, false, true, "0"},
    {Route::giftRecord, S::Content, kGet, "/api/v1.0/gift", H::Layer, true, true, "0"},
    {Route::packageInfo, S::Content, kGet, "/api/v1.0/package/%s", H::Layer, true, true, "0"},
    {Route::layerTokenRefresh, S::Account, kPost, "/oauth/token", H::LayerRefresh, false, false, "1"},
    {Route::tokenRefresh, S::Account, kPost, "/oauth/token", H::GlobalRefresh, false, false, "999"},
    {Route::recordUpload, S::Content, kPut, "/api/v1.0/record", H::Record, false, false, "1"},
    {Route::dataUpload, S::Log, kPost, "/api/v1.0/data", H::Batch, false, false, "2"},
    {Route::dataLog, S::Log, kPost, "/api/v1.0/%sdata", H::Log, false, false, "1"},
    {Route::packageFile, S::Files, kGet, "%s", H::File, false, false, ""},
}};

// spec uses the enum value as an index, so a row out of place would silently give one route the
// address and headers of another. The check runs at compile time.
constexpr bool inRouteOrder() {
    for (std::size_t i = 0; i < kRoutes.size(); ++i)
        if (static_cast<std::size_t>(kRoutes[i].route) != i) return false;
    return true;
}
static_assert(inRouteOrder(), "the request table follows Route");

// A new Route needs its name at the same position here. inRouteOrder checks kRoutes alone, and a
// list that is too short would still compile, with null pointers at its end.
constexpr std::array<const char*, kRouteCount> kNames = {
    "appVersion",       "passwordSignIn",    "smsCode",           "imageCaptcha",      "captchaCheck",
    "smsSignIn",        "userRecord",        "captchaPicture",    "mobileCheck",       "registration",
    "passwordSmsAgain", "accountActivation", "passwordResetCode", "passwordReset",     "nicknameChange",
    "passwordChange",   "giftRecord",        "packageInfo",       "layerTokenRefresh", "tokenRefresh",
    "recordUpload",     "dataUpload",        "dataLog",           "packageFile"};

// Files leaves the switch for the last return, which also answers a value outside the enum. url
// does not get that far for packageFile, whose argument is already a whole address.
const std::string& host(Service service) {
    ServiceHosts& hosts = serviceHosts();
    switch (service) {
        case S::Account:
            return hosts.account;
        case S::Content:
            return hosts.content;
        case S::Log:
            return hosts.log;
        case S::Files:
            break;
    }
    return hosts.packageFiles;
}

}  // namespace

engine::HttpRequest::Type requestType(int method) {
    switch (method) {
        case kGet:
            return engine::HttpRequest::Type::GET;
        case kPost:
            return engine::HttpRequest::Type::POST;
        case kPut:
            return engine::HttpRequest::Type::PUT;
        case kDelete:
            return engine::HttpRequest::Type::DELETE;
        default:
            return engine::HttpRequest::Type::UNKNOWN;
    }
}

namespace {

// Without a token the line is left out altogether, rather than sent with an empty credential.
void addBearer(std::vector<std::string>& lines, const std::string& token) {
    if (!token.empty()) lines.push_back("Authorization: Bearer " + token);
}

std::string codeLine() {
    return "Code: " + Global::getInstance()->getHashCodeString();
}

std::string appVersionLine() {
    return "appVersion: " + Global::getAppVersion();
}

}  // namespace

// A value outside the enum gets the last row: with 24 rows that is index 23, packageFile. Callers
// therefore always receive a valid reference and no error.
const RouteSpec& spec(Route route) {
    int index = static_cast<int>(route);
    if (index < 0 || index >= static_cast<int>(kRoutes.size())) index = static_cast<int>(kRoutes.size()) - 1;
    return kRoutes[static_cast<std::size_t>(index)];
}

// A negative value becomes a huge unsigned index and so takes the numbered fallback too.
std::string name(Route route) {
    const auto index = static_cast<std::size_t>(route);
    return index < kNames.size() ? kNames[index] : "route " + std::to_string(index);
}

// Percent-encodes everything but letters, digits and - . _ ~, so "a b&c" becomes "a%20b%26c" and
// cannot break a form or query apart. The buffer belongs to libcurl, hence the copy before
// curl_free; a failed call gives an empty string.
std::string formEncode(const std::string& value) {
    char* encoded = curl_easy_escape(nullptr, value.c_str(), static_cast<int>(value.size()));
    if (!encoded) return {};
    std::string result(encoded);
    curl_free(encoded);
    return result;
}

// The writer adds the surrounding quotes and escapes what JSON requires. The explicit length keeps
// a zero byte inside the value from cutting it short.
std::string jsonString(const std::string& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Each "%s" takes the next argument; a missing one leaves its place empty and surplus ones are
// ignored. For mobileCheck the argument "+1 2" gives "/api/v1.0/register/check?mobile=%2B1%202",
// to which the service's host is then added.
std::string url(Route route, std::initializer_list<std::string> args) {
    const RouteSpec& routeSpec = spec(route);
    std::string path;
    auto next = args.begin();
    for (const char* p = routeSpec.path; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            if (next != args.end()) {
                // dataLog's place takes "" or "any/", packageFile's the whole URL: both as given.
                bool verbatim = route == Route::dataLog || route == Route::packageFile;
                path += verbatim ? *next : formEncode(*next);
                ++next;
            }
            // Steps over the "s"; the loop's own increment steps over the rest of the marker.
            ++p;
        } else {
            path += *p;
        }
    }
    // Returns before a host is put in front, because the argument already carries one.
    if (route == Route::packageFile) return path;
    return serviceHosts().secureUrl(host(routeSpec.service), path);
}

std::vector<std::string> headers(HeaderSet set, bool jsonContent, int method, const std::string& fileHost) {
    return headersWithToken(set, Global::getInstance()->getAccessToken(), jsonContent, method, fileHost);
}

// The token is a parameter so that makeLogRequest can send one other than Global's current token.
// jsonContent and method matter only to the Layer set, and fileHost only to File.
std::vector<std::string> headersWithToken(HeaderSet set, const std::string& token, bool jsonContent, int method,
                                          const std::string& fileHost) {
    std::vector<std::string> lines;
    switch (set) {
        case H::Layer:
            addBearer(lines, token);
            lines.push_back(codeLine());
            // A GET gets no content type even when its route is marked as JSON, as giftRecord is.
            if (jsonContent && method != kGet) lines.emplace_back(kJsonUtf8);
            lines.emplace_back("Accept-Encoding: gzip");
            lines.push_back(appVersionLine());
            break;
        // Carries no bearer line even when a token is passed, unlike GlobalRefresh below.
        case H::LayerRefresh:
            lines.push_back(codeLine());
            lines.push_back(appVersionLine());
            break;
        case H::GlobalRefresh:
            lines.push_back(codeLine());
            addBearer(lines, token);
            lines.push_back(appVersionLine());
            break;
        // The three sign-in sets use the fixed login code in place of the one from Global, and
        // ignore the token.
        case H::LoginJson:
        case H::LoginPlain:
        case H::LoginForm:
            lines.push_back(std::string("Code: ") + kLoginCode);
            lines.emplace_back("user-agent: Android");
            if (set == H::LoginJson) lines.emplace_back(kJsonUtf8);
            if (set == H::LoginForm) lines.emplace_back(kForm);
            break;
        case H::Record:
        case H::Batch:
            lines.push_back(codeLine());
            lines.emplace_back(set == H::Record ? kJson : kJsonUtf8);
            addBearer(lines, token);
            lines.push_back(appVersionLine());
            break;
        case H::Log:
            lines.push_back(codeLine());
            lines.emplace_back(kJsonUtf8);
            lines.emplace_back("user-agent: Darwin");
            addBearer(lines, token);
            lines.push_back(appVersionLine());
            break;
        // Uses a fixed code and sends neither token nor app version; a token passed along with
        // this set is ignored.
        case H::AnonymousLog:
            lines.push_back(std::string("Code: ") + kAnonymousCode);
            lines.emplace_back(kJsonUtf8);
            lines.emplace_back("user-agent: Darwin");
            break;
        case H::File:
            if (!fileHost.empty()) lines.push_back("Host: " + fileHost);
            break;
    }
    return lines;
}

// --- Bodies ----------------------------------------------------------------------------------

void FormBody::separate() {
    if (!_text.empty() || _leading) _text += '&';
}

// The pair is appended as it stands, so it must already be valid form text.
FormBody& FormBody::fixed(const char* pair) {
    separate();
    _text += pair;
    return *this;
}

// Only the value is encoded; the name goes out as written.
FormBody& FormBody::pair(const char* name, const std::string& value) {
    separate();
    _text += name;
    _text += '=';
    _text += formEncode(value);
    return *this;
}

// Has to come before the first pair, since separate reads the flag only as each pair is added.
FormBody& FormBody::leadingAmpersand() {
    _leading = true;
    return *this;
}

JsonBody& JsonBody::member(const char* name, const std::string& value) {
    // Relies on the text starting out with a single character: at size 1 no member has been added
    // and the comma is left out.
    if (_text.size() > 1) _text += ", ";
    _text += jsonString(name);
    _text += ':';
    _text += jsonString(value);
    return *this;
}

std::string passwordGrantBody(const std::string& account, const std::string& password) {
    return FormBody()
        .fixed("grant_type=password")
        .pair("username", account)
        .pair("password", password)
        .fixed("client_id=pm-tarvo-child-app")
        .text();
}

std::string smsCodeBody(const std::string& mobile) {
    return JsonBody().member("mobile", mobile).text();
}

// Starts with an "&", giving "&imageCode=...&subActiveCode=...". The second value is read from
// Global at this moment, so it must have been stored before the body is built.
std::string captchaValidateBody(const std::string& imageCode) {
    return FormBody()
        .leadingAmpersand()
        .pair("imageCode", imageCode)
        .pair("subActiveCode", Global::mySubActiveCodeImage)
        .text();
}

std::string smsGrantBody(const std::string& mobile, const std::string& smsCode) {
    return FormBody()
        .fixed("grant_type=password")
        .pair("mobile", mobile)
        .pair("activeCode", smsCode)
        .fixed("client_id=pm-tarvo-child-app")
        .fixed("isAutoLogin=1")
        .pair("subactiveCode", Global::mySubActiveCodeMessage)
        .text();
}

std::string registerBody(const std::string& mobile, const std::string& captcha) {
    return JsonBody().member("mobile", mobile).member("captcha", captcha).member("clientId", kRegisterClientId).text();
}

std::string passwordBody(const std::string& password) {
    return JsonBody().member("password", password).text();
}

std::string resetPasswordBody(const std::string& password, const std::string& smsCode) {
    return JsonBody().member("password", password).member("activeCode", smsCode).text();
}

// The old name comes from the stored "nickname", so build this body before storing the new one.
std::string nicknameBody(const std::string& newNickname) {
    return JsonBody().member("oldNickName", Global::loadString("nickname", "")).member("newNickName", newNickname).text();
}

std::string changePasswordBody(const std::string& oldPassword, const std::string& newPassword) {
    return JsonBody().member("oldPassword", oldPassword).member("newPassword", newPassword).text();
}

// With no stored refresh token the pair is still sent, with an empty value.
std::string refreshBody() {
    return FormBody()
        .fixed("grant_type=refresh_token")
        .pair("refresh_token", Global::loadString("refresh_token", ""))
        .fixed("client_id=pm-tarvo-child-app")
        .text();
}

// --- Requests --------------------------------------------------------------------------------

namespace {

engine::HttpRequest* newRequest(Route route, const std::string& address, std::vector<std::string> lines,
                                const std::string& body) {
    const RouteSpec& routeSpec = spec(route);
    auto* request = new engine::HttpRequest();
    request->setUrl(address);
    request->setRequestType(requestType(routeSpec.method));
    request->setHeaders(lines);
    // An empty body is not set at all, which is the usual case for GET routes.
    if (!body.empty()) request->setRequestData(body);
    request->setTag(routeSpec.engineTag);
    return request;
}

}  // namespace

// Takes the address as given and uses the route only for method, headers and tag. jsonContent can
// switch the JSON header on for a route but not off, because it is combined with the table's flag
// by "or".
engine::HttpRequest* makeRequestTo(Route route, const std::string& address, const std::string& body,
                                   bool jsonContent, const std::string& fileHost) {
    const RouteSpec& routeSpec = spec(route);
    return newRequest(route, address,
                      headers(routeSpec.headers, jsonContent || routeSpec.json, routeSpec.method, fileHost),
                      body);
}

engine::HttpRequest* makeRequest(Route route, const std::string& body,
                                 std::initializer_list<std::string> args, bool jsonContent) {
    return makeRequestTo(route, url(route, args), body, jsonContent);
}

// Signed in, the path is "/api/v1.0/data"; otherwise it is "/api/v1.0/any/data". The header set is
// chosen here and not taken from the table, whose dataLog row still supplies method and tag.
engine::HttpRequest* makeLogRequest(const std::string& text, bool signedIn, const std::string& accessToken) {
    return newRequest(Route::dataLog, url(Route::dataLog, {signedIn ? "" : "any/"}),
                      headersWithToken(signedIn ? HeaderSet::Log : HeaderSet::AnonymousLog, accessToken),
                      text);
}

void send(engine::HttpRequest* request) {
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Comes before the request is handed over, so that cookies are already on when it is
    // processed.
    client->enableCookies();
    client->send(request);
}

// Finds the first "subActiveCode:", matching case exactly, and takes the rest of that line without
// spaces, tabs and carriage returns: "subActiveCode: ab 12" followed by a line end gives "ab12".
// Without the header it returns false and leaves code untouched; a header with no value returns
// true and an empty code.
bool parseCaptchaSession(const std::string& headerText, std::string& code) {
    static const std::string kName = "subActiveCode:";
    std::size_t at = headerText.find(kName);
    if (at == std::string::npos) return false;
    std::size_t begin = at + kName.size();
    std::size_t end = headerText.find('\n', begin);
    // The last line may lack a line feed; the value then runs to the end of the text.
    std::string value = headerText.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    std::string compact;
    for (char c : value)
        if (c != ' ' && c != '\t' && c != '\r') compact += c;
    code = compact;
    return true;
}

}  // namespace restapi
