/*
 * Resolves the host of a URL on a detached worker thread and rewrites the URL with the numeric
 * address, using libcurl's URL parser. A mutex-guarded map holds one entry per host, inserted
 * before its worker starts and marked done once the lookup returns. Workers share ownership of
 * that map, so they can finish after the resolver is gone.
 */
#include "HostResolver.h"

#include <curl/curl.h>
#include <netdb.h>
#include <sys/socket.h>

#include <thread>

#include "engine/Log.h"
#include "engine/WorkInFlight.h"

namespace desktop {
namespace {

// One URL part as curl reads it; "" when the URL or the part is missing.
std::string urlPart(const std::string& url, CURLUPart part) {
    CURLU* handle = curl_url();
    if (!handle) return "";
    std::string out;
    // The flag lets URLs parse even when their scheme is one libcurl does not support.
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* value = nullptr;
        if (curl_url_get(handle, part, &value, 0) == CURLUE_OK && value) out = value;
        curl_free(value);
    }
    curl_url_cleanup(handle);
    return out;
}

}  // namespace

HostResolver::HostResolver() : HostResolver(&HostResolver::systemLookup) {}

HostResolver::HostResolver(Lookup lookup) : _lookup(std::move(lookup)), _state(std::make_shared<State>()) {}

HostResolver::~HostResolver() = default;

std::string HostResolver::systemLookup(const std::string& host) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0) {
        engine::log("host resolution: %s: %s", host.c_str(), gai_strerror(rc));
        return "";
    }
    std::string address;
    // Stops at the first address that converts to text; NI_NUMERICHOST prevents a reverse name
    // lookup.
    for (addrinfo* a = found; a && address.empty(); a = a->ai_next) {
        char text[NI_MAXHOST];
        if (getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) == 0)
            address = text;
    }
    freeaddrinfo(found);
    return address;
}

std::string HostResolver::hostName(const std::string& url) {
    std::string host = urlPart(url, CURLUPART_HOST);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return host;
}

std::string HostResolver::hostHeader(const std::string& url) {
    std::string host = urlPart(url, CURLUPART_HOST);
    if (host.empty()) return "";
    std::string port = urlPart(url, CURLUPART_PORT);
    return port.empty() ? host : host + ":" + port;
}

std::string HostResolver::withHost(const std::string& url, const std::string& address) {
    CURLU* handle = curl_url();
    if (!handle) return "";
    std::string out;
    // A colon marks an IPv6 address, which a URL needs in brackets: "::1" becomes "[::1]".
    std::string host = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK &&
        curl_url_set(handle, CURLUPART_HOST, host.c_str(), 0) == CURLUE_OK) {
        char* value = nullptr;
        if (curl_url_get(handle, CURLUPART_URL, &value, 0) == CURLUE_OK && value) out = value;
        curl_free(value);
    }
    curl_url_cleanup(handle);
    return out;
}

void HostResolver::ensureStarted(const std::string& host) {
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        // Checking and claiming the host under one lock keeps two callers from both starting a
        // thread. Failed lookups keep their entry too, so they are not retried.
        if (!_state->hosts.emplace(host, Entry{}).second) return;
    }
    std::shared_ptr<State> state = _state;
    Lookup lookup = _lookup;
    // A headless frame on the manual clock waits for the answer rather than polling past it.
    std::thread([state, lookup, host, work = engine::WorkInFlight::Token()]() mutable {
        // Runs without the lock, so a slow lookup does not block callers asking about other hosts.
        std::string address = lookup(host);
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            Entry& entry = state->hosts[host];
            entry.address = address;
            entry.done = true;
        }
        // Signalled after the entry is filled, so whoever waited for this work finds the answer.
        work.done();
    }).detach();
}

void HostResolver::start(const std::string& url) {
    std::string host = hostName(url);
    if (host.empty()) {
        engine::log("host resolution: no host in \"%s\"", url.c_str());
        return;
    }
    ensureStarted(host);
}

std::string HostResolver::resolvedUrl(const std::string& url) {
    std::string host = hostName(url);
    if (host.empty()) return url;
    ensureStarted(host);
    std::string address;
    {
        std::lock_guard<std::mutex> lock(_state->mutex);
        const Entry& entry = _state->hosts[host];
        // Empty means "ask again", so a failed lookup must return the original URL instead.
        if (!entry.done) return "";
        address = entry.address;
    }
    if (address.empty()) return url;
    std::string replaced = withHost(url, address);
    return replaced.empty() ? url : replaced;
}

std::string HostResolver::address(const std::string& url) {
    std::string host = hostName(url);
    if (host.empty()) return "";
    std::lock_guard<std::mutex> lock(_state->mutex);
    // Uses find because operator[] would insert an entry, and ensureStarted would then take the
    // lookup as already started.
    auto it = _state->hosts.find(host);
    return it != _state->hosts.end() && it->second.done ? it->second.address : "";
}

}  // namespace desktop
