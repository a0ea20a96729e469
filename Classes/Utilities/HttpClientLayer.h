#pragma once

// The modal request layer: the one way the screens talk to the back end.
//
// How a screen uses it (see also Utilities/RestApi.h for the routes):
//   - create it on first use and add it at z-order 9999: `requestLayer = HttpClientLayer::create();
//     addChild(requestLayer, 9999);`
//   - start a request with a tag of the screen's own and one member callback:
//     `requestLayer->startRoute(restapi::Route::giftRecord, 1, this, &LodingLayer::requestCallback);`
//     (or `startRequestWithData` with the URL, body, method and flags spelled out);
//   - in the callback (`void requestCallback(engine::Ref* object)`), cast the object to
//     HttpClientLayerRet, dispatch on `tag`, read `responseData` only when `succeeded`, and hide
//     the layer (`requestLayer->setVisible(false)`) when done. Start no new request on the same
//     layer from inside the callback.
// While a request runs the layer swallows every touch on the screen, shows a spinner after
// 0.5 s, offers retry and cancel on a failed transfer, shows the server's message on an error
// status, refreshes the tokens once on a 401 and resends, and signs out when the refresh token is
// refused (the receiver then hears nothing). A refresh that fails otherwise keeps the sign-in and
// is handled like a failed request (with "try again" refreshing before it resends). Overlapping requests are each answered with their
// own tag and target; while one of them waits for the user on a frame the layer stays visible.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Utilities/RestApi.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Label;
class SkeletonAnimation;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

struct RefreshResult;

/// What a receiver is handed: the outcome of one request. Valid only while the callback runs.
class HttpClientLayerRet : public engine::Ref {
public:
    HttpClientLayerRet() = default;
    ~HttpClientLayerRet() override;

    bool succeeded = false;
    /// The caller's tag of the request this answers.
    int tag = 0;
    /// The reply's HTTP status on a success; 0 whenever `succeeded` is false.
    long status = 0;
    /// The reply body on a success; null whenever `succeeded` is false.
    const std::vector<char>* responseData = nullptr;

    /// The body as text ("" without one).
    std::string text() const { return responseData ? std::string(responseData->begin(), responseData->end()) : ""; }
};

class HttpClientLayer : public engine::Layer {
public:
    using Callback = std::function<void(engine::Ref*)>;

    ENGINE_CREATE_FUNC(HttpClientLayer)
    ~HttpClientLayer() override;

    bool init() override;
    void update(float dt) override;

    /// Starts one request. Dropped without a trace within 500 ms of the previous start or of a
    /// tap on the failure frame. `data` is copied up to its zero; `length` bytes of it are sent.
    /// `method`: 0 GET, 1 POST, 2 PUT, 3 DELETE. `skipErrorFrame`: a failed transfer goes
    /// straight to the callback with `succeeded` false. `jsonContent`: the JSON content type is
    /// sent when the method is not GET. `multipart` changes nothing. The callback runs at most
    /// once per start, with this start's tag, and only while `target` is alive.
    template <class T>
    void startRequestWithData(int tag, T* target, void (T::*callback)(engine::Ref*), const std::string& url,
                              const char* data, uint32_t length, int method, bool skipErrorFrame, bool jsonContent,
                              bool multipart) {
        start(tag, target, [target, callback](engine::Ref* result) { (target->*callback)(result); }, url, data, length,
              method, skipErrorFrame, jsonContent, multipart);
    }
    /// A route of the request table with its method, flags and URL (arguments as for restapi::url).
    template <class T>
    void startRoute(restapi::Route route, int tag, T* target, void (T::*callback)(engine::Ref*),
                    const std::string& body = "", std::initializer_list<std::string> urlArgs = {}) {
        const restapi::RouteSpec& spec = restapi::spec(route);
        startRequestWithData(tag, target, callback, restapi::url(route, urlArgs), body.c_str(),
                             static_cast<uint32_t>(body.size()), spec.method, spec.quiet, spec.json, false);
    }
    void start(int tag, engine::Ref* target, Callback callback, const std::string& url, const char* data,
               uint32_t length, int method, bool skipErrorFrame, bool jsonContent, bool multipart);

