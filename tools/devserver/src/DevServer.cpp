#include "devserver/DevServer.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <strings.h>
#include <zlib.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>
#include <map>
#include <mutex>
#include <sstream>

#include "CaptchaPicture.h"
#include "Certificates.h"
#include "Listener.h"
#include "PackageHost.h"

namespace fs = std::filesystem;

namespace devserver {

namespace {

// Exactly "application/json", so that httplib gzips the reply when the client asks for it.
constexpr const char* kJson = "application/json";
// This is only what the token reply tells the client, in seconds. The server runs no clock on
// tokens: they expire when expireAccessTokens() or the control route marks them.
constexpr int kExpiresIn = 7199;
// A long desktop session keeps only the latest requests and events.
constexpr std::size_t kKeptEntries = 20000;

// Drops the oldest tenth at once instead of one entry per call, so the cost of shifting a vector
// is paid rarely. With 20001 entries the first 2000 go and 18001 stay; the next cut comes after
// 2000 more.
template <class T>
void keepLatest(std::vector<T>& entries) {
    if (entries.size() > kKeptEntries) entries.erase(entries.begin(), entries.begin() + kKeptEntries / 10);
}

// Strips spaces and tabs at both ends and keeps those inside: " a b\t" gives "a b". Text made of
// blanks alone gives "".
std::string trim(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(begin, end - begin + 1);
}

// The text is twice as long as the byte count: randomHex(20) gives 40 characters.
std::string randomHex(std::size_t bytes) {
    std::vector<unsigned char> data(bytes);
    RAND_bytes(data.data(), static_cast<int>(data.size()));
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : data) {
        // The high half of the byte comes first: 0xa7 gives 10, so 'a', and then 7, so '7'.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// A private file (a key, a child's record) is made owner-only before anything is written to it.
bool writeFileAtomically(const fs::path& path, const std::string& text, bool ownerOnly = false) {
    std::error_code error;
    // An error here needs no check of its own: without the folder the temporary file cannot be
    // opened, and that returns false.
    fs::create_directories(path.parent_path(), error);
    // The temporary file lies beside its target, so the rename stays within one file system and
    // can replace the old file in one step. A reader meets the old text or the new one, not a
    // half-written file.
    fs::path temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        if (ownerOnly) {
            fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write, error);
            if (error) return false;
        }
        out << text;
        // Flushing here brings a failed write, such as a full disk, to light while the old file is
        // still in place. Left to the destructor, the error would go unnoticed.
        if (!out.flush()) return false;
    }
    fs::rename(temp, path, error);
    return !error;
}

// A file that cannot be opened reads as "", which isJson() then rejects, so callers treat it like
// a damaged one.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whole gzip (or zlib) stream to text; false when damaged.
bool inflateAll(const std::string& input, std::string& output) {
    z_stream stream{};
    // 15 is the largest zlib window, and adding 32 makes zlib tell a gzip header from a zlib
    // header by itself.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    char buffer[16384];
    int status = Z_OK;
    // Each round fills the buffer once and appends what it got, so the output may be far larger
    // than the buffer. Text already in output is kept, so callers pass an empty string.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        output.append(buffer, sizeof buffer - stream.avail_out);
        // Input used up while the buffer still has room means the stream was cut short, so the
        // loop ends as an error. With a full buffer there may be more output waiting, so the loop
        // goes on.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_BUF_ERROR;
    }
    inflateEnd(&stream);
    // Only a stream that reached its end mark counts as whole. On false, output may hold the part
    // that was decoded.
    return status == Z_STREAM_END;
}

// Accepts a JSON value of any kind and leaves it parsed in the caller's document. Callers must
// still check for an object or array before they use members or elements.
bool isJson(const std::string& text, rapidjson::Document& document) {
    document.Parse(text.c_str(), text.size());
    return !document.HasParseError();
}

// Writes a parsed value back without the sender's spacing: { "op" : "a" } becomes {"op":"a"}.
std::string compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// The callback writes just the key and value pairs, as the outer braces are added here. It runs
// before the function returns, so it may capture locals by reference.
template <class Fill>
std::string jsonObject(Fill fill) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    fill(writer);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The two members follow the OAuth 2 error reply, and the routes in this file use the same shape
// for their own refusals.
std::string errorJson(const std::string& error, const std::string& description) {
    return jsonObject([&](JsonWriter& w) {
        w.Key("error");
        w.String(error.c_str());
        w.Key("error_description");
        w.String(description.c_str());
    });
}

// Decides whether a user id may become a file name under the records folder. Dots and slashes are
// refused, so "../x" cannot lead out of that folder; "10001" and "a_b-1" pass.
bool safeFileName(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (char c : id) {
        // The cast matters because isalnum() is undefined for negative values, which bytes above
        // 127 become where char is signed.
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    }
    return true;
}

// One queued rule: the next requests that fit method and path get this reply. An empty method fits
// any method, and admit() counts remaining down and removes the rule when it reaches zero.
struct Script {
    std::string method;
    std::string path;
    // Shared, because the verdict of a request goes on using the reply after admit() has erased
    // the rule from the list.
    std::shared_ptr<const ReplyScript> reply;
    int remaining = 0;
};

// One script as the control route and a scripts file give it:
// {"method","path","status","body","contentType","headers":{name:value},"delayMs","drop":"before"|"mid"|"tls",
//  "count","stallAfterBytes","stallMs","cutAfterBytes","bytesPerSecond"}. False without a "path".
bool scriptFromJson(const rapidjson::Value& document, Script& out) {
    if (!document.IsObject() || !document.HasMember("path") || !document["path"].IsString()) return false;
    // A missing member and one of the wrong type both give nullopt. That keeps an absent body
    // apart from a body of "", which is a scripted empty reply.
    auto text = [&](const char* name) -> std::optional<std::string> {
        if (!document.HasMember(name) || !document[name].IsString()) return std::nullopt;
        return std::string(document[name].GetString(), document[name].GetStringLength());
    };
    // A value that is not an int falls back without an error, so "status": "500" as a string
    // counts as not given.
    auto number = [&](const char* name, int fallback) {
        return document.HasMember(name) && document[name].IsInt() ? document[name].GetInt() : fallback;
    };
    // Byte positions use 64 bits, so they can point beyond 2 GB in a large package.
    auto wide = [&](const char* name, long long fallback) {
        return document.HasMember(name) && document[name].IsInt64() ? document[name].GetInt64() : fallback;
    };
    ReplyScript reply;
    // Zero means that no status is scripted. With no body either, the normal route still answers,
    // and the script changes only its headers or its delivery.
    reply.status = number("status", 0);
    reply.body = text("body");
    if (auto type = text("contentType")) reply.contentType = *type;
    reply.delayMs = number("delayMs", 0);
    // A word other than the three known ones means no drop and does not reject the script.
    std::string drop = text("drop").value_or("");
    reply.drop = drop == "before" ? Drop::BeforeReply
                 : drop == "mid"  ? Drop::MidReply
                 : drop == "tls"  ? Drop::BrokenTls
                                  : Drop::None;
    // Zero is a usable position, so a missing one becomes -1 and the two stay distinct.
    reply.stallAfterBytes = wide("stallAfterBytes", -1);
    reply.stallMs = number("stallMs", 0);
    reply.cutAfterBytes = wide("cutAfterBytes", -1);
    reply.bytesPerSecond = wide("bytesPerSecond", 0);
    if (document.HasMember("headers") && document["headers"].IsObject()) {
        // Indexing, not a range loop: RapidJSON's member iterators trip C++20's rewritten "!=".
        const rapidjson::Value& headers = document["headers"];
        auto first = headers.MemberBegin();
        for (rapidjson::SizeType i = 0; i < headers.MemberCount(); ++i) {
            const auto& member = first[i];
            if (member.value.IsString()) reply.headers.emplace_back(member.name.GetString(), member.value.GetString());
        }
    }
    // The dereference of text("path") holds because the first line already made sure that path is
    // a string. Without a "method" the rule fits any method, and without a "count" it serves one
    // request.
    out = Script{text("method").value_or(""), *text("path"), std::make_shared<const ReplyScript>(reply),
                 number("count", 1)};
    return true;
}

