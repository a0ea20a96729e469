#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace devserver {

/// Where the server listens and keeps its files.
struct Options {
    /// HTTPS port of the REST API on 127.0.0.1; 0 picks a free port.
    int apiPort = 0;
    /// Plain-HTTP port of the package file server on 127.0.0.1; 0 picks a free port, -1 turns it off.
    int filesPort = 0;
    /// Saved user records live here ("records/<user id>.json").
    std::string dataDir;
    /// Where "ca.pem", "server.pem" and "server-key.pem" are written; default dataDir + "/certs".
    std::string certDir;
    /// Folder served by the file server; default dataDir + "/files".
    std::string filesDir;
    /// Registers the demo account (see `demoAccount`).
    bool withDemoAccount = true;
    /// Receives every log line; empty writes them to standard error.
    std::function<void(const std::string&)> log;
    /// No log lines at all.
    bool quiet = false;
    /// A refresh grant also issues a new refresh token and retires the one it used, so a second
    /// refresh with the old token is refused (401).
    bool rotateRefreshTokens = false;
    /// The log service refuses (400) a posted array with an element that is not an object holding
    /// a string "op" and an integer "time".
    bool strictLogRecords = false;
    /// When set, every captcha picture shows this text and every SMS (login code for an unknown
    /// number, registration password, reset code) carries this code, so that a scripted run can
    /// type them; the control routes still tell what was handed out. Empty: random digits.
    std::string fixedCaptcha;
    std::string fixedSmsCode;
    /// Gift ids ("1" fifteen minutes, "2" and up pet items) queued for the demo account at
    /// start; its first gift request takes them.
    std::vector<std::string> demoGifts;
};

/// A user of the account service.
struct Account {
    std::string userId;    // "sub" of the token reply
    std::string username;  // password grant by account name
    std::string password;
    std::string mobile;    // password grant by mobile number and SMS code
    std::string smsCode;
    std::string ucode;
    std::string nickname;
    std::optional<std::string> version;  // null in the token reply when absent
};

/// The demo account every server starts with unless told otherwise.
Account demoAccount();

/// One request as it arrived on the wire.
struct ReceivedRequest {
    std::uint64_t id = 0;
    std::string listener;  // "api" or "files"
    std::string method;
    std::string target;  // path and query as sent
    std::string path;
    std::string query;
    /// Header lines as received, in order, without the line end ("Code:" for an empty value).
    std::vector<std::string> headerLines;
    std::string body;
    /// Name and value of every cookie the request carried, in order.
    std::vector<std::pair<std::string, std::string>> cookies;

    /// Value of the first header of that name (case-insensitive), trimmed; "" when absent.
    std::string header(const std::string& name) const;
    bool hasHeader(const std::string& name) const;
    /// Header names in order, as spelled by the sender.
    std::vector<std::string> headerNames() const;
    /// Value of a cookie, or "" when the request did not carry it.
    std::string cookie(const std::string& name) const;
};

/// How a connection is cut instead of answering.
enum class Drop {
    None,
    /// Closed before any byte of the reply (a client may retry on a reused connection).
    BeforeReply,
    /// Closed in the middle of the reply head, so the client sees a broken transfer.
    MidReply,
    /// Bytes that are no TLS record written on a TLS connection in place of the reply, then
    /// closed: the client sees a TLS error (plain HTTP: a reply that is no HTTP).
    BrokenTls,
};

/// A scripted answer for the next requests of a route.
struct ReplyScript {
    /// Replaces the route's answer with this status (and `body`, or a small JSON error); 0 = no.
    int status = 0;
    /// Replaces the route's answer with this body (status 200 unless `status` is set).
    std::optional<std::string> body;
    std::string contentType = "application/json";
    /// Extra reply headers (Set-Cookie, captcha session codes...), added to any answer.
    std::vector<std::pair<std::string, std::string>> headers;
    /// Waits this long before answering (or dropping).
    int delayMs = 0;
    Drop drop = Drop::None;
    // Package files only (the plain-HTTP file server), applied to the body as it is sent:
    /// After this many bytes of the body, wait `stallMs` once; -1 = no stall.
    long long stallAfterBytes = -1;
    int stallMs = 0;
    /// Cut the connection after this many bytes of the body; -1 = send it all.
    long long cutAfterBytes = -1;
    /// Pace the body at this many bytes a second; 0 = as fast as the socket takes it.
    long long bytesPerSecond = 0;
};

/// A statistics record or pending event as received by the log service.
struct StoredEvent {
    std::string userId;  // empty for anonymous records
    bool anonymous = false;
    std::string json;  // one element of the posted array, compact
};

/// Tokens issued by the account service.
struct Tokens {
    std::string accessToken;
    std::string refreshToken;
};

