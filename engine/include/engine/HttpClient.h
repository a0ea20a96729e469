#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"

namespace engine {

/// Asynchronous HTTP client on libcurl with one network thread of its own.
///
/// - `send` is safe from any thread; the client keeps the request until the reply is handed over.
/// - Replies are handed over on the main thread through MainThreadQueue (the frame loop runs it,
///   also while the director is paused), in the order the transfers finish. A reply whose target
///   was destroyed is dropped.
/// - TLS peers are always verified, against the system bundle plus the extra CA file if one is set.
/// - Cookies, once switched on, are shared by all requests and kept in "cookies.txt" in the cookie
///   directory: loaded at first use, saved after replies that changed them.
/// - A request with a header line holding CR, LF or NUL is never sent: it fails with a log line
///   naming the header (its value is not logged).
/// Settings apply to requests sent after the change.
class HttpClient {
public:
    /// The client, created with its thread on first call. Any thread.
    static HttpClient* getInstance();
    /// Stops the network thread (joined before returning) and drops every reply not yet handed
    /// over. Main thread only.
    static void destroyInstance();

    /// Queues the request for sending. Any thread.
    void send(HttpRequest* request);

    /// Switches the shared cookie store on for this client's life. Repeating the call is harmless.
    void enableCookies();
    bool cookiesEnabled() const;
    /// Folder of the cookie file; empty keeps cookies in memory only.
    void setCookieDirectory(const std::string& directory);
    /// Full path of the cookie file, or "" when no directory is set.
    std::string getCookieFilePath() const;

    /// A PEM file of CA certificates trusted in addition to the system bundle; "" for none.
    void setExtraCaFile(const std::string& path);
    std::string getExtraCaFile() const;

    /// Time allowed to connect, and for the whole transfer; going over is a transfer failure.
    void setConnectTimeout(std::chrono::milliseconds timeout);
    void setTransferTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds getConnectTimeout() const;
    std::chrono::milliseconds getTransferTimeout() const;
    /// Bounds of a reply: the body as sent, and a gzip body once inflated. A reply past either is
    /// a failed transfer (no status, a log line); the default is 64 MiB for each.
    static constexpr std::size_t kDefaultMaxReplyBytes = std::size_t(64) << 20;
    static constexpr std::size_t kDefaultMaxDecodedBytes = std::size_t(64) << 20;
    void setMaxReplyBytes(std::size_t bytes);
    void setMaxDecodedBytes(std::size_t bytes);
    std::size_t getMaxReplyBytes() const;
    std::size_t getMaxDecodedBytes() const;
    /// Connections opened at once to one host (further requests wait for a free one); 0 = no limit.
    void setMaxConnectionsPerHost(int count);

    /// Requests sent whose reply has not been handed over (or dropped) yet. Any thread.
    std::size_t pendingCount() const;
    /// Waits until no transfer is queued or running; replies may still wait for the main thread.
    /// True when idle before the timeout. Any thread; moves no clock.
    bool waitIdle(std::chrono::milliseconds timeout);
    /// Main thread: runs main-thread tasks until every sent request has been answered, including
    /// requests sent from callbacks meanwhile. True when settled before the timeout.
    bool settle(std::chrono::milliseconds timeout = std::chrono::seconds(30));

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();
    struct Impl;
    Impl* _impl;
    int _workSource = 0;
};

}  // namespace engine