// An expired token keeps its entry, so authorize() can tell "expired" from "never issued".
struct AccessToken {
    std::string userId;
    bool expired = false;
};

}  // namespace

// The fixed smsCode lets this account sign in by mobile number without asking for a code first.
// Its user id lies below 20001, where the ids of registered accounts begin.
Account demoAccount() {
    Account account;
    account.userId = "10001";
    account.username = "demo";
    account.password = "demo1234";
    account.mobile = "13800000000";
    account.smsCode = "123456";
    account.ucode = "U10001";
    account.nickname = "小明";
    account.version = "1.0.0";
    return account;
}

// Finds the first line with this name, ignoring case, and returns its trimmed value: "host:  a "
// asked for as "Host" gives "a". A missing header and an empty one both give ""; hasHeader() tells
// them apart.
std::string ReceivedRequest::header(const std::string& name) const {
    for (const std::string& line : headerLines) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        if (strcasecmp(trim(line.substr(0, colon)).c_str(), name.c_str()) == 0) return trim(line.substr(colon + 1));
    }
    return {};
}

// True for a header with an empty value too, as long as its line has a colon.
bool ReceivedRequest::hasHeader(const std::string& name) const {
    for (const std::string& line : headerLines) {
        std::size_t colon = line.find(':');
        if (colon != std::string::npos && strcasecmp(trim(line.substr(0, colon)).c_str(), name.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// Keeps the order, the spelling and the repeats of the received lines, so a test can check exactly
// what the client sent.
std::vector<std::string> ReceivedRequest::headerNames() const {
    std::vector<std::string> names;
    // In a line without a colon, find() gives npos and substr() then takes the whole line as the
    // name.
    for (const std::string& line : headerLines) names.push_back(trim(line.substr(0, line.find(':'))));
    return names;
}

// Names are compared with regard to case, unlike header names, and the first of several equal ones
// wins.
std::string ReceivedRequest::cookie(const std::string& name) const {
    for (const auto& [key, value] : cookies) {
        if (key == name) return value;
    }
    return {};
}

// Holds the state behind DevServer, shared by the request handlers and the public methods. The
// options and folders are settled in the constructor and do not change afterwards. The listeners,
// ports and running flag are used without the mutex, so start(), stop() and their getters belong
// to one controlling thread.
struct DevServer::Impl {
    Options options;
    fs::path certDir;
    fs::path filesDir;
    fs::path recordsDir;

    // Not recursive, so it matters who locks. session(), accountByMobile(), findAccount(), issue()
    // and the load and save methods expect it to be held. admit(), authorize(), tokenRoute() and
    // storeEvents() take it themselves and would deadlock if called under it.
    mutable std::mutex mutex;
    // admit() signals it for each recorded request, and waitForRequests() sleeps on it.
    mutable std::condition_variable arrived;
    // A pointer to an element holds only while the mutex is held, because adding an account may
    // move the whole vector.
    std::vector<Account> accounts;
    // Keyed by token and kept in memory alone, so after a restart of the program clients must
    // refresh or sign in again.
    std::map<std::string, AccessToken> accessTokens;
    std::map<std::string, std::string> refreshTokens;  // refresh token -> user id
    // User id to the JSON text of the record, as uploaded after any gzip is undone. Reads are
    // served from here, and the files in recordsDir only fill it at start.
    std::map<std::string, std::string> records;
    // User id to the gifts not fetched yet. Fetching them empties the queue.
    std::map<std::string, std::vector<std::string>> gifts;
    std::vector<StoredEvent> events;
    // Order counts: the oldest rule that fits a request is used first.
    std::list<Script> scripts;
    // Sign-in helpers: sessions (the "SESSION" cookie) of captcha, registration and password
    // reset; SMS codes by mobile number; image captchas by their session code.
    struct Session {
        // Empty means that no captcha is waiting for an answer, so checks must refuse the empty
        // value before they compare.
        std::string captcha;
        std::string mobile;
        // Set from registration to activation. Being non-empty is what marks a registration under
        // way.
        std::string pendingPassword;
        std::string resetCode;
    };
    std::map<std::string, Session> sessions;
    // The last text "sent" to a number, whether login code, first password or reset code. A newer
    // one replaces the older.
    std::map<std::string, std::string> smsCodes;
    // The "subactivecode" given out with a login code, mapped to the number it was made for.
    std::map<std::string, std::string> smsSessions;
    std::map<std::string, std::string> imageCaptchas;
    // The text of the newest captcha of either kind, so a test can answer a picture it cannot
    // read.
    std::string lastCaptcha;
    int nextUserId = 20001;
    std::string latestVersion = "1.0.0";
    std::string latestForced = "0";
    std::string latestAppUrl = "https://apps.kids-learning.example/app";
    std::vector<ReceivedRequest> requests;
    // Raised before use, so the first request gets 1. Clearing the requests does not reset it, and
    // ids stay unique.
    std::uint64_t nextId = 0;
    // Counts refresh attempts, including those with an unknown token.
    int refreshGrants = 0;

    // Made by the first start() that succeeds in it, kept over stop() and a new start(), and freed
    // in the destructor. The test CA therefore stays the same for the life of the object.
    SSL_CTX* tls = nullptr;
    Router api;
    Router files;
    std::unique_ptr<Listener> apiListener;
    std::unique_ptr<Listener> filesListener;
    // Below zero until a listener has opened. stop() leaves the last value in place.
    int apiPort = -1;
    int filesPort = -1;
    bool running = false;
    // Atomic because stop() sets it on one thread while package serving, which gets a reference to
    // it, may read it on others.
    std::atomic<bool> stopping{false};

    // Quiet wins over the callback. Some callers hold the mutex, such as saveRefreshTokens(), so a
    // log callback must not call DevServer methods that lock.
    void log(const std::string& line) const {
        if (options.quiet) return;
        if (options.log) {
            options.log(line);
        } else {
            std::cerr << "devserver: " << line << std::endl;
        }
    }

    Verdict admit(ReceivedRequest& request);
    void installRoutes();
    void installControlRoutes();
    void installAccountRoutes();
    /// The request's session (from its "SESSION" cookie), made and set on the reply when missing.
    Session& session(const httplib::Request& req, httplib::Response& res);
    Account* accountByMobile(const std::string& mobile);
    /// A captcha text and an SMS code: the fixed ones of the options, else random digits.
    std::string captchaText() const;
    std::string smsCodeText() const;
    bool writeCertificates();
    void loadRecords();
    /// Refresh tokens outlive a restart, as the account service's do: kept in
    /// dataDir/"refresh-tokens.json" (token -> user id). Called with the mutex held.
    void loadRefreshTokens();
    void saveRefreshTokens();
    Tokens issue(const std::string& userId);
    const Account* findAccount(const std::function<bool(const Account&)>& match) const;
    std::optional<std::string> authorize(const httplib::Request& req, httplib::Response& res);
    void tokenRoute(const httplib::Request& req, httplib::Response& res);
    void storeEvents(const httplib::Request& req, httplib::Response& res, const std::string& userId, bool anonymous);
    std::string tokenReply(const Account& account, const Tokens& tokens) const;
};

// Runs for both listeners before a request is routed: it numbers the request, takes at most one
// script for it and records it. The routing handlers read the verdict back through
// currentVerdict().
Verdict DevServer::Impl::admit(ReceivedRequest& request) {
    Verdict verdict;
    // Control requests are neither recorded nor scripted, so steering the server uses up no script
    // and does not disturb request counts. Searching backwards from position 0 is a plain "starts
    // with" test.
    if (request.path.rfind("/_control/", 0) == 0) return verdict;
    std::lock_guard<std::mutex> lock(mutex);
    request.id = ++nextId;
    verdict.id = request.id;
    for (auto it = scripts.begin(); it != scripts.end(); ++it) {
        if (it->path != request.path) continue;
        if (!it->method.empty() && strcasecmp(it->method.c_str(), request.method.c_str()) != 0) continue;
        // The verdict takes its share of the reply before the rule may be erased on the next line.
        verdict.script = it->reply;
        // A rule with a count of 2 goes to 1 and stays, then to 0 and is removed. Erasing makes
        // the iterator invalid, so the break must follow before the loop advances it.
        if (--it->remaining <= 0) scripts.erase(it);
        break;
    }
    // The copy is made after the id is set, so the recorded request carries it too.
    requests.push_back(request);
    keepLatest(requests);
    // Wakes every waiter, since they may be waiting for different counts.
    arrived.notify_all();
    return verdict;
}

// Returns the first match or null. The mutex must be held for as long as the pointer is used.
const Account* DevServer::Impl::findAccount(const std::function<bool(const Account&)>& match) const {
    for (const Account& account : accounts) {
        if (match(account)) return &account;
    }
    return nullptr;
}

// Adds a new pair and leaves earlier tokens of the user valid. It does not check that an account
// has this id, and it needs the mutex held.
Tokens DevServer::Impl::issue(const std::string& userId) {
    Tokens tokens;
    tokens.accessToken = randomHex(20);
    tokens.refreshToken = randomHex(20);
    accessTokens[tokens.accessToken] = AccessToken{userId, false};
    refreshTokens[tokens.refreshToken] = userId;
    // The file is rewritten at once, so a refresh token handed out now still works after a
    // restart.
    saveRefreshTokens();
    return tokens;
}

// An account without a version gives "version": null rather than leaving the member out. The "jti"
// is new in each reply, also when the refresh token stays the same.
std::string DevServer::Impl::tokenReply(const Account& account, const Tokens& tokens) const {
    return jsonObject([&](JsonWriter& w) {
        w.Key("access_token");
        w.String(tokens.accessToken.c_str());
        w.Key("token_type");
        w.String("bearer");
        w.Key("refresh_token");
        w.String(tokens.refreshToken.c_str());
        w.Key("expires_in");
        w.Int(kExpiresIn);
        w.Key("scope");
        w.String("all");
        w.Key("sub");
        w.String(account.userId.c_str());
        w.Key("ucode");
        w.String(account.ucode.c_str());
        w.Key("nickname");
        w.String(account.nickname.c_str());
        w.Key("version");
        if (account.version) {
            w.String(account.version->c_str());
        } else {
            w.Null();
        }
        w.Key("jti");
        w.String(randomHex(8).c_str());
    });
}

// Returns the user id of a valid bearer token. Otherwise the 401 reply is already filled in and
// the handler just returns. It locks the mutex, so handlers call it before they lock.
std::optional<std::string> DevServer::Impl::authorize(const httplib::Request& req, httplib::Response& res) {
    std::string header = req.get_header_value("Authorization");
    static const std::string kBearer = "Bearer ";
    // The scheme is compared exactly: "bearer abc" in lower case ends in the general 401 below, as
    // a missing header does.
    if (header.compare(0, kBearer.size(), kBearer) == 0) {
        std::string token = trim(header.substr(kBearer.size()));
        std::lock_guard<std::mutex> lock(mutex);
        auto found = accessTokens.find(token);
        if (found != accessTokens.end() && !found->second.expired) return found->second.userId;
        res.status = 401;
        // Expired and unknown tokens share the status and the error code, and differ only in the
        // description.
        res.set_content(errorJson("invalid_token", found == accessTokens.end() ? "Invalid access token: " + token
                                                                              : "Access token expired: " + token),
                        kJson);
        return std::nullopt;
    }
    res.status = 401;
    res.set_content(errorJson("unauthorized", "Full authentication is required to access this resource"), kJson);
    return std::nullopt;
}

// Serves sign-in by password, sign-in by SMS code and token refresh. Each branch finds an account
// and fills tokens or sends its own error; a branch that succeeds falls through to the common
// reply at the end.
void DevServer::Impl::tokenRoute(const httplib::Request& req, httplib::Response& res) {
    // The app sends form bodies without a content type, so the body is read here, not by httplib.
    httplib::Params form;
    httplib::detail::parse_query_text(req.body, form);
    auto field = [&](const char* name) -> std::string {
        auto found = form.find(name);
        return found == form.end() ? std::string() : found->second;
    };
    std::string clientId = field("client_id");
    if (clientId != "pm-tarvo-child-app" && clientId != "pm-tarvo-app") {
        res.status = 401;
        res.set_content(errorJson("invalid_client", "Bad client credentials"), kJson);
        return;
    }
    std::string grant = field("grant_type");
    // Held to the end of the method, because account points into the accounts vector until the
    // reply is built.
    std::lock_guard<std::mutex> lock(mutex);
    const Account* account = nullptr;
    Tokens tokens;
    if (grant == "password") {
        std::string username = field("username");
        std::string mobile = field("mobile");
        // A username decides the branch: when it is present, the mobile number and SMS code are
        // ignored.
        if (!username.empty()) {
            std::string password = field("password");
            // Account names match without regard to case: the app's account box capitalises
            // each word as it is typed.
            account = findAccount([&](const Account& a) {
                return strcasecmp(a.username.c_str(), username.c_str()) == 0 && a.password == password;
            });
        } else if (!mobile.empty()) {
            std::string code = field("activeCode");
            // A number can sign in with the fixed code of its account, or with the last code sent
            // to it. The second way also needs the session code that came with the sending.
            auto sent = smsCodes.find(mobile);
            auto sentSession = smsSessions.find(field("subactiveCode"));
            // All three must fit: the code is the last one sent to this number, the session code
            // is known, and it was issued for the same number. A session code of another number
            // does not help.
            bool sentCodeMatches = sent != smsCodes.end() && sent->second == code && sentSession != smsSessions.end() &&
                                   sentSession->second == mobile;
            account = findAccount(
                [&](const Account& a) { return a.mobile == mobile && (a.smsCode == code || sentCodeMatches); });
        }
        // An unknown user, a wrong password and a request without username or mobile all end here
        // with the same reply.
        if (!account) {
            res.status = 400;
            res.set_content(errorJson("invalid_grant", "Bad credentials"), kJson);
            return;
        }
        tokens = issue(account->userId);
    } else if (grant == "refresh_token") {
        std::string refresh = field("refresh_token");
        ++refreshGrants;
        auto found = refreshTokens.find(refresh);
        if (found != refreshTokens.end()) {
            std::string userId = found->second;
            account = findAccount([&](const Account& a) { return a.userId == userId; });
        }
        // Also reached when the token is known but its account is not. Refresh tokens are loaded
        // from disk while accounts live in memory, so this can happen after a restart.
        if (!account) {
            res.status = 401;
            res.set_content(errorJson("invalid_token", "Invalid refresh token: " + refresh), kJson);
            return;
        }
        if (options.rotateRefreshTokens) {
            // The used refresh token is spent: a second refresh with it fails.
            refreshTokens.erase(refresh);
            tokens = issue(account->userId);  // saves the tokens
        } else {
            // A new access token; the refresh token stays, so two refreshes in flight both succeed.
            tokens.accessToken = randomHex(20);
            tokens.refreshToken = refresh;
            accessTokens[tokens.accessToken] = AccessToken{account->userId, false};
        }
    } else {
        res.status = 400;
        res.set_content(errorJson("unsupported_grant_type", "Unsupported grant type: " + grant), kJson);
        return;
    }
    // This id is not entered in sessions. When the client brings the cookie back, session()
    // creates the entry under the same id.
    res.set_header("Set-Cookie", "SESSION=" + randomHex(12) + "; Path=/; HttpOnly");
    res.set_content(tokenReply(*account, tokens), kJson);
}

// Stores a batch whole or not at all: each check runs before the first record is added. The
// signed-in and the anonymous route share it, and the latter passes an empty user id.
void DevServer::Impl::storeEvents(const httplib::Request& req, httplib::Response& res, const std::string& userId,
                                  bool anonymous) {
    rapidjson::Document document;
    if (!isJson(req.body, document) || !document.IsArray()) {
        log("log service: rejected a body that is not a JSON array (" + std::to_string(req.body.size()) + " bytes)");
        res.status = 400;
        res.set_content(errorJson("bad_request", "A JSON array is expected"), kJson);
        return;
    }
    // Without this option, array elements of any kind are stored, even bare numbers.
    if (options.strictLogRecords) {
        for (const auto& element : document.GetArray()) {
            // The type test for "time" is strict: 1700000000 passes, while 1.5 and "1700000000"
            // are refused.
            bool shaped = element.IsObject() && element.HasMember("op") && element["op"].IsString() &&
                          element.HasMember("time") && element["time"].IsInt64();
            if (shaped) continue;
            log("log service: rejected a record without a string \"op\" and an integer \"time\": " +
                compact(element));
            res.status = 400;
            res.set_content(errorJson("bad_record", "Every record needs a string op and an integer time"), kJson);
            return;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        // One lock covers the whole batch, so batches from parallel requests are not mixed.
        for (const auto& element : document.GetArray()) events.push_back(StoredEvent{userId, anonymous, compact(element)});
        keepLatest(events);
    }
    res.set_content("{\"result\":\"ok\"}", kJson);
}

// Called once, from the constructor. The handlers capture this, which holds because the routers
// are members of the same Impl.
void DevServer::Impl::installRoutes() {
    for (Router* router : {&api, &files}) {
        // With limits this high, a client can send a long run of requests over one connection
        // instead of having it closed by the count.
        router->set_keep_alive_max_count(100000);
        router->set_keep_alive_timeout(60);
        // Sets the order of precedence: a scripted status or body, then a package file on the
        // files router, then the normal routes through Unhandled.
        router->set_pre_routing_handler([this, router](const httplib::Request& req, httplib::Response& res) {
            const Verdict* verdict = currentVerdict();
            // A script with just a delay, a drop, a stall or headers does not count as scripted
            // here. The real reply is still made, and the script acts on how it is delivered.
            bool scripted = verdict && verdict->script && (verdict->script->status != 0 || verdict->script->body);
            if (!scripted && router == &files &&
                servePackageFile(filesDir, req, res, verdict ? verdict->script : nullptr, stopping)) {
                return httplib::Server::HandlerResponse::Handled;
            }
            if (!scripted) return httplib::Server::HandlerResponse::Unhandled;
            const ReplyScript& script = *verdict->script;
            // A script may give a body without a status, as garbleNext() does; the reply is then a
            // 200.
            res.status = script.status != 0 ? script.status : 200;
            if (script.body) {
                res.set_content(*script.body, script.contentType.c_str());
            } else {
                res.set_content(errorJson("scripted", "Scripted status " + std::to_string(res.status)), kJson);
            }
            return httplib::Server::HandlerResponse::Handled;
        });
        // Adds scripted headers to normal replies as well as scripted ones. The header map allows
        // repeats, so a header the route has set stays and the scripted one is added beside it.
        router->set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
            const Verdict* verdict = currentVerdict();
            if (!verdict || !verdict->script) return;
            for (const auto& [name, value] : verdict->script->headers) res.headers.emplace(name, value);
        });
    }

    api.Post("/oauth/token", [this](const httplib::Request& req, httplib::Response& res) { tokenRoute(req, res); });

    // Takes a record as plain JSON or as gzip, told apart by the first bytes of the body and not
    // by a header.
    api.Put("/api/v1.0/record", [this](const httplib::Request& req, httplib::Response& res) {
        auto userId = authorize(req, res);
        if (!userId) return;
        std::string text = req.body;
        // These two bytes open every gzip stream. Without the casts 0x8b would compare as -117
        // where char is signed, and the test would not match.
        if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x1f &&
            static_cast<unsigned char>(text[1]) == 0x8b) {
            // inflateAll() appends, so the compressed bytes must go first.
            text.clear();
            if (!inflateAll(req.body, text)) {
                log("content service: damaged gzip record from user " + *userId);
                res.status = 400;
                res.set_content(errorJson("bad_record", "The record is not a valid gzip stream"), kJson);
                return;
            }
        }
        // Parsed only to check it: the text itself is stored, so a later GET returns the same
        // spacing and member order.
        rapidjson::Document document;
        if (!isJson(text, document) || !document.IsObject()) {
            log("content service: record from user " + *userId + " is not a JSON object");
            res.status = 400;
            res.set_content(errorJson("bad_record", "The record is not a JSON object"), kJson);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex);
            records[*userId] = text;
        }
        // The upload succeeds even when the file cannot be written, since reads come from memory.
        // An id that cannot be a file name is kept in memory alone and is gone after a restart.
        if (safeFileName(*userId) && !writeFileAtomically(recordsDir / (*userId + ".json"), text, true)) {
            log("content service: cannot save the record of user " + *userId);
        }
        res.set_content("{\"result\":\"ok\"}", kJson);
    });

    api.Get("/api/v1.0/record", [this](const httplib::Request& req, httplib::Response& res) {
        auto userId = authorize(req, res);
        if (!userId) return;
        std::lock_guard<std::mutex> lock(mutex);
        auto found = records.find(*userId);
        // A user without a record gets a 200 with an empty body, not a 404.
        res.set_content(found == records.end() ? std::string() : found->second, kJson);
    });

    api.Post("/api/v1.0/data", [this](const httplib::Request& req, httplib::Response& res) {
        auto userId = authorize(req, res);
        if (!userId) return;
        storeEvents(req, res, *userId, false);
    });

    api.Post("/api/v1.0/any/data",
             [this](const httplib::Request& req, httplib::Response& res) { storeEvents(req, res, "", true); });

    // The group takes a single path segment without slashes, which may be empty.
    api.Get(R"(/api/v1.0/package/([^/]*))", [this](const httplib::Request& req, httplib::Response& res) {
        if (!authorize(req, res)) return;
        packageInfo(filesDir, req.matches[1], res);
    });

    api.Get("/api/v1.0/gift", [this](const httplib::Request& req, httplib::Response& res) {
        auto userId = authorize(req, res);
        if (!userId) return;
        std::vector<std::string> pending;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Taking and emptying the queue is one step under the lock, so two requests at once
            // cannot both receive the same gift. The reply is then built from the local list
            // without the lock.
            pending.swap(gifts[*userId]);
        }
        res.set_content(jsonObject([&](JsonWriter& w) {
                            w.Key("Gift");
                            w.StartArray();
                            for (const std::string& gift : pending) {
                                w.StartObject();
                                w.Key("giftId");
                                w.String(gift.c_str());
                                w.EndObject();
                            }
                            w.EndArray();
                        }),
                        kJson);
    });

    api.Get("/api/v1.0/apps/1/latest", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        res.set_content(jsonObject([&](JsonWriter& w) {
                            w.Key("version");
                            w.String(latestVersion.c_str());
                            w.Key("isForced");
                            w.String(latestForced.c_str());
                            w.Key("appUrl");
                            w.String(latestAppUrl.c_str());
                        }),
                        kJson);
    });

    installAccountRoutes();
    installControlRoutes();

    files.set_file_extension_and_mimetype_mapping("zip", "application/zip");
}