    /// Request state: 0 end, 1 sending, 2 network failure, 3 server error, 4 cancelled.
    int getState() const { return state; }
    /// Requests started and not yet delivered or dropped.
    std::size_t openRequests() const { return calls.size(); }
    /// The message the server-error frame shows ("" before it was first shown).
    std::string getErrorMessage() const;

    /// Wall-clock milliseconds in 32 bits (wrapping), the clock of the 500 ms guard.
    static int32_t getCurrentTime();

    /// Node names, for scripts and tests.
    static constexpr const char* kSpinnerName = "httpSpinner";
    static constexpr const char* kBadFrameName = "httpBadFrame";
    static constexpr const char* kCancelName = "httpCancel";
    static constexpr const char* kTryAgainName = "httpTryAgain";
    static constexpr const char* kErrorFrameName = "httpErrorFrame";
    static constexpr const char* kSureName = "httpSure";

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    HttpClientLayer();

private:
    // One started request: what the layer resends and whom it answers. Each start keeps its
    // own, so that overlapping requests are answered each with its own tag and target.
    struct Call {
        int id = 0;
        int tag = 0;
        engine::WeakRef<engine::Ref> target;
        Callback callback;
        std::string url;
        std::string body;
        uint32_t bodyLength = 0;
        int method = 0;
        bool skipErrorFrame = false;
        bool jsonContent = false;
        bool multipart = false;
        // A 401 is refreshed and resent once; a second 401 is an error status.
        bool refreshed = false;
        // Its refresh failed: "try again" refreshes before it resends.
        bool refreshFirst = false;
        bool cancelled = false;
        // What the server-error frame reads for this call.
        long errorStatus = 0;
        std::string errorBody;
    };

    void threadingDealRequest(Call& call);
    void threadingDealRequest_refreshToken(int callId);
    void onHttpRequestCompleted(int callId, engine::HttpResponse* response);
    void onRefreshed(int callId, const RefreshResult& result);

    void showHttpingFrame(bool show);
    void showHttpBadFrame(bool show);
    void showHttpOkErrFrame(bool show);
    void clearAllFrame();
    void endRequest();
    void httpBadCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void httpOkErrCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    /// Hands the call's outcome to its receiver (once) and forgets the call.
    void deliver(int callId, bool succeeded, const std::vector<char>* data);
    /// Puts the call in front of the user on a frame (2 network failure, 3 server error).
    void holdOnFrame(Call& call, int frameState);
    /// The state that follows from the open calls and the frames waiting for the user.
    void settleState();
    Call* find(int callId);
    bool passesGuard();

    engine::WeakRef<engine::Ref> target;
    Callback callback;
    HttpClientLayerRet result;
    engine::Size visibleSize;
    engine::ui::Button* blockerButton = nullptr;
    engine::Sprite* spinnerSprite = nullptr;
    engine::SkeletonAnimation* spinnerAnimation = nullptr;
    engine::Sprite* badFrame = nullptr;
    engine::Label* badTitleLabel = nullptr;
    engine::Label* badHintLabel = nullptr;
    engine::ui::Button* cancelButton = nullptr;
    engine::ui::Button* tryAgainButton = nullptr;
    engine::Sprite* errorFrame = nullptr;
    engine::Label* errorLabel = nullptr;
    engine::ui::Button* sureButton = nullptr;
    int state = 0;
    int shownState = 0;
    long responseCode = 0;
    rapidjson::Document replyDoc;
    int32_t lastStartMs = 0;

    std::map<int, Call> calls;
    // Calls waiting for the user on a frame, the front one shown; with their frame state.
    std::deque<std::pair<int, int>> framed;
    int shownCall = 0;
    int nextCallId = 0;
    std::string errorMessage;
};
