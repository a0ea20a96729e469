#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace desktop {

/// The host side of the package download's name resolution: `start` looks the URL's host up
/// on a worker thread; until that finishes the resolved URL is "", then it is the URL with the
/// host replaced by the address. A host that cannot be looked up (or a URL that cannot be
/// read) gives the URL unchanged, so the download goes on and fails on its own terms. Each host
/// is looked up once. Safe from any thread; a lookup still running when the resolver goes keeps
/// its own state and ends quietly.
class HostResolver {
public:
    /// Turns a host name into a numeric address ("" when it has none). Runs on a worker thread.
    using Lookup = std::function<std::string(const std::string& host)>;

    /// getaddrinfo, first address of any family.
    HostResolver();
    explicit HostResolver(Lookup lookup);
    ~HostResolver();

    /// Starts the lookup of the URL's host unless it ran or runs already.
    void start(const std::string& url);
    /// "" while the lookup runs; then the URL by address (starts the lookup when nobody did).
    std::string resolvedUrl(const std::string& url);
    /// The address of the URL's host; "" until known or when it has none.
    std::string address(const std::string& url);
    /// The URL's host name as a Host header names it: with ":port" when the URL gives one.
    static std::string hostHeader(const std::string& url);
    /// The URL's host name alone (IPv6 literals without brackets); "" when unreadable.
    static std::string hostName(const std::string& url);
    /// The URL with its host replaced by the numeric address; "" when unreadable.
    static std::string withHost(const std::string& url, const std::string& address);

    /// getaddrinfo with no service: the first address as text, or "".
    static std::string systemLookup(const std::string& host);

private:
    struct Entry {
        bool done = false;
        std::string address;
    };
    struct State {
        std::mutex mutex;
        std::map<std::string, Entry> hosts;
    };
    // Starts the lookup of the host unless it ran or runs already.
    void ensureStarted(const std::string& host);

    Lookup _lookup;
    std::shared_ptr<State> _state;
};

}  // namespace desktop