// --- Sign-in helpers: SMS codes, captchas, registration, password and nickname ------------------

namespace {

// Turns hex characters into digits by their character codes: "3f" has the codes 51 and 102, which
// modulo 10 give "12". randomHex(count) returns twice count characters, so the index stays in
// range.
std::string randomDigits(std::size_t count) {
    std::string hex = randomHex(count);
    std::string digits;
    for (std::size_t i = 0; i < count; ++i) digits += static_cast<char>('0' + (hex[i] % 10));
    return digits;
}

std::string okJson() {
    return "{\"result\":\"ok\"}";
}

// A string member of a JSON object body; "" when missing.
std::string bodyText(const rapidjson::Document& body, const char* name) {
    // The object test must come first, as HasMember() may only be called on an object.
    if (!body.IsObject() || !body.HasMember(name) || !body[name].IsString()) return {};
    return std::string(body[name].GetString(), body[name].GetStringLength());
}

// Walks the pairs of the Cookie header: for "a=1; SESSION=ab" the first pair does not fit, and the
// second, trimmed, gives "ab". A missing cookie gives "".
std::string cookieValue(const httplib::Request& req, const std::string& name) {
    std::string header = req.get_header_value("Cookie");
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find(';', at);
        std::string pair = trim(header.substr(at, end == std::string::npos ? std::string::npos : end - at));
        // Comparing with the "=" included keeps a cookie named "SESSIONX" from matching "SESSION".
        if (pair.compare(0, name.size() + 1, name + "=") == 0) return pair.substr(name.size() + 1);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return {};
}

}  // namespace

