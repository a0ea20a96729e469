#pragma once

#include <string>

/// Where the back-end requests go. Each service host is a host name with an optional ":port";
/// URLs are formed as scheme + environment prefix + host + path. The defaults are the
/// production names; tests and the desktop app point the hosts at the dev back end
/// ("127.0.0.1:PORT"). Set before the first request is sent; read from any thread afterwards.
struct ServiceHosts {
    /// Inserted before every service host name; empty in every build of the app.
    std::string environmentPrefix;
    /// OAuth tokens, registration, captchas, user name and password (HTTPS).
    std::string account = "account.kids-learning.example";
    /// Version check, saved user record, gifts, package info (HTTPS).
    std::string content = "content.kids-learning.example";
    /// Statistics and pending user events (HTTPS).
    std::string log = "log.kids-learning.example";
    /// The game initialisation server (plain HTTP).
    std::string gameInit = "gameinit.kids-learning.example";
    /// Base addresses of the month package files (scheme, host and a trailing slash).
    std::string packageFiles = "http://files.kids-learning.example/";
    std::string fallbackFiles = "http://files2.kids-learning.example/";

    /// "https://" + prefix + host + path.
    std::string secureUrl(const std::string& host, const std::string& path) const {
        return "https://" + environmentPrefix + host + path;
    }
    /// "http://" + prefix + host + path.
    std::string plainUrl(const std::string& host, const std::string& path) const {
        return "http://" + environmentPrefix + host + path;
    }
};

/// The process-wide hosts the app's requests use.
ServiceHosts& serviceHosts();
