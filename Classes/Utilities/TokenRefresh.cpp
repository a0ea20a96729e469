/*
 * Renews the access token for the whole app through one shared state. request queues the caller
 * and sends only when no refresh is under way; the reply comes back through finish to receive,
 * where judge sorts it into an outcome and stores a usable one. A refusal signs the user out
 * before the waiters are told. State is kept without a lock, so all of it belongs on one thread.
 */
#include "Utilities/TokenRefresh.h"

#include <rapidjson/document.h>

#include <vector>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "Utilities/TokenReply.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Director.h"
#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scene.h"

namespace {

constexpr const char* kStageMusic = "UILayer/music/system_stage_bgm.mp3";
constexpr const char* kNoticeFont = "Helvetica";
constexpr float kNoticeSize = 32.f;
constexpr float kNoticeTopMargin = 60.f;
constexpr float kNoticePadding = 24.f;

// The owner is held weakly: waiting for a reply does not keep it alive, and its waiter is skipped
// once it is gone.
struct Waiting {
    engine::WeakRef<engine::Ref> owner;
    TokenRefresh::Waiter waiter;
};

struct State {
    bool inFlight = false;
    restapi::Route route = restapi::Route::layerTokenRefresh;
    std::vector<Waiting> waiting;
    // Bumped by reset, so that a reply of a forgotten refresh is ignored.
    int generation = 0;
};

// Created on first use and kept for the life of the program.
State& state() {
    static State s;
    return s;
}

bool isJson(const std::string& body) {
    rapidjson::Document doc;
    userdoc::ParseFailure failure;
    return userdoc::parseJson(body, doc, failure);
}

// The order of the checks decides the outcome. After a completed transfer, a 401 with the error
// "invalid_grant" is a refusal, a 401 with another error in JSON is ErrorStatus, a 503 with an
// HTML page is Unusable, and so is a 200 whose JSON lacks a token.
RefreshResult judge(engine::HttpResponse* response) {
    RefreshResult result;
    result.status = response ? response->getResponseCode() : 0;
    if (!response || !response->isSucceed()) {
        engine::log("token refresh failed in transfer (%s); the sign-in is kept",
                    response ? response->getErrorBuffer().c_str() : "no reply");
        result.outcome = RefreshOutcome::TransferFailed;
        return result;
    }
    result.body = response->getResponseDataString();
    engine::log("token reply received (status %ld, %zu bytes)", result.status, result.body.size());
    // Refusals are picked out before the general status check, which would otherwise class them as
    // ErrorStatus and keep the sign-in.
    if (TokenRefresh::refusesGrant(result.status, result.body)) {
        engine::log("token refresh refused (status %ld); signing out", result.status);
        result.outcome = RefreshOutcome::SignedOut;
        return result;
    }
    bool json = isJson(result.body);
    if (result.status < 200 || result.status > 299) {
        engine::log("token refresh answered with status %ld; the sign-in is kept", result.status);
        result.outcome = json ? RefreshOutcome::ErrorStatus : RefreshOutcome::Unusable;
        return result;
    }
    // Set ahead for both failures below; only a reply that has been parsed and stored changes it
    // to Stored.
    result.outcome = RefreshOutcome::Unusable;
    if (!json) {
        engine::log("Parsing to document faileure");
        engine::log("token reply is no JSON; the sign-in is kept");
        return result;
    }
    TokenReply reply;
    std::string reason;
    if (!TokenReply::parse(result.body, reply, reason)) {
        engine::log("Parsing to document faileure");
        engine::log("token reply unusable (%s); the sign-in is kept", reason.c_str());
        return result;
    }
    reply.store();
    engine::log("token refresh done");
    result.outcome = RefreshOutcome::Stored;
    return result;
}

// The check is made here and not in receive, so a reply handed straight to receive is always
// judged.
void finish(engine::HttpResponse* response, int generation) {
    if (generation != state().generation) return;
    TokenRefresh::receive(response);
}

}  // namespace

void TokenRefresh::receive(engine::HttpResponse* response) {
    State& s = state();
    const engine::HttpRequest* request = response ? response->getHttpRequest() : nullptr;
    if (request) engine::log("%s completed", request->getTag().c_str());
    if (response) Global::getInstance()->lastRequestSucceeded = response->isSucceed();
    RefreshResult result = judge(response);
    // Copied before the waiters run, because a waiter may start a new refresh that overwrites the
    // route.
    restapi::Route route = s.route;
    std::vector<Waiting> waiting;
    // The queue is emptied and the flag cleared before anyone is called. A waiter can then call
    // request again: it joins a new queue and really sends, and the list walked below does not
    // change under the loop.
    waiting.swap(s.waiting);
    s.inFlight = false;
    if (result.outcome == RefreshOutcome::SignedOut)
        signOutToLoginScreen(route == restapi::Route::tokenRefresh, TokenRefresh::kSignInExpiredText);
    for (Waiting& w : waiting)
        if (w.owner.get()) w.waiter(result);
}

