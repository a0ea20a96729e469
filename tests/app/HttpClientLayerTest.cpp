// The modal request layer against the dev back end: deliveries, frames, refresh, guards.
#include <gtest/gtest.h>

#ifdef KIDS_HAVE_DEVSERVER

#include <functional>
#include <string>
#include <vector>

#include "UserDocTestSupport.h"
#include "Utilities/HttpClientLayer.h"
#include "Utilities/RestApi.h"
#include "Utilities/TokenRefresh.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"

namespace {

using namespace userdoctest;

// Drives an HttpClientLayer against scripted replies from the dev server and checks what the
// owning screen is told, what the user sees and what was sent. A test signs in, scripts the next
// reply, starts a request through the Receiver and calls answer(), which pumps the replies and
// then gives the layer a frame. Results land in the Receiver's deliveries, while a failure may
// first wait on a frame until a button is tapped. Starts and taps share a 500 ms guard, so tests
// move the clock 0.6 s between them on one layer.
constexpr const char* kRecord = "/api/v1.0/record";
constexpr const char* kGift = "/api/v1.0/gift";
constexpr const char* kToken = "/oauth/token";

// Holds plain copies and no pointer into the result object, so an entry can be read after the
// callback has returned and, through sink, after the screen itself is gone.
struct Delivery {
    int tag;
    bool succeeded;
    // Kept apart from body, because an empty string alone can't tell a result without data from
    // one whose data is empty.
    bool hasData;
    std::string body;
};

// A screen that owns a request layer and records what reaches it.
class Receiver : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(Receiver)
    bool init() override {
        if (!engine::Layer::init()) return false;
        layer = HttpClientLayer::create();
        // The high order puts the request layer above the screen's other children; the touch test
        // adds its button at order 1 and relies on being covered.
        addChild(layer, 9999);
        return true;
    }
    // Called by the layer with the outcome of a request. Hiding the layer is the receiver's job:
    // while it stays visible, its blocker swallows taps meant for the screen below.
    void onResult(engine::Ref* object) {
        auto* r = static_cast<HttpClientLayerRet*>(object);
        deliveries.push_back({r->tag, r->succeeded, r->responseData != nullptr, r->text()});
        // Copies the entry just stored, so both lists agree. The vector belongs to the test and
        // must live longer than this screen.
        if (sink) sink->push_back(deliveries.back());
        layer->setVisible(false);
    }
    // Varies only the path, the tag and the quiet flag. A call within 500 ms of the layer's last
    // start or tap is dropped without a delivery, so callers move the clock first when they want
    // it sent.
    void get(const char* path, int tag, bool quiet = false) {
        layer->startRequestWithData(tag, this, &Receiver::onResult, serviceHosts().secureUrl(serviceHosts().content, path),
                                    "", 0, restapi::kGet, quiet, true, false);
    }
    HttpClientLayer* layer = nullptr;
    std::vector<Delivery> deliveries;
    // Outlives the screen.
    std::vector<Delivery>* sink = nullptr;
};

class HttpClientLayerTest : public ServiceTest {
protected:
    // Leaves a running scene with one Receiver in it and nothing requested yet; the closing step
    // gives the new layer a frame before a test starts its first request.
    void setUpServices() override {
        ServiceTest::setUpServices();
        global()->setHashCodeString("client-code-1");
        scene = runEmptyScene();
        screen = Receiver::create();
        scene->addChild(screen);
        step();
    }
    // Every reply handed over, then a frame for the layer's update.
    void answer() {
        settle();
        step();
    }
    HttpClientLayer* layer() { return screen->layer; }
    // A name that isn't in the scene reads the same as a hidden node, so false covers both a frame
    // that was closed and one that was never built.
    bool visible(const char* name) {
        engine::Node* node = testsupport::findByName(scene, name);
        return node && node->isVisible();
    }
    // Taps a frame button; the guard wants 500 ms since the last start or tap.
    void tapAfterGuard(const char* name) {
        advance(0.6);
        // A fatal assertion needs a void function and leaves only this helper, so after a failed
        // tap the calling test still runs on.
        ASSERT_TRUE(tapWidget(name)) << name;
        step();
    }
    // Signs in first, then gives user 10001 a record with the count 7 as text. The tokens of this
    // sign-in stay in the fixture, where later checks compare them with those in Global.
    void signInWithRecord() {
        signIn();
        dev().setRecord("10001", R"({"dataAcquisition":{"allStarCout":"7"}})");
    }

