#pragma once

// Pieces shared by Global's background requests (record upload, token refresh, pending events,
// statistics). Internal to the Global*.cpp files.

#include <string>
#include <vector>

namespace engine {
class HttpRequest;
}

namespace globalrequests {

inline constexpr const char* kJsonUtf8 = "Content-Type: application/json; charset=utf-8";
inline constexpr const char* kJson = "Content-Type: application/json";
inline constexpr const char* kClientId = "pm-tarvo-child-app";

/// Global's request headers: "Code", the content-type line when given, "Authorization" while a
/// token is held, "appVersion".
std::vector<std::string> requestHeaders(const char* contentTypeLine);

/// Switches cookies on and sends the request (the caller keeps its own reference).
void send(engine::HttpRequest* request);

/// The text with every secret the app holds or the request carried (access tokens, refresh
/// tokens, in plain and form-encoded spelling) replaced by "<hidden>", for the log.
std::string withoutSecrets(const std::string& text, const engine::HttpRequest* request);

/// Form encoding of one value (RFC 3986 unreserved characters stay, everything else is %XX).
std::string formEncode(const std::string& value);

}  // namespace globalrequests