// Needs the mutex held, and the reference should be used only under it. Map entries do not move,
// so creating another session leaves the reference valid.
DevServer::Impl::Session& DevServer::Impl::session(const httplib::Request& req, httplib::Response& res) {
    std::string id = cookieValue(req, "SESSION");
    if (id.empty() || !sessions.count(id)) {
        // An id the client brings is kept even when it is unknown here, such as one from the token
        // reply or from before a restart. Only a request without one gets a new id.
        if (id.empty()) id = randomHex(12);
        res.set_header("Set-Cookie", "SESSION=" + id + "; Path=/; HttpOnly");
    }
    return sessions[id];
}

// Reads just the options, so it needs no lock.
std::string DevServer::Impl::captchaText() const {
    return options.fixedCaptcha.empty() ? randomDigits(4) : options.fixedCaptcha;
}

// The same text serves as login code, as the first password of a new account and as reset code.
std::string DevServer::Impl::smsCodeText() const {
    return options.fixedSmsCode.empty() ? randomDigits(6) : options.fixedSmsCode;
}

// An empty number finds nothing, so accounts without a mobile number are not matched by a request
// that leaves it out. The pointer allows changes and needs the mutex held.
Account* DevServer::Impl::accountByMobile(const std::string& mobile) {
    for (Account& account : accounts)
        if (!mobile.empty() && account.mobile == mobile) return &account;
    return nullptr;
}