    // Plain pointers into the scene tree that keep nothing alive. A test that replaces the scene
    // has to set both again or stop using them.
    engine::Scene* scene = nullptr;
    Receiver* screen = nullptr;
};

TEST_F(HttpClientLayerTest, ASuccessReachesTheReceiverOnceWithItsTagAndTheLayerStaysUntilHidden) {
    signInWithRecord();
    screen->get(kRecord, 7);
    EXPECT_TRUE(layer()->isVisible()) << "the screen is blocked at once";
    // The states read in these tests are 0 for idle, 1 for waiting on a reply, 2 for the network
    // frame and 3 for the error frame.
    EXPECT_EQ(layer()->getState(), 1);
    answer();
    ASSERT_EQ(screen->deliveries.size(), 1u);
    EXPECT_EQ(screen->deliveries[0].tag, 7);
    EXPECT_TRUE(screen->deliveries[0].succeeded);
    EXPECT_EQ(screen->deliveries[0].body, R"({"dataAcquisition":{"allStarCout":"7"}})");
    EXPECT_FALSE(visible(HttpClientLayer::kSpinnerName)) << "answered within 0.5 s: no spinner";
    EXPECT_EQ(layer()->getState(), 0);
    EXPECT_TRUE(global()->lastRequestSucceeded);
}

TEST_F(HttpClientLayerTest, TheSpinnerFadesInOnlyAfterHalfASecond) {
    signInWithRecord();
    // The reply is held for 1.5 s, so both looks at the spinner, after 0.4 s and after 0.8 s, fall
    // on either side of the half second while the request is still open.
    dev().delayNext(kRecord, 1500);
    screen->get(kRecord, 1);
    step();
    auto* spinner = testsupport::findByName(scene, HttpClientLayer::kSpinnerName);
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getOpacity(), 0);
    advance(0.4);
    EXPECT_EQ(spinner->getOpacity(), 0);
    advance(0.4);
    EXPECT_GT(spinner->getOpacity(), 0);
    answer();
    EXPECT_EQ(screen->deliveries.size(), 1u);
    EXPECT_FALSE(spinner->isVisible());
}

// The second start comes 0.4 s after the first and is refused before anything is sent, so the
// server counts one request. The third comes after a further 0.6 s and passes, which leaves tags 1
// and 3.
TEST_F(HttpClientLayerTest, AStartWithinHalfASecondOfTheLastIsDroppedAndOneAfterItIsSent) {
    signInWithRecord();
    screen->get(kRecord, 1);
    advance(0.4);
    screen->get(kRecord, 2);  // dropped
    answer();
    EXPECT_EQ(received(kRecord), 1u);
    advance(0.6);
    screen->get(kRecord, 3);
    answer();
    ASSERT_EQ(screen->deliveries.size(), 2u);
    EXPECT_EQ(screen->deliveries[0].tag, 1);
    EXPECT_EQ(screen->deliveries[1].tag, 3);
}

