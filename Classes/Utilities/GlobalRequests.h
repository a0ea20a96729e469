#pragma once

// Pieces shared by Global's background requests (record upload, token refresh, pending events,
// statistics) besides their wire form, which Utilities/RestApi.h builds. Internal to the
// Global*.cpp files.

#include <string>
#include <vector>

namespace engine {
class HttpRequest;
}

namespace globalrequests {

/// Switches cookies on and sends the request (the caller keeps its own reference).
void send(engine::HttpRequest* request);

/// The text with every secret the app holds or the request carried (access tokens, refresh
/// tokens, in plain and form-encoded spelling) replaced by "<hidden>", for the log.
std::string withoutSecrets(const std::string& text, const engine::HttpRequest* request);

}  // namespace globalrequests