void DevServer::Impl::installAccountRoutes() {
    // Returns nothing, which lets the handlers below write "return refuse(...)" as one step. They
    // capture both helpers by copy, because they outlive this method.
    auto refuse = [](httplib::Response& res, int status, const char* error, const std::string& description) {
        res.status = status;
        res.set_content(errorJson(error, description), kJson);
    };
    auto jsonBody = [](const httplib::Request& req, rapidjson::Document& body) {
        return isJson(req.body, body) && body.IsObject();
    };

    // smsCode: an SMS code for the mobile number; the reply's "subactivecode" binds the code's login.
    api.Post("/api/v1.0/register/sendSMSCode", [this, refuse, jsonBody](const httplib::Request& req, httplib::Response& res) {
        rapidjson::Document body;
        std::string mobile = jsonBody(req, body) ? bodyText(body, "mobile") : "";
        if (mobile.empty()) return refuse(res, 400, "bad_request", "A mobile number is expected");
        std::lock_guard<std::mutex> lock(mutex);
        Account* known = accountByMobile(mobile);
        // A known account gets its own fixed code again, so its code does not change from one
        // sending to the next. An unknown number gets a code too, but cannot sign in before an
        // account has that number.
        std::string code = known ? known->smsCode : smsCodeText();
        std::string sessionCode = randomHex(8);
        // tokenRoute() needs both entries: the code by number here, and the number by session code
        // in the next line.
        smsCodes[mobile] = code;
        smsSessions[sessionCode] = mobile;
        res.set_content(jsonObject([&](JsonWriter& w) {
                            w.Key("msg");
                            w.String("ok");
                            w.Key("subactivecode");
                            w.String(sessionCode.c_str());
                        }),
                        kJson);
    });

    // imageCaptcha: an image captcha; its session code comes in the "subActiveCode" reply header.
    api.Get("/api/v1.0/captcha/get", [this](const httplib::Request&, httplib::Response& res) {
        std::string text = captchaText();
        std::string sessionCode = randomHex(8);
        {
            std::lock_guard<std::mutex> lock(mutex);
            imageCaptchas[sessionCode] = text;
            lastCaptcha = text;
        }
        res.set_header("subActiveCode", sessionCode);
        res.set_content(captchaPng(text), "image/png");
    });

    // captchaCheck: is the captcha text right for its session code?
    api.Post("/api/v1.0/captcha/validate", [this](const httplib::Request& req, httplib::Response& res) {
        httplib::Params form;
        httplib::detail::parse_query_text(req.body, form);
        auto field = [&](const char* name) {
            auto found = form.find(name);
            return found == form.end() ? std::string() : found->second;
        };
        bool right = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto found = imageCaptchas.find(field("subActiveCode"));
            // The text is left in place, so the same answer can be checked again. Right or wrong,
            // the reply is a 200, and "flag" carries the result.
            right = found != imageCaptchas.end() && !found->second.empty() && found->second == field("imageCode");
        }
        res.set_content(jsonObject([&](JsonWriter& w) {
                            w.Key("msg");
                            w.String(right ? "验证成功" : "验证码错误");
                            w.Key("data");
                            w.StartObject();
                            w.Key("flag");
                            w.Bool(right);
                            w.EndObject();
                        }),
                        kJson);
    });

    // captchaPicture: a captcha picture bound to the session of the registration or reset screens.
    api.Get("/api/v1.0/captcha", [this](const httplib::Request& req, httplib::Response& res) {
        std::string text = captchaText();
        std::lock_guard<std::mutex> lock(mutex);
        // A new picture replaces the text the session expected, so only the latest picture can be
        // answered.
        session(req, res).captcha = text;
        lastCaptcha = text;
        res.set_content(captchaPng(text), "image/png");
    });

    // mobileCheck: "true" while the number is not registered.
    api.Get("/api/v1.0/register/check", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        // The sense is reversed: "true" means that the number is free. A missing number matches no
        // account and so gives "true" as well.
        res.set_content(accountByMobile(req.get_param_value("mobile")) ? "false" : "true", kJson);
    });

    // registration: the captcha of the session is right and the number is free: a password goes by SMS.
    api.Post("/api/v1.0/register", [this, refuse, jsonBody](const httplib::Request& req, httplib::Response& res) {
        rapidjson::Document body;
        if (!jsonBody(req, body)) return refuse(res, 400, "bad_request", "A JSON object is expected");
        std::string mobile = bodyText(body, "mobile");
        std::lock_guard<std::mutex> lock(mutex);
        Session& s = session(req, res);
        // The empty test keeps a session that never asked for a picture from passing with a
        // missing captcha, since "" would equal "".
        if (s.captcha.empty() || s.captcha != bodyText(body, "captcha"))
            return refuse(res, 400, "invalid_captcha", "The captcha is wrong");
        if (mobile.empty() || accountByMobile(mobile)) return refuse(res, 400, "mobile_taken", "The number is registered");
        // The captcha is used up only when registration goes through; after a refused number the
        // same one still counts.
        s.captcha.clear();
        s.mobile = mobile;
        s.pendingPassword = smsCodeText();
        // Stored where smsCode() and /_control/sms look, which is how a test reads the "SMS".
        // There is no account yet; activation creates it.
        smsCodes[mobile] = s.pendingPassword;
        res.set_content(okJson(), kJson);
    });

    // passwordSmsAgain: the SMS with the password again.
    api.Get("/api/v1.0/register/password", [this, refuse](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        Session& s = session(req, res);
        if (s.pendingPassword.empty()) return refuse(res, 400, "no_registration", "No registration under way");
        // Puts the password back as the latest text for the number, in case another code has
        // replaced it since.
        smsCodes[s.mobile] = s.pendingPassword;
        res.set_content(okJson(), kJson);
    });

    // accountActivation: the password from the SMS activates the new account.
    api.Post("/api/v1.0/register/active", [this, refuse, jsonBody](const httplib::Request& req, httplib::Response& res) {
        rapidjson::Document body;
        if (!jsonBody(req, body)) return refuse(res, 400, "bad_request", "A JSON object is expected");
        std::lock_guard<std::mutex> lock(mutex);
        Session& s = session(req, res);
        // Without the empty test, a session with no registration could activate an account by
        // leaving the password out.
        if (s.pendingPassword.empty() || bodyText(body, "password") != s.pendingPassword)
            return refuse(res, 400, "invalid_password", "The password is wrong");
        Account account;
        // Ids come from a counter: the first account is "20001" with the ucode "U20001".
        account.userId = std::to_string(nextUserId++);
        account.username = s.mobile;
        account.password = s.pendingPassword;
        account.mobile = s.mobile;
        // The first password also becomes the fixed SMS code, which keeps working for sign-in by
        // number after a password change.
        account.smsCode = s.pendingPassword;
        account.ucode = "U" + account.userId;
        account.nickname = s.mobile;
        accounts.push_back(account);
        // Clearing the session ends the registration, so a repeated request meets an empty
        // password and is refused.
        s = Session{};
        res.set_content(okJson(), kJson);
    });

    // passwordResetCode: a reset code by SMS when the captcha of the session is right.
    api.Get("/api/v1.0/user/password", [this, refuse](const httplib::Request& req, httplib::Response& res) {
        std::string mobile = req.get_param_value("mobile");
        std::lock_guard<std::mutex> lock(mutex);
        Session& s = session(req, res);
        if (s.captcha.empty() || s.captcha != req.get_param_value("captcha"))
            return refuse(res, 400, "invalid_captcha", "The captcha is wrong");
        if (!accountByMobile(mobile)) return refuse(res, 400, "unknown_mobile", "相关的用户信息不存在");
        s.captcha.clear();
        // The reset below takes the number from the session and not from its own request, so the
        // code changes only the account it was sent for.
        s.mobile = mobile;
        s.resetCode = smsCodeText();
        smsCodes[mobile] = s.resetCode;
        res.set_content(okJson(), kJson);
    });

    // passwordReset: the new password with the reset code of the session.
    api.Post("/api/v1.0/user/password", [this, refuse, jsonBody](const httplib::Request& req, httplib::Response& res) {
        rapidjson::Document body;
        if (!jsonBody(req, body)) return refuse(res, 400, "bad_request", "A JSON object is expected");
        std::lock_guard<std::mutex> lock(mutex);
        Session& s = session(req, res);
        Account* account = accountByMobile(s.mobile);
        std::string password = bodyText(body, "password");
        // An unknown number, no code asked for, a wrong code and an empty new password share one
        // reply.
        if (!account || s.resetCode.empty() || bodyText(body, "activeCode") != s.resetCode || password.empty())
            return refuse(res, 400, "invalid_code", "The SMS code is wrong");
        account->password = password;
        // The reset code works once. Tokens issued before the reset stay valid.
        s = Session{};
        res.set_content(okJson(), kJson);
    });

    // nicknameChange and passwordChange: the signed-in user's nickname and password.
    api.Put("/api/v1.0/user/name", [this, refuse, jsonBody](const httplib::Request& req, httplib::Response& res) {
        // authorize() locks the same mutex, so it has to run before the lock further down.
        auto userId = authorize(req, res);
        if (!userId) return;
        rapidjson::Document body;
        std::string nickname = jsonBody(req, body) ? bodyText(body, "newNickName") : "";
        if (nickname.empty()) return refuse(res, 400, "bad_request", "A new nickname is expected");
        std::lock_guard<std::mutex> lock(mutex);
        for (Account& account : accounts)
            if (account.userId == *userId) account.nickname = nickname;
        // The reply is the bare nickname as plain text, unlike the JSON of the neighbouring
        // routes.
        res.set_content(nickname, "text/plain; charset=utf-8");
    });

    api.Put("/api/v1.0/user/password", [this, refuse, jsonBody](const httplib::Request& req, httplib::Response& res) {
        auto userId = authorize(req, res);
        if (!userId) return;
        rapidjson::Document body;
        if (!jsonBody(req, body)) return refuse(res, 400, "bad_request", "A JSON object is expected");
        std::lock_guard<std::mutex> lock(mutex);
        for (Account& account : accounts) {
            if (account.userId != *userId) continue;
            // An empty new password is refused with the same reply as a wrong old one, and the
            // stored password stays.
            if (account.password != bodyText(body, "oldPassword") || bodyText(body, "newPassword").empty())
                return refuse(res, 400, "invalid_grant", "The old password is wrong");
            account.password = bodyText(body, "newPassword");
            res.set_content(okJson(), kJson);
            return;
        }
        // A valid token can lack an account, because issueTokens() takes any user id.
        refuse(res, 404, "unknown_user", "相关的用户信息不存在");
    });
}