TEST_F(HttpClientLayerTest, OverlappingRequestsAreEachAnsweredWithTheirOwnTag) {
    signInWithRecord();
    dev().delayNext(kRecord, 600);
    screen->get(kRecord, 1);
    advance(0.6);
    screen->get(kGift, 2);
    answer();
    ASSERT_EQ(screen->deliveries.size(), 2u);
    // The replies may come in either order, so each body is matched by the tag it came with and
    // not by its position. The tags are compared afterwards to rule out one request being answered
    // twice.
    for (const Delivery& d : screen->deliveries) {
        EXPECT_TRUE(d.succeeded);
        const char* expected = d.tag == 1 ? "allStarCout" : "Gift";
        EXPECT_NE(d.body.find(expected), std::string::npos) << d.tag;
    }
    EXPECT_NE(screen->deliveries[0].tag, screen->deliveries[1].tag);
    EXPECT_EQ(layer()->openRequests(), 0u);
}

// Two requests share one layer here. The second is delivered while the first still sits on the
// network frame, so tag 2 comes first; the tap then resends the first, and tag 1 follows as the
// second entry. The state returns to 0 once neither is left.
TEST_F(HttpClientLayerTest, AFailureOnTheFrameWaitsWhileALaterRequestIsAnswered) {
    signInWithRecord();
    dev().dropNext(kRecord);
    screen->get(kRecord, 1);
    answer();
    ASSERT_TRUE(visible(HttpClientLayer::kBadFrameName));
    advance(0.6);
    screen->get(kGift, 2);
    answer();
    ASSERT_EQ(screen->deliveries.size(), 1u);
    EXPECT_EQ(screen->deliveries[0].tag, 2);
    EXPECT_TRUE(visible(HttpClientLayer::kBadFrameName)) << "the first request still waits for the user";
    tapAfterGuard(HttpClientLayer::kTryAgainName);
    answer();
    ASSERT_EQ(screen->deliveries.size(), 2u);
    EXPECT_EQ(screen->deliveries[1].tag, 1);
    EXPECT_TRUE(screen->deliveries[1].succeeded);
    EXPECT_FALSE(visible(HttpClientLayer::kBadFrameName));
    EXPECT_EQ(layer()->getState(), 0);
}

TEST_F(HttpClientLayerTest, AReplyWhoseScreenWasReplacedReachesNobody) {
    signInWithRecord();
    dev().delayNext(kRecord, 300);
    std::vector<Delivery> seen;
    // The Receiver is destroyed during this test, so its own list can't be read at the end; the
    // vector on the test's stack can.
    screen->sink = &seen;
    screen->get(kRecord, 1);
    engine::WeakRef<Receiver> weak(screen);
    runEmptyScene();  // the screen's scene is replaced
    // These frames let the replaced scene go. The weak reference then proves that the receiver is
    // gone before the reply is pumped.
    step(2);
    EXPECT_TRUE(weak.expired());
    answer();
    // The request did reach the server, so the empty list means that the reply was withheld and
    // not that nothing was asked.
    EXPECT_EQ(received(kRecord), 1u);
    EXPECT_TRUE(seen.empty());
}

// The expired token makes the first send fail with 401, the layer refreshes, and the same request
// goes out again. One answer() covers the whole chain. The fixture's tokens still hold the old
// access token, Global the new one, which is how the two sends are told apart.
TEST_F(HttpClientLayerTest, A401IsRefreshedOnceAndTheSameRequestResentWithTheNewToken) {
    signInWithRecord();
    dev().expireAccessTokens();
    screen->get(kRecord, 4);
    answer();
    ASSERT_EQ(screen->deliveries.size(), 1u);
    EXPECT_TRUE(screen->deliveries[0].succeeded);
    auto sent = dev().requestsTo(kRecord);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + tokens.accessToken);
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + global()->getAccessToken());
    EXPECT_NE(tokens.accessToken, global()->getAccessToken());
    auto refresh = dev().requestsTo(kToken);
    ASSERT_EQ(refresh.size(), 1u);
    EXPECT_EQ(refresh[0].body, restapi::refreshBody());
    EXPECT_FALSE(refresh[0].hasHeader("Authorization")) << "the layer's refresh set has none";
}

