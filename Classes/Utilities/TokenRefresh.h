#pragma once

#include <functional>
#include <string>

#include "Utilities/RestApi.h"

namespace engine {
class HttpResponse;
class Ref;
}  // namespace engine

/// What became of one token refresh. Only a refusal of the refresh token itself signs out; any
/// other failure keeps the stored sign-in (the child plays on the device's record) and the next
/// request that meets a 401 refreshes again.
enum class RefreshOutcome {
    /// A usable token reply was stored: resend what got the 401.
    Stored,
    /// The refresh token was refused (status 400 or 401 with the OAuth error "invalid_grant" or
    /// "invalid_token"): the user has been signed out towards the login screen.
    SignedOut,
    /// No reply: no network, a cut reply, a TLS error, a timeout.
    TransferFailed,
    /// A reply that is not JSON, or a 2xx JSON that is no usable token reply.
    Unusable,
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
    /// music on and restarts the stage music, tokenRefresh also switches the effects on; the login
    /// form then says kSignInExpiredText.
    static void request(restapi::Route route, engine::Ref* owner, Waiter waiter);
    /// The reply of the refresh (the HTTP client's hand-over calls it; a fuzz target may feed
    /// replies directly): judges and stores the token reply, signs out when it is refused, and
    /// tells every waiter.
    static void receive(engine::HttpResponse* response);
    /// A refresh has been sent and not answered yet.
    static bool inFlight();
    /// Tests: forgets a refresh in flight and its waiters.
    static void reset();

    /// A reply that refuses the refresh token itself: status 400 or 401 and a JSON object whose
    /// "error" is "invalid_grant" or "invalid_token".
    static bool refusesGrant(long status, const std::string& body);

    /// What the login form says after a refused refresh.
    static constexpr const char* kSignInExpiredText = "登录已过期，请重新登录";
};

/// Signs the user out: empty access token and stored refresh token, music switched on (and the
/// effects when `effectsToo`), the stage music restarted in a loop, and the login screen made by
/// `Global::loginSceneMaker` replaces the running scene (a log line when there is none), with
/// `notice` (when not empty) on it until the next scene. The user's files stay as they are.
void signOutToLoginScreen(bool effectsToo, const std::string& notice = "");
/// Node name of that notice.
inline constexpr const char* kSignOutNoticeName = "signOutNotice";