/// The dev back end: the REST API over TLS (account, content and log services on one port) with
/// a certificate authority generated at start, and a plain-HTTP file server with ranges.
/// Every request is recorded before it is answered. All methods are safe from any thread.
///
/// Routes: POST "/oauth/token" (password grant by account or by mobile and SMS code, refresh_token
/// grant; form bodies with or without a content type); the sign-in helpers: POST
/// "/api/v1.0/register/sendSMSCode" (SMS code and "subactivecode"), GET "/api/v1.0/captcha/get"
/// (a PNG and its "subActiveCode" header), POST "/api/v1.0/captcha/validate", GET
/// "/api/v1.0/captcha" (a PNG bound to the "SESSION" cookie), GET "/api/v1.0/register/check",
/// POST "/api/v1.0/register", GET "/api/v1.0/register/password", POST "/api/v1.0/register/active",
/// GET and POST "/api/v1.0/user/password" (reset by captcha and SMS code, session-bound), PUT
/// "/api/v1.0/user/name" and "/api/v1.0/user/password" (signed in); PUT and GET "/api/v1.0/record" (gzip or
/// plain JSON object); GET "/api/v1.0/apps/1/latest" (no sign-in); POST "/api/v1.0/data" (signed in) and "/api/v1.0/any/data" (anonymous),
/// each a JSON array; GET "/api/v1.0/gift". All but the token and anonymous routes want
/// "Authorization: Bearer <access token>" and answer 401 otherwise.
///
/// The file server streams any file under its folder for GET and HEAD, with single byte ranges
/// (206, or 416 for a range past the end); GET "/api/v1.0/package/<month code>" (signed in)
/// answers the package info {"month", "md5Code"} of "file/step/package/<Month>.zip" there, or 404
/// ("<Month>.zip.md5" beside the zip, when present, holds the digest announced instead).
///
/// Control routes on the API port, for the program (JSON in and out):
///   GET "/_control/requests", POST "/_control/requests/clear", GET "/_control/events",
///   POST "/_control/expire-tokens", GET "/_control/sms?mobile=", GET "/_control/captcha",
///   POST "/_control/latest-app" with {"version","isForced","appUrl"},
///   POST "/_control/gifts" with {"userId", "gifts":[id...]} (queued for the user's next gift
///   request), POST "/_control/script" with
///   {"method","path","status","body","contentType","headers":{name:value},"delayMs",
///    "drop":"before"|"mid"|"tls","count","stallAfterBytes","stallMs","cutAfterBytes","bytesPerSecond"}.
class DevServer {
public:
    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    /// Writes the certificates, loads saved records and starts listening; false (and a log
    /// line) when a port cannot be bound or a file cannot be written.
    bool start();
    /// Stops both listeners and waits for every connection to close. Idempotent.
    void stop();
    bool running() const;

    int apiPort() const;
    int filesPort() const;
    /// "https://127.0.0.1:<port>" and "http://127.0.0.1:<port>".
    std::string apiBaseUrl() const;
    std::string filesBaseUrl() const;
    /// The test CA (PEM) that signs the server certificate; clients add it as extra CA file.
    std::string caFile() const;
    std::string filesDir() const;

    // Accounts, tokens and stored data.
    void addAccount(const Account& account);
    /// Issues tokens for a user as a successful password grant would.
    Tokens issueTokens(const std::string& userId);
    /// Every access token issued so far answers 401 from now on; refresh tokens stay valid.
    void expireAccessTokens();
    /// Makes any text a valid refresh token of the user (for tokens with characters that need
    /// form encoding).
    void addRefreshToken(const std::string& refreshToken, const std::string& userId);
    /// Refresh grants answered so far (successful or not).
    int refreshGrants() const;
    /// The user's saved record text, if one was uploaded or set.
    std::optional<std::string> record(const std::string& userId) const;
    void setRecord(const std::string& userId, const std::string& json);
    std::vector<StoredEvent> events() const;
    /// Queues a gift for the user's next gift request.
    void addGift(const std::string& userId, const std::string& giftId);
    /// What the version check (GET "/api/v1.0/apps/1/latest") answers: "version", "isForced"
    /// and "appUrl" (default "1.0.0", "0", "https://apps.kids-learning.example/app").
    void setLatestApp(const std::string& version, const std::string& isForced, const std::string& appUrl);
    /// The last SMS code sent to the number (login code, registration password or reset code).
    std::string smsCode(const std::string& mobile) const;
    /// The text of the last captcha picture handed out.
    std::string lastCaptchaText() const;
    /// The account of a user id (registered or changed through the routes), if there is one.
    std::optional<Account> account(const std::string& userId) const;

    // Scripts: each request consumes one count of the first script matching its method and path.
    /// `method` "" matches any method; `path` is matched without the query.
    void script(const std::string& method, const std::string& path, const ReplyScript& reply, int count = 1);
    void failNext(const std::string& path, int status, int count = 1);
    void delayNext(const std::string& path, int delayMs, int count = 1);
    void dropNext(const std::string& path, int count = 1);
    /// Answers 200 with a body that is not JSON.
    void garbleNext(const std::string& path, int count = 1);
    /// Package files: the next GETs of the path stall for `ms` after `afterBytes` bytes of body.
    void stallNext(const std::string& path, long long afterBytes, int ms, int count = 1);
    /// Package files: the next GETs of the path are cut after `afterBytes` bytes of body.
    void cutNext(const std::string& path, long long afterBytes, int count = 1);
    /// Adds the scripts of a JSON array (or one object) in the control route's form; false, and
    /// none added, when one lacks a "path" or the text is no JSON.
    bool loadScripts(const std::string& json);
    void clearScripts();

    // What arrived (control routes under "/_control/" are not recorded).
    std::vector<ReceivedRequest> requests() const;
    std::vector<ReceivedRequest> requestsTo(const std::string& path) const;
    void clearRequests();
    /// Waits until at least `count` requests have been recorded since the last clear (the latest
    /// 20000 are kept).
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace devserver