TEST_F(HttpClientLayerTest, A401AfterAGoodRefreshIsDeliveredAsAFailureWithoutASecondRefresh) {
    signInWithRecord();
    // Five 401 replies are more than the layer uses up: one meets the first send and one the
    // resend after the refresh. The request then stops with an error, so the record path counts 2
    // and the token path 1.
    dev().failNext(kRecord, 401, 5);
    screen->get(kRecord, 4);
    answer();
    EXPECT_EQ(received(kToken), 1u);
    EXPECT_EQ(received(kRecord), 2u);
    EXPECT_TRUE(visible(HttpClientLayer::kErrorFrameName)) << "the second 401 is an error status";
    EXPECT_EQ(layer()->getErrorMessage(), "数据异常，请确认后重试！");
    tapAfterGuard(HttpClientLayer::kSureName);
    ASSERT_EQ(screen->deliveries.size(), 1u);
    EXPECT_FALSE(screen->deliveries[0].succeeded);
    EXPECT_FALSE(screen->deliveries[0].hasData);
    EXPECT_EQ(received(kToken), 1u);
}

TEST_F(HttpClientLayerTest, ARefusedRefreshSignsOutToTheLoginScreenAndDeliversNothing) {
    signInWithRecord();
    engine::Scene* login = nullptr;
    Global::loginSceneMaker = [&] {
        login = engine::Scene::create();
        return login;
    };
    // Both switches start off so that the sign-out's effect shows: the music comes back on, the
    // effects stay as they were.
    AudioGlobal::getInstance()->setBackgroundMusicEnabled(false);
    AudioGlobal::getInstance()->setEffectEnabled(false);
    dev().expireAccessTokens();
    Global::saveString("revoked-refresh-token", "refresh_token");  // answered 401 "invalid_token"
    // The sign-out replaces the screen's scene: keep the screen to read what reached it.
    screen->retain();
    screen->get(kRecord, 4);
    answer();
    step(2);
    EXPECT_TRUE(screen->deliveries.empty());
    // Matches the retain above. The scene that owned the screen is already replaced, so the
    // pointer is cleared and not used again.
    screen->release();
    screen = nullptr;
    EXPECT_TRUE(global()->getAccessToken().empty());
    // The fallback "x" would come back if the key were absent; the empty result shows that the
    // entry was overwritten with an empty text.
    EXPECT_EQ(Global::loadString("refresh_token", "x"), "");
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(runningScene(), login);
    EXPECT_TRUE(AudioGlobal::getInstance()->isBackgroundMusicEnabled());
    EXPECT_FALSE(AudioGlobal::getInstance()->isEffectEnabled()) << "the layer's sign-out leaves the effects";
    // The maker returned a bare scene, so a label found in it was added by the sign-out.
    auto* notice = dynamic_cast<engine::Label*>(testsupport::findByName(login, kSignOutNoticeName));
    ASSERT_NE(notice, nullptr) << "the login screen says why";
    EXPECT_EQ(notice->getString(), TokenRefresh::kSignInExpiredText);
}

