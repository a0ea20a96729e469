#pragma once

#include <functional>
#include <string>

#include "Utilities/RestApi.h"

namespace engine {
class HttpResponse;
class Ref;
}  // namespace engine

/// What became of one token refresh.
enum class RefreshOutcome {
    /// A usable token reply was stored: resend what got the 401.
    Stored,
    /// Refused (401), failed in transfer, or a JSON reply that is not a usable token reply: the
    /// user has been signed out towards the login screen.
    SignedOut,
    /// A reply that is not JSON (2xx or another status).
    NotJson,
    /// Another status with a JSON body (kept in `body`).
    ErrorStatus,
};

struct RefreshResult {
    RefreshOutcome outcome = RefreshOutcome::SignedOut;
    long status = 0;
    std::string body;
};

/// The token refresh of the whole app: one refresh at a time, whoever asks. A caller that asks
/// while one is under way sends nothing and is told the outcome of the one in flight, as its
/// sender is. Main thread only.
class TokenRefresh {
public:
    using Waiter = std::function<void(const RefreshResult&)>;

    /// Sends layerTokenRefresh (the request layer's form) or tokenRefresh (Global's form) unless a refresh is
    /// under way; either way `waiter` is called once with the outcome, if `owner` is still alive by then. A
    /// refused refresh signs out once, in the form of the route in flight: layerTokenRefresh switches the
    /// music on and restarts the stage music, tokenRefresh also switches the effects on.
    static void request(restapi::Route route, engine::Ref* owner, Waiter waiter);
    /// The reply of the refresh (the HTTP client's hand-over calls it; a fuzz target may feed
    /// replies directly): judges and stores the token reply, signs out when it is refused, and
    /// tells every waiter.
    static void receive(engine::HttpResponse* response);
    /// A refresh has been sent and not answered yet.
    static bool inFlight();
    /// Tests: forgets a refresh in flight and its waiters.
    static void reset();
};

/// Signs the user out: empty access token and stored refresh token, music switched on (and the
/// effects when `effectsToo`), the stage music restarted in a loop, and the login screen made by
/// `Global::loginSceneMaker` replaces the running scene (a log line when there is none).
void signOutToLoginScreen(bool effectsToo);