// Offers much of what the public methods do to a client in another process. These routes ask for
// no token, and admit() leaves them out of the recorded requests.
void DevServer::Impl::installControlRoutes() {
    api.Get("/_control/requests", [this](const httplib::Request&, httplib::Response& res) {
        rapidjson::StringBuffer buffer;
        JsonWriter w(buffer);
        w.StartArray();
        std::lock_guard<std::mutex> lock(mutex);
        for (const ReceivedRequest& request : requests) {
            w.StartObject();
            w.Key("id");
            w.Uint64(request.id);
            w.Key("listener");
            w.String(request.listener.c_str());
            w.Key("method");
            w.String(request.method.c_str());
            w.Key("target");
            w.String(request.target.c_str());
            w.Key("headers");
            w.StartArray();
            for (const std::string& line : request.headerLines) w.String(line.c_str());
            w.EndArray();
            w.Key("body");
            // The length is passed because a body may contain zero bytes, at which a plain C
            // string would end.
            w.String(request.body.c_str(), static_cast<rapidjson::SizeType>(request.body.size()));
            w.Key("cookies");
            w.StartObject();
            for (const auto& [name, value] : request.cookies) {
                w.Key(name.c_str());
                w.String(value.c_str());
            }
            w.EndObject();
            w.EndObject();
        }
        w.EndArray();
        res.set_content(std::string(buffer.GetString(), buffer.GetSize()), kJson);
    });

    api.Post("/_control/requests/clear", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        requests.clear();
        res.set_content("{\"result\":\"ok\"}", kJson);
    });

    api.Post("/_control/expire-tokens", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        // Marks the tokens instead of erasing them, so the next use is answered with "expired" and
        // the client can go on to refresh.
        for (auto& [token, entry] : accessTokens) entry.expired = true;
        res.set_content("{\"result\":\"ok\"}", kJson);
    });

    api.Get("/_control/sms", [this](const httplib::Request& req, httplib::Response& res) {
        std::string mobile = req.get_param_value("mobile");
        std::lock_guard<std::mutex> lock(mutex);
        auto found = smsCodes.find(mobile);
        res.set_content(jsonObject([&](JsonWriter& w) {
                            w.Key("mobile");
                            w.String(mobile.c_str());
                            w.Key("code");
                            // An unknown number gives an empty code and not an error.
                            w.String(found == smsCodes.end() ? "" : found->second.c_str());
                        }),
                        kJson);
    });

    api.Get("/_control/captcha", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        res.set_content(jsonObject([&](JsonWriter& w) {
                            w.Key("text");
                            w.String(lastCaptcha.c_str());
                        }),
                        kJson);
    });

    api.Post("/_control/latest-app", [this](const httplib::Request& req, httplib::Response& res) {
        rapidjson::Document document;
        if (!isJson(req.body, document) || !document.IsObject()) {
            res.status = 400;
            res.set_content(errorJson("bad_request", "A JSON object is expected"), kJson);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        // Pairs each member name with the field it sets. Members that are missing or not strings
        // leave their field as it was, so one value can be changed alone.
        for (auto [name, field] : {std::pair{"version", &latestVersion}, std::pair{"isForced", &latestForced},
                                   std::pair{"appUrl", &latestAppUrl}}) {
            if (document.HasMember(name) && document[name].IsString()) *field = document[name].GetString();
        }
        res.set_content("{\"result\":\"ok\"}", kJson);
    });

    api.Get("/_control/events", [this](const httplib::Request&, httplib::Response& res) {
        rapidjson::StringBuffer buffer;
        JsonWriter w(buffer);
        w.StartArray();
        std::lock_guard<std::mutex> lock(mutex);
        for (const StoredEvent& event : events) {
            w.StartObject();
            w.Key("userId");
            w.String(event.userId.c_str());
            w.Key("anonymous");
            w.Bool(event.anonymous);
            w.Key("json");
            // The event is sent as a string that contains JSON, not as a nested object, so the
            // reader has to parse it a second time.
            w.String(event.json.c_str());
            w.EndObject();
        }
        w.EndArray();
        res.set_content(std::string(buffer.GetString(), buffer.GetSize()), kJson);
    });

    // {"method","path","status","body","contentType","headers":{name:value},"delayMs","drop":"before"|"mid"|"tls","count"}
    api.Post("/_control/script", [this](const httplib::Request& req, httplib::Response& res) {
        rapidjson::Document document;
        Script script;
        if (!isJson(req.body, document) || !scriptFromJson(document, script)) {
            res.status = 400;
            res.set_content(errorJson("bad_request", "A JSON object with a \"path\" is expected"), kJson);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        scripts.push_back(script);
        res.set_content("{\"result\":\"ok\"}", kJson);
    });

    // {"userId", "gifts": ["1", "3", ...]}
    api.Post("/_control/gifts", [this](const httplib::Request& req, httplib::Response& res) {
        rapidjson::Document document;
        if (!isJson(req.body, document) || !document.IsObject() || !document.HasMember("userId") ||
            !document["userId"].IsString() || !document.HasMember("gifts") || !document["gifts"].IsArray()) {
            res.status = 400;
            res.set_content(errorJson("bad_request", "A JSON object with \"userId\" and a \"gifts\" array is expected"),
                            kJson);
            return;
        }
        std::lock_guard<std::mutex> lock(mutex);
        // Creates the queue when there is none. The user needs no account yet, and new gifts join
        // those still waiting.
        std::vector<std::string>& queued = gifts[document["userId"].GetString()];
        const rapidjson::Value& list = document["gifts"];
        for (rapidjson::SizeType i = 0; i < list.Size(); ++i)
            if (list[i].IsString()) queued.emplace_back(list[i].GetString(), list[i].GetStringLength());
        res.set_content("{\"result\":\"ok\"}", kJson);
    });
}

// Makes a new CA and server certificate, writes them out for clients and loads the server pair
// into the TLS context. start() calls it only while there is no context, so clients have to read
// ca.pem again after a restart of the program.
bool DevServer::Impl::writeCertificates() {
    CertificateSet set;
    std::string error;
    if (!generateCertificates(set, error)) {
        log("cannot make certificates: " + error);
        return false;
    }
    // Stops at the first file that fails. Of the three, only the private key is made owner-only.
    if (!writeFileAtomically(certDir / "ca.pem", set.caCertificate) ||
        !writeFileAtomically(certDir / "server.pem", set.serverCertificate) ||
        !writeFileAtomically(certDir / "server-key.pem", set.serverKey, true)) {
        log("cannot write certificates to " + certDir.string());
        return false;
    }
    tls = SSL_CTX_new(TLS_server_method());
    if (!tls) return false;
    SSL_CTX_set_min_proto_version(tls, TLS1_2_VERSION);
    // Blocking sockets polled by hand: a read that only met TLS records must come back.
    SSL_CTX_clear_mode(tls, SSL_MODE_AUTO_RETRY);
    // The BIOs read straight from the strings in set without copying them, so set must live until
    // both keys are parsed.
    BIO* certBio = BIO_new_mem_buf(set.serverCertificate.data(), static_cast<int>(set.serverCertificate.size()));
    BIO* keyBio = BIO_new_mem_buf(set.serverKey.data(), static_cast<int>(set.serverKey.size()));
    X509* cert = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    // The order matters: nothing is used before both parsed, and the last call confirms that key
    // and certificate belong together.
    bool ok = cert && key && SSL_CTX_use_certificate(tls, cert) == 1 && SSL_CTX_use_PrivateKey(tls, key) == 1 &&
              SSL_CTX_check_private_key(tls) == 1;
    // The context holds its own references, so the local ones are released on success too. The
    // free functions accept null when parsing failed.
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(certBio);
    BIO_free(keyBio);
    if (!ok) {
        log("the generated certificate was refused by OpenSSL");
        SSL_CTX_free(tls);
        // Back to null, so a later start() tries again and the destructor does not free the
        // context a second time.
        tls = nullptr;
    }
    return ok;
}

// Needs the mutex held. A saved file replaces the record in memory for the same user, and damaged
// files are skipped one by one.
void DevServer::Impl::loadRecords() {
    std::error_code error;
    if (!fs::is_directory(recordsDir, error)) return;
    for (const auto& entry : fs::directory_iterator(recordsDir, error)) {
        // Also passes over leftovers of an interrupted write, as "10001.json.tmp" has the
        // extension ".tmp".
        if (entry.path().extension() != ".json") continue;
        std::string text = readFile(entry.path());
        rapidjson::Document document;
        if (!isJson(text, document) || !document.IsObject()) {
            log("skipping damaged saved record " + entry.path().string());
            continue;
        }
        // The file name carries the user id: "10001.json" gives "10001".
        records[entry.path().stem().string()] = text;
    }
}

void DevServer::Impl::loadRefreshTokens() {
    fs::path path = fs::path(options.dataDir) / "refresh-tokens.json";
    std::error_code error;
    // No file is the normal case on a first run, so nothing is logged.
    if (!fs::exists(path, error)) return;
    rapidjson::Document document;
    if (!isJson(readFile(path), document) || !document.IsObject()) {
        log("skipping damaged refresh tokens " + path.string());
        return;
    }
    auto first = document.MemberBegin();
    // Adds to the tokens already in memory and does not clear them first; entries whose value is
    // not a string are skipped.
    for (rapidjson::SizeType i = 0; i < document.MemberCount(); ++i)
        if (first[i].value.IsString()) refreshTokens[first[i].name.GetString()] = first[i].value.GetString();
}

// Writes the complete map each time, so a token erased by rotation also leaves the file. Needs the
// mutex held, so that the map cannot change during the loop.
void DevServer::Impl::saveRefreshTokens() {
    std::string text = jsonObject([&](JsonWriter& w) {
        for (const auto& [token, userId] : refreshTokens) {
            w.Key(token.c_str());
            w.String(userId.c_str());
        }
    });
    fs::path path = fs::path(options.dataDir) / "refresh-tokens.json";
    // A failure is only logged: the tokens go on working until the program ends.
    if (!writeFileAtomically(path, text)) {
        log("cannot keep the refresh tokens in " + options.dataDir);
        return;
    }
    std::error_code error;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, error);
}