// A refresh that fails otherwise keeps the sign-in: the request waits on the network frame (or,
// sent quietly, is told at once), and "try again" refreshes before it resends.
TEST_F(HttpClientLayerTest, AFailedRefreshKeepsTheSignInAndTryAgainRefreshesFirst) {
    struct Case {
        const char* name;
        std::function<void(devserver::DevServer&)> failRefresh;
        bool quiet;
        int frame;  // 2 network failure, 3 server error; 0: delivered at once
    };
    const std::vector<Case> cases = {
        {"cut reply", [](devserver::DevServer& d) { d.dropNext(kToken); }, false, 2},
        {"cut reply, quiet request", [](devserver::DevServer& d) { d.dropNext(kToken); }, true, 0},
        {"server error page", [](devserver::DevServer& d) { d.garbleNext(kToken); }, false, 2},
        {"empty token reply",
         [](devserver::DevServer& d) {
             // This is valid JSON that holds no token. It ends on the network frame like a cut
             // reply, whereas the 503 with a JSON body ends on the error frame.
             devserver::ReplyScript reply;
             reply.body = "{}";
             d.script("POST", kToken, reply);
         },
         false, 2},
        {"503 with a JSON body", [](devserver::DevServer& d) { d.failNext(kToken, 503); }, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        signInWithRecord();
        int logins = 0;
        Global::loginSceneMaker = [&] {
            ++logins;
            return engine::Scene::create();
        };
        // A new scene and screen for each case, so neither deliveries nor an open frame carry over
        // from the one before.
        scene = runEmptyScene();
        screen = Receiver::create();
        scene->addChild(screen);
        advance(0.6);
        dev().expireAccessTokens();
        c.failRefresh(dev());
        // Cleared after the sign-in and before the request, so the counts below cover this case's
        // traffic only.
        dev().clearRequests();
        screen->get(kRecord, 3, c.quiet);
        answer();
        EXPECT_EQ(logins, 0);
        EXPECT_EQ(Global::loadString("refresh_token", ""), tokens.refreshToken) << "the stored sign-in is kept";
        if (c.frame == 0) {
            ASSERT_EQ(screen->deliveries.size(), 1u);
            EXPECT_FALSE(screen->deliveries[0].succeeded);
            continue;
        }
        EXPECT_EQ(layer()->getState(), c.frame);
        EXPECT_TRUE(screen->deliveries.empty());
        if (c.frame == 3) {
            tapAfterGuard(HttpClientLayer::kSureName);
            ASSERT_EQ(screen->deliveries.size(), 1u);
            EXPECT_FALSE(screen->deliveries[0].succeeded);
            continue;
        }
        tapAfterGuard(HttpClientLayer::kTryAgainName);
        answer();
        ASSERT_EQ(screen->deliveries.size(), 1u);
        EXPECT_TRUE(screen->deliveries[0].succeeded) << "not the old token's \"数据异常\"";
        EXPECT_EQ(received(kToken), 2u) << "try again refreshed first";
        auto sent = dev().requestsTo(kRecord);
        // One send met the 401 and one followed the second refresh. A third would mean that "try
        // again" had first repeated the request with the expired token.
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[1].header("Authorization"), "Bearer " + global()->getAccessToken());
    }
}

TEST_F(HttpClientLayerTest, AMalformedTokenReplyKeepsTheSignInAndStoresNothing) {
    // Tokens with line breaks would inject header lines into every later request.
    const std::vector<std::string> bodies = {
        R"({"access_token":"a\r\nX-Evil: 1","refresh_token":"refresh-1234","sub":"10001","ucode":"U","nickname":"n"})",
        R"({"access_token":"access-1234","refresh_token":"r\n1","sub":"10001","ucode":"U","nickname":"n"})",
        R"({"refresh_token":"refresh-1234","sub":"10001","ucode":"U","nickname":"n"})",
    };
    // The raw strings keep \r\n as JSON escapes, so the replies parse and the line break appears
    // only in the decoded token. The third body has no access token at all.
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        signInWithRecord();
        int scenes = 0;
        Global::loginSceneMaker = [&] {
            ++scenes;
            return engine::Scene::create();
        };
        dev().expireAccessTokens();
        devserver::ReplyScript reply;
        reply.body = body;
        dev().script("POST", kToken, reply);
        std::vector<Delivery> seen;
        scene = runEmptyScene();
        screen = Receiver::create();
        screen->sink = &seen;
        scene->addChild(screen);
        advance(0.6);
        screen->get(kRecord, 1);
        answer();
        EXPECT_EQ(scenes, 0);
        // The first body carries a usable refresh token and the second a usable access token.
        // Neither may be kept, so a reply has to be checked as a whole before its first value is
        // stored.
        EXPECT_EQ(global()->getAccessToken(), tokens.accessToken) << "nothing of the reply is stored";
        EXPECT_EQ(Global::loadString("refresh_token", ""), tokens.refreshToken);
        EXPECT_TRUE(seen.empty());
        EXPECT_TRUE(visible(HttpClientLayer::kBadFrameName));
        EXPECT_TRUE(logContains("token reply unusable"));
    }
}