void TokenRefresh::request(restapi::Route route, engine::Ref* owner, Waiter waiter) {
    State& s = state();
    // Queued before the check for a running refresh, so the caller who sends and those who join
    // later are told in the same way. A joiner's own route is not used; the route of the refresh
    // in flight decides how a sign-out is done.
    s.waiting.push_back(Waiting{engine::WeakRef<engine::Ref>(owner), std::move(waiter)});
    if (s.inFlight) {
        engine::log("token refresh already under way; waiting for its reply");
        return;
    }
    // Set before sending, so that a reply handled within send would still leave the flag cleared.
    s.inFlight = true;
    s.route = route;
    engine::HttpRequest* request = restapi::makeRequest(route, restapi::refreshBody());
    // The callback carries the value from the time of sending: sent at 0, a reset makes it 1, and
    // finish drops the late reply.
    int generation = s.generation;
    // No target: the outcome is for every waiter, whichever of them is still alive.
    request->setResponseCallback(
        [generation](engine::HttpClient*, engine::HttpResponse* response) { finish(response, generation); });
    engine::log("token refresh sent (%s)", restapi::name(route).c_str());
    restapi::send(request);
    request->release();
}

bool TokenRefresh::inFlight() {
    return state().inFlight;
}

// Forgotten waiters are never called. The next request can send at once, even if the old reply is
// still to come.
void TokenRefresh::reset() {
    State& s = state();
    s.inFlight = false;
    s.waiting.clear();
    ++s.generation;
}

bool TokenRefresh::refusesGrant(long status, const std::string& body) {
    // Other statuses never sign out, whatever their body says: a 500 with "invalid_grant" returns
    // false.
    if (status != 400 && status != 401) return false;
    rapidjson::Document doc;
    userdoc::ParseFailure failure;
    // FindMember may only be used on an object, so an array or a bare value is turned away first.
    if (!userdoc::parseJson(body, doc, failure) || !doc.IsObject()) return false;
    auto error = doc.FindMember("error");
    if (error == doc.MemberEnd() || !error->value.IsString()) return false;
    std::string code = error->value.GetString();
    return code == "invalid_grant" || code == "invalid_token";
}

void signOutToLoginScreen(bool effectsToo, const std::string& notice) {
    Global* global = Global::getInstance();
    global->setAccessToken("");
    // The value comes first and the key second.
    Global::saveString("", "refresh_token");
    AudioGlobal* audio = AudioGlobal::getInstance();
    // Music is enabled before the stage music is started, so that a player's earlier "off" does
    // not hold for the login screen.
    audio->setBackgroundMusicEnabled(true);
    if (effectsToo) audio->setEffectEnabled(true);
    audio->stopBackgroundMusic(true);
    audio->playBackgroundMusic(kStageMusic, true);
    engine::Scene* login = Global::loginSceneMaker ? Global::loginSceneMaker() : nullptr;
    // By now the tokens are cleared and the music restarted; only the change of scene is left out.
    if (!login) {
        engine::log("signed out, but there is no login screen to show");
        return;
    }
    if (!notice.empty()) {
        engine::log("signed out: %s", notice.c_str());
        // Dark brown on a cream band above the form: readable on whatever the page shows.
        if (engine::Label* label = engine::Label::createWithSystemFont(notice, kNoticeFont, kNoticeSize)) {
            engine::Size visible = engine::Director::getInstance()->getVisibleSize();
            engine::Size text = label->getContentSize();
            // The padding adds 24 on the left and right, but 12 above and below. A text of 300 by
            // 40 gets a band of 348 by 64.
            engine::Size band(text.width + 2 * kNoticePadding, text.height + kNoticePadding);
            if (auto* backing = engine::LayerColor::create(engine::Color4B(255, 246, 225, 235), band.width, band.height)) {
                // The formula takes the position as the band's lower left corner. On a 1136 by 640
                // view that band goes to (394, 548), with its middle 60 below the top edge.
                backing->setPosition(engine::Vec2((visible.width - band.width) / 2,
                                                  visible.height - kNoticeTopMargin - band.height / 2));
                backing->setName("signOutNoticeBand");
                // The band belongs to the login scene, not the one being replaced, and so goes
                // away together with it.
                login->addChild(backing, 9999);
                label->setTextColor(engine::Color4B(90, 50, 20, 255));
                label->setPosition(engine::Vec2(band.width / 2, band.height / 2));
                label->setName(kSignOutNoticeName);
                backing->addChild(label);
            }
        }
    }
    // Reached even when the label or the band could not be made: a missing notice does not hold up
    // the sign-out.
    engine::Director::getInstance()->replaceScene(login);
}