// Settles options and routes but creates no folder and opens no port; that is left to start().
// Accounts, scripts and records can therefore be set up beforehand.
DevServer::DevServer(Options options) : _impl(std::make_unique<Impl>()) {
    _impl->options = std::move(options);
    if (_impl->options.dataDir.empty()) _impl->options.dataDir = "devserver-data";
    std::error_code error;
    // Absolute paths keep these folders in place when the program later changes its working
    // directory. The certificate and files folders lie inside the data folder unless the options
    // name others.
    fs::path data = fs::absolute(_impl->options.dataDir, error);
    _impl->certDir = _impl->options.certDir.empty() ? data / "certs" : fs::absolute(_impl->options.certDir, error);
    _impl->filesDir = _impl->options.filesDir.empty() ? data / "files" : fs::absolute(_impl->options.filesDir, error);
    _impl->recordsDir = data / "records";
    if (_impl->options.withDemoAccount) {
        _impl->accounts.push_back(demoAccount());
        // Demo gifts belong to the demo account, so without it they are not queued.
        for (const std::string& gift : _impl->options.demoGifts) _impl->gifts[demoAccount().userId].push_back(gift);
    }
    _impl->installRoutes();
}

// The listeners go first, because the api listener was given the TLS context that is freed
// afterwards.
DevServer::~DevServer() {
    stop();
    if (_impl->tls) SSL_CTX_free(_impl->tls);
}