// Both starts go through without a pause between them, since the 500 ms guard counts for each
// layer by itself. The refresh reply is held for 400 ms so that the second 401 finds a refresh
// under way and waits for it; one grant then serves both resends.
TEST_F(HttpClientLayerTest, TwoLayersThatMeetA401ShareOneRefreshAndBothResend) {
    signInWithRecord();
    Receiver* second = Receiver::create();
    scene->addChild(second);
    dev().expireAccessTokens();
    dev().delayNext(kToken, 400);
    screen->get(kRecord, 1);
    second->get(kGift, 2);
    answer();
    EXPECT_EQ(dev().refreshGrants(), 1);
    EXPECT_TRUE(logContains("token refresh already under way; waiting for its reply"));
    ASSERT_EQ(screen->deliveries.size(), 1u);
    ASSERT_EQ(second->deliveries.size(), 1u);
    EXPECT_TRUE(screen->deliveries[0].succeeded);
    EXPECT_TRUE(second->deliveries[0].succeeded);
    EXPECT_EQ(received(kGift), 2u);
}

TEST_F(HttpClientLayerTest, GlobalsUploadWaitingOnTheLayersRefreshIsToldItsOutcome) {
    signInWithRecord();
    queueEvents(2);
    // Set to a value other than 0, so that the reset made on hearing of the refresh can be seen.
    global()->uploadingRecordCount = 3;
    dev().expireAccessTokens();
    dev().delayNext(kToken, 400);
    screen->get(kRecord, 1);
    // The layer's refresh has to be under way before Global asks for one; otherwise Global could
    // start its own and there would be nothing to wait on.
    ASSERT_TRUE(pumpUntil([&] { return TokenRefresh::inFlight(); }));
    global()->refreshTokenRequest();  // waits on the layer's refresh
    answer();
    EXPECT_EQ(dev().refreshGrants(), 1);
    EXPECT_EQ(global()->uploadingRecordCount, 0) << "Global heard that the refresh succeeded";
    EXPECT_EQ(screen->deliveries.size(), 1u);
}

// The message depends on status and body together. An IllegalStateException shows the server's own
// text, or the general message when it has none. An invalid_grant gets the login message with
// status 400, but the general one with 403. One layer serves the four cases, so deliveries and the
// request log are emptied in each round.
TEST_F(HttpClientLayerTest, ServerErrorsShowTheMessageOfTheReply) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* message;
        const char* statistic;  // errorDetail of the anonymous record, "" for none
    };
    const std::vector<Case> cases = {
        {"illegal state", 500, R"({"exception":"IllegalStateException","error_description":"账号已锁定"})", "账号已锁定", ""},
        {"illegal state without text", 500, R"({"exception":"IllegalStateException"})", "数据异常，请确认后重试！", ""},
        {"bad grant", 400, R"({"error":"invalid_grant"})", "用户名或密码错误或用户未激活", "用户名或密码错误或用户未激活"},
        {"bad grant as 403", 403, R"({"error":"invalid_grant"})", "数据异常，请确认后重试！", "数据异常"},
    };
    signInWithRecord();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->deliveries.clear();
        dev().clearRequests();
        devserver::ReplyScript reply;
        reply.status = c.status;
        reply.body = c.body;
        dev().script("GET", kRecord, reply);
        advance(0.6);
        screen->get(kRecord, 9);
        answer();
        EXPECT_EQ(layer()->getState(), 3);
        EXPECT_TRUE(visible(HttpClientLayer::kErrorFrameName));
        EXPECT_EQ(layer()->getErrorMessage(), c.message);
        auto* label = testsupport::findByType<engine::Label>(testsupport::findByName(scene, HttpClientLayer::kErrorFrameName));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), c.message);
        // The error statistic is a request of its own, sent because of the reply just handled, so
        // it gets another round of pumping before the log is read.
        settle();
        auto stats = dev().requestsTo("/api/v1.0/any/data");
        if (*c.statistic) {
            ASSERT_EQ(stats.size(), 1u);
            // The search includes the closing quote, so the short text "数据异常" must be the whole
            // value and can't match the start of the longer message shown to the user.
            EXPECT_NE(stats[0].body.find(std::string("\"errorDetail\":\"") + c.statistic + "\""), std::string::npos);
        } else {
            EXPECT_TRUE(stats.empty());
        }
        tapAfterGuard(HttpClientLayer::kSureName);
        ASSERT_EQ(screen->deliveries.size(), 1u);
        EXPECT_FALSE(screen->deliveries[0].succeeded);
        EXPECT_FALSE(visible(HttpClientLayer::kErrorFrameName));
    }
}

// The body decides here and not the status: a 404 with this msg is handed over as a success with
// its text unchanged, so the receiver itself can see that the user has no record yet.
TEST_F(HttpClientLayerTest, ANoUserInfoBodyCountsAsSuccessWhateverTheStatus) {
    signInWithRecord();
    devserver::ReplyScript reply;
    reply.status = 404;
    reply.body = R"({"msg":"相关的用户信息不存在"})";
    dev().script("GET", kRecord, reply);
    screen->get(kRecord, 5);
    answer();
    ASSERT_EQ(screen->deliveries.size(), 1u);
    EXPECT_TRUE(screen->deliveries[0].succeeded);
    EXPECT_EQ(screen->deliveries[0].body, reply.body);
}

// The same status 500 leads to the error frame when its body is JSON. An HTML page is treated like
// a lost connection instead, with state 2 and the offer to try again.
TEST_F(HttpClientLayerTest, AnHtmlErrorShowsTheNetworkFrameAndTryAgainSendsTheSameRequest) {
    signInWithRecord();
    devserver::ReplyScript reply;
    reply.status = 500;
    reply.body = "<html>oops</html>";
    reply.contentType = "text/html";
    dev().script("GET", kRecord, reply);
    screen->get(kRecord, 6);
    answer();
    EXPECT_EQ(layer()->getState(), 2);
    EXPECT_TRUE(visible(HttpClientLayer::kBadFrameName));
    tapAfterGuard(HttpClientLayer::kTryAgainName);
    answer();
    ASSERT_EQ(screen->deliveries.size(), 1u);
    EXPECT_TRUE(screen->deliveries[0].succeeded);
    EXPECT_EQ(received(kRecord), 2u);
    EXPECT_FALSE(visible(HttpClientLayer::kBadFrameName));
}

// About 130,000 nested "[" in an error body or in the token refresh's reply are no JSON: the
// layer offers its network frame as for any body that is not JSON.
TEST_F(HttpClientLayerTest, DeeplyNestedRepliesAreTakenForBodiesThatAreNotJson) {
    // The brackets balance, so these 260,000 characters are refused for their depth and not for a
    // missing bracket.
    const std::string deep = std::string(130000, '[') + std::string(130000, ']');
    for (bool refresh : {false, true}) {
        SCOPED_TRACE(refresh ? "token refresh reply" : "error body");
        signInWithRecord();
        scene = runEmptyScene();
        screen = Receiver::create();
        scene->addChild(screen);
        devserver::ReplyScript reply;
        reply.body = deep;
        if (refresh) {
            dev().expireAccessTokens();
            dev().script("POST", kToken, reply);
        } else {
            reply.status = 500;
            dev().script("GET", kRecord, reply);
        }
        advance(0.6);
        screen->get(kRecord, 7);
        answer();
        answer();
        EXPECT_EQ(layer()->getState(), 2);
        EXPECT_TRUE(visible(HttpClientLayer::kBadFrameName));
    }
}