// Returns true at once when already running. On failure no listener stays open, so the call can be
// repeated.
bool DevServer::start() {
    Impl& impl = *_impl;
    if (impl.running) return true;
    // stop() leaves this set, so it must be cleared before requests are served again.
    impl.stopping = false;
    // Writing to a connection the client has closed would otherwise end the whole process.
    // Ignored, the signal becomes an ordinary write error; the setting holds for the entire
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    std::error_code error;
    fs::create_directories(impl.filesDir, error);
    fs::create_directories(impl.recordsDir, error);
    if (!impl.tls && !impl.writeCertificates()) return false;
    {
        std::lock_guard<std::mutex> lock(impl.mutex);
        impl.loadRecords();
        impl.loadRefreshTokens();
    }
    // The folder must exist for this to succeed, which is why it is created above.
    if (!impl.files.set_mount_point("/", impl.filesDir.string())) {
        impl.log("cannot serve the folder " + impl.filesDir.string());
        return false;
    }
    // The callbacks refer to Impl and not to DevServer. Impl sits on the heap behind a unique_ptr,
    // and stop() drops the listeners before it goes away.
    auto admit = [&impl](ReceivedRequest& request) { return impl.admit(request); };
    auto log = [&impl](const std::string& line) { impl.log(line); };
    impl.apiListener = std::make_unique<Listener>("api", impl.tls, impl.api, admit, log);
    impl.apiPort = impl.apiListener->open(impl.options.apiPort);
    if (impl.apiPort < 0) {
        impl.apiListener.reset();
        return false;
    }
    // A negative port in the options means that no files listener is wanted.
    if (impl.options.filesPort >= 0) {
        impl.filesListener = std::make_unique<Listener>("files", nullptr, impl.files, admit, log);
        impl.filesPort = impl.filesListener->open(impl.options.filesPort);
        if (impl.filesPort < 0) {
            impl.filesListener.reset();
            // The api listener is already open at this point and is dropped too, so the server
            // does not stay half started.
            impl.apiListener.reset();
            return false;
        }
    }
    impl.running = true;
    impl.log("listening: api " + apiBaseUrl() + (impl.filesPort > 0 ? ", files " + filesBaseUrl() : ""));
    return true;
}

// Can be called repeatedly and before start(). Accounts, tokens, records and scripts stay in
// memory, so a later start() carries on with them.
void DevServer::stop() {
    // Set before the listeners close, so package serving can see the flag while it is still busy
    // with a reply.
    _impl->stopping = true;
    if (_impl->apiListener) _impl->apiListener->close();
    if (_impl->filesListener) _impl->filesListener->close();
    _impl->apiListener.reset();
    _impl->filesListener.reset();
    _impl->running = false;
}

bool DevServer::running() const { return _impl->running; }
int DevServer::apiPort() const { return _impl->apiPort; }
int DevServer::filesPort() const { return _impl->filesPort; }
// Meaningful after a successful start(), when the port is known. The address is one the generated
// certificate is made for.
std::string DevServer::apiBaseUrl() const { return "https://127.0.0.1:" + std::to_string(_impl->apiPort); }
std::string DevServer::filesBaseUrl() const { return "http://127.0.0.1:" + std::to_string(_impl->filesPort); }
// The file exists once the first start() has written the certificates.
std::string DevServer::caFile() const { return (_impl->certDir / "ca.pem").string(); }
std::string DevServer::filesDir() const { return _impl->filesDir.string(); }

// Does not look for duplicates: lookups take the first match, so an earlier account with the same
// name or number wins.
void DevServer::addAccount(const Account& account) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->accounts.push_back(account);
}

Tokens DevServer::issueTokens(const std::string& userId) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->issue(userId);
}

void DevServer::addRefreshToken(const std::string& refreshToken, const std::string& userId) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->refreshTokens[refreshToken] = userId;
    _impl->saveRefreshTokens();
}

int DevServer::refreshGrants() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->refreshGrants;
}

// Refresh tokens are untouched, so a client that meets the 401 can get a new access token.
void DevServer::expireAccessTokens() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    for (auto& [token, entry] : _impl->accessTokens) entry.expired = true;
}

// nullopt means no record at all, which the GET route shows as an empty body.
std::optional<std::string> DevServer::record(const std::string& userId) const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    auto found = _impl->records.find(userId);
    if (found == _impl->records.end()) return std::nullopt;
    return found->second;
}

// Sets the text in memory without checking or saving it. start() loads the saved files afterwards,
// so a file of the same user replaces a record set before it.
void DevServer::setRecord(const std::string& userId, const std::string& json) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->records[userId] = json;
}

// Returns a copy, so the caller can read it while requests keep coming in.
std::vector<StoredEvent> DevServer::events() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->events;
}

void DevServer::addGift(const std::string& userId, const std::string& giftId) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->gifts[userId].push_back(giftId);
}

std::string DevServer::smsCode(const std::string& mobile) const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    auto found = _impl->smsCodes.find(mobile);
    return found == _impl->smsCodes.end() ? std::string() : found->second;
}

std::string DevServer::lastCaptchaText() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->lastCaptcha;
}

std::optional<Account> DevServer::account(const std::string& userId) const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    for (const Account& account : _impl->accounts)
        if (account.userId == userId) return account;
    return std::nullopt;
}

void DevServer::setLatestApp(const std::string& version, const std::string& isForced, const std::string& appUrl) {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->latestVersion = version;
    _impl->latestForced = isForced;
    _impl->latestAppUrl = appUrl;
}

// Queues a rule behind the existing ones; a count of zero or less queues nothing. Rules for the
// same path are used up in turn, so two calls with 500 and then 503 fail in that order.
void DevServer::script(const std::string& method, const std::string& path, const ReplyScript& reply, int count) {
    if (count <= 0) return;
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->scripts.push_back(Script{method, path, std::make_shared<const ReplyScript>(reply), count});
}

// With no body given, the client receives the general "scripted" error JSON under this status.
void DevServer::failNext(const std::string& path, int status, int count) {
    ReplyScript reply;
    reply.status = status;
    script("", path, reply, count);
}

// With neither status nor body set, the normal reply follows after the delay.
void DevServer::delayNext(const std::string& path, int delayMs, int count) {
    ReplyScript reply;
    reply.delayMs = delayMs;
    script("", path, reply, count);
}

void DevServer::dropNext(const std::string& path, int count) {
    ReplyScript reply;
    reply.drop = Drop::MidReply;
    script("", path, reply, count);
}

// The reply has status 200 although its text speaks of 502, so a client notices the trouble only
// when it reads the body.
void DevServer::garbleNext(const std::string& path, int count) {
    ReplyScript reply;
    reply.body = "<html><body>502 Bad Gateway</body></html>";
    reply.contentType = "text/html";
    script("", path, reply, count);
}

// Limited to GET, so a request with another method to the same path leaves the script waiting.
void DevServer::stallNext(const std::string& path, long long afterBytes, int ms, int count) {
    ReplyScript reply;
    reply.stallAfterBytes = afterBytes;
    reply.stallMs = ms;
    script("GET", path, reply, count);
}

void DevServer::cutNext(const std::string& path, long long afterBytes, int count) {
    ReplyScript reply;
    reply.cutAfterBytes = afterBytes;
    script("GET", path, reply, count);
}

// Takes a single script object or an array of them. False leaves the queue as it was.
bool DevServer::loadScripts(const std::string& json) {
    rapidjson::Document document;
    if (!isJson(json, document) || (!document.IsArray() && !document.IsObject())) return false;
    // Scripts are collected here first, so a bad third element does not leave the first two
    // queued.
    std::vector<Script> loaded;
    if (document.IsObject()) {
        Script script;
        if (!scriptFromJson(document, script)) return false;
        loaded.push_back(script);
    } else {
        for (rapidjson::SizeType i = 0; i < document.Size(); ++i) {
            Script script;
            if (!scriptFromJson(document[i], script)) return false;
            loaded.push_back(script);
        }
    }
    std::lock_guard<std::mutex> lock(_impl->mutex);
    for (Script& script : loaded) _impl->scripts.push_back(std::move(script));
    return true;
}

// Requests already admitted keep their script, because their verdict shares ownership of the
// reply.
void DevServer::clearScripts() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->scripts.clear();
}

std::vector<ReceivedRequest> DevServer::requests() const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    return _impl->requests;
}

std::vector<ReceivedRequest> DevServer::requestsTo(const std::string& path) const {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    std::vector<ReceivedRequest> matching;
    for (const ReceivedRequest& request : _impl->requests) {
        if (request.path == path) matching.push_back(request);
    }
    return matching;
}

void DevServer::clearRequests() {
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->requests.clear();
}

// Returns true once this many requests are held, counting those from before the call, so
// clearRequests() sets a new starting point. A request is recorded before its route runs, so true
// says that it arrived and not that its effects are visible.
bool DevServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(_impl->mutex);
    // The wait gives up the mutex while it sleeps, so admit() can add requests. The condition is
    // tested again after each wake-up and once more at the timeout.
    return _impl->arrived.wait_for(lock, timeout, [&] { return _impl->requests.size() >= count; });
}

}  // namespace devserver