// A lost connection shows in lastRequestSucceeded at once, but the receiver hears nothing until
// the user chooses. Cancel delivers the failure and restarts the guard, so the start 0.3 s later
// is dropped and the server's count stays at 1.
TEST_F(HttpClientLayerTest, ATransferFailureOffersCancelWhichDeliversAFailureAndGuardsTheNextStart) {
    signInWithRecord();
    dev().dropNext(kRecord);
    screen->get(kRecord, 6);
    answer();
    EXPECT_TRUE(visible(HttpClientLayer::kBadFrameName));
    EXPECT_FALSE(global()->lastRequestSucceeded);
    EXPECT_TRUE(screen->deliveries.empty());
    tapAfterGuard(HttpClientLayer::kCancelName);
    ASSERT_EQ(screen->deliveries.size(), 1u);
    EXPECT_FALSE(screen->deliveries[0].succeeded);
    EXPECT_EQ(received(kToken), 0u);
    advance(0.3);
    screen->get(kRecord, 7);  // within 500 ms of the tap: dropped
    answer();
    EXPECT_EQ(received(kRecord), 1u);
}

TEST_F(HttpClientLayerTest, AQuietRequestDeliversATransferFailureAtOnceWithoutAFrame) {
    signInWithRecord();
    dev().dropNext(kRecord);
    screen->get(kRecord, 3, true);
    answer();
    ASSERT_EQ(screen->deliveries.size(), 1u);
    EXPECT_FALSE(screen->deliveries[0].succeeded);
    EXPECT_FALSE(visible(HttpClientLayer::kBadFrameName));
    EXPECT_EQ(received(kToken), 0u);
    advance(0.6);
    // With the reply held for 1.2 s, the look after 0.8 s comes past the half second at which the
    // spinner starts and before the answer.
    dev().delayNext(kRecord, 1200);
    screen->get(kRecord, 4, true);
    advance(0.8);
    EXPECT_TRUE(visible(HttpClientLayer::kSpinnerName)) << "the next request shows its spinner as usual";
    answer();
}

TEST_F(HttpClientLayerTest, TheBlockerSwallowsTouchesWhileTheLayerIsVisible) {
    signInWithRecord();
    int below = 0;
    auto* under = engine::ui::Button::create();
    // Turned off so that the button keeps the size set on the next line and doesn't take it from
    // its content.
    under->ignoreContentAdaptWithSize(false);
    under->setContentSize(engine::Director::getInstance()->getVisibleSize());
    under->setPosition(engine::Vec2(568, 384));
    under->addClickEventListener([&](engine::Ref*) { ++below; });
    screen->addChild(under, 1);
    dev().delayNext(kRecord, 500);
    screen->get(kRecord, 1);
    // The same point is tapped twice. The first tap falls while the request is open and must not
    // reach the button; the second lands after the delivery, which shows that the button could be
    // hit there.
    tap(engine::Vec2(568, 384));
    EXPECT_EQ(below, 0);
    answer();
    tap(engine::Vec2(568, 384));
    EXPECT_EQ(below, 1) << "the receiver hid the layer";
}

TEST_F(HttpClientLayerTest, NoLogLineHoldsAToken) {
    signInWithRecord();
    dev().expireAccessTokens();
    screen->get(kRecord, 1);
    answer();
    // Read after the refresh, so the search covers what is stored now, next to the old and the new
    // access token.
    std::string refresh = Global::loadString("refresh_token", "");
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.find(tokens.accessToken), std::string::npos) << line;
        EXPECT_EQ(line.find(global()->getAccessToken()), std::string::npos) << line;
        EXPECT_EQ(line.find(refresh), std::string::npos) << line;
    }
}

}  // namespace

#endif
