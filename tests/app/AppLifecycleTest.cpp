/*
 * Runs the application object through launch, background and foreground and checks what it leaves
 * in the director, the recorded audio calls, the key-value store and the log. All tests but the
 * first two launch the app before anything else is asked of it. The order of a handler's steps is
 * read from the log: observers write a line when a notification arrives, and line positions are
 * then compared. Whether a user counts as signed in depends on the stored refresh token, which the
 * tests set or blank at the point where it should start to matter.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppLifecycle.h"
#include "AppTestFixture.h"
#include "UILayer/LogoLayer.h"
#include "Utilities/SLInfoForJsonManager.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/Scene.h"
#include "support/LayoutCheck.h"

namespace {

using engine::AudioCall;
using engine::Director;
using engine::ResolutionPolicy;

// The tests search the log for "posted " followed by these names written out, so a changed name
// has to be changed there as well.
constexpr const char* kBackground = "applicationDidEnterBackground";
constexpr const char* kForeground = "applicationWillEnterForeground";
constexpr const char* kStageMusic = "UILayer/music/system_stage_bgm.mp3";

class AppLifecycleTest : public AppTest {
protected:
    // The base fixture is set up first, so the app object is built in an environment that is
    // already prepared.
    void SetUp() override {
        AppTest::SetUp();
        app = std::make_unique<AppLifecycle>();
    }
    // Observers are registered under this fixture and must go before it is destroyed. The app is
    // released last, so it still exists while the base fixture tears down.
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        AppTest::TearDown();
        app.reset();
    }

    // saveString takes the value first and the key second. A non-empty token is all that signed in
    // means here.
    void signIn() { Global::saveString("refresh-token-1", "refresh_token"); }
    // A record last logged in on an earlier day, so the next day test refills the budget.
    void loggedInYesterday() {
        // Parse replaces the whole record. The limit of 20 is the figure the foreground test later
        // looks for in the refill line.
        Global::getInstance()->getUserDataManager()->getUserInfoDoc()->Parse(
            R"({"user":{"parentLimitTime":"20"},"loginTime":{"year":"2021","mon":"8","mday":"5"}})");
    }
    void signOut() { Global::saveString("", "refresh_token"); }

    // Records each notification as a log line, so its place among the handler's steps shows.
    void observe(const char* name) {
        // Registered with the fixture as target, which is how TearDown finds and removes it.
        engine::NotificationCenter::getInstance()->addObserver(
            this, [name](engine::Ref*) { engine::log("posted %s", name); }, name);
    }

    // Index of the first log line holding the text, or -1.
    long lineOf(const std::string& text) const {
        // The first match wins, so a test that cares about one handler clears the log before
        // calling it; otherwise a line from an earlier step could be found instead.
        auto lines = logLines();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos) return static_cast<long>(i);
        return -1;
    }

    std::unique_ptr<AppLifecycle> app;
};

// No launch is needed: the attributes are readable as soon as they have been asked for, and
// building the object already makes it the application instance.
TEST_F(AppLifecycleTest, AsksForAn8888SurfaceWithDepthAndStencil) {
    app->initGLContextAttrs();
    engine::GLContextAttrs attrs = engine::Application::getGLContextAttrs();
    EXPECT_EQ(attrs.redBits, 8);
    EXPECT_EQ(attrs.greenBits, 8);
    EXPECT_EQ(attrs.blueBits, 8);
    EXPECT_EQ(attrs.alphaBits, 8);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    EXPECT_EQ(engine::Application::getInstance(), app.get());
}

// Nothing is launched here, so both entries must be in place once the app object exists.
TEST_F(AppLifecycleTest, TheApplicationObjectTakesTheHostHandOvers) {
    EXPECT_TRUE(engine::HostBridge::hasNativeEntry(Global::kHandOverDeviceId));
    EXPECT_TRUE(engine::HostBridge::hasNativeEntry(Global::kHandOverClientCode));
    engine::HostBridge::callNativeEntry(Global::kHandOverClientCode, "code-9");
    EXPECT_EQ(Global::getInstance()->getHashCodeString(), "code-9");
}

TEST_F(AppLifecycleTest, DesignResolutionPolicyFollowsTheFrameRatio) {
    struct Case {
        float width, height;
        ResolutionPolicy policy;
        float fixedLength;  // of the fixed side
    };
    // The ratio picks one of three layouts. Up to and including 1.34 the height is fixed at 768,
    // so 1340x1000 still belongs there and 1341x1000 does not. Above that the width is fixed at
    // 1136, which still holds for 1334x750 (about 1.779). At 1800x1000 (1.8) and wider the height
    // is fixed at 640.
    const Case cases[] = {
        {2048, 1536, ResolutionPolicy::FIXED_HEIGHT, 768},  // 1.333
        {1920, 1080, ResolutionPolicy::FIXED_WIDTH, 1136},  // 1.778
        {1340, 1000, ResolutionPolicy::FIXED_HEIGHT, 768},  // exactly 1.34
        {1341, 1000, ResolutionPolicy::FIXED_WIDTH, 1136},  {1024, 1024, ResolutionPolicy::FIXED_HEIGHT, 768},
        // Wider than a 16:9 phone: the 640 points of the play area stay in sight.
        {1334, 750, ResolutionPolicy::FIXED_WIDTH, 1136},   {1800, 1000, ResolutionPolicy::FIXED_HEIGHT, 640},
        {2340, 1080, ResolutionPolicy::FIXED_HEIGHT, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)));
        Director* director = Director::getInstance();
        // The frame must be set before the launch, because the launch derives the policy from it.
        // The same app object is launched again for each case.
        director->setFrameSize(engine::Size(c.width, c.height));
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        EXPECT_EQ(director->getResolutionPolicy(), c.policy);
        // The fixed side keeps its design length; the other follows the frame.
        if (c.policy == ResolutionPolicy::FIXED_HEIGHT)
            EXPECT_FLOAT_EQ(director->getVisibleSize().height, c.fixedLength);
        else
            EXPECT_FLOAT_EQ(director->getVisibleSize().width, c.fixedLength);
        // At a width of 1136, a 1920x1080 frame gives 1136 * 1080 / 1920 = 639 points of height,
        // hence a bound just under 640. For 1334x750 the quotient is about 638.7, which meets the
        // bound only when rounded up.
        EXPECT_GE(director->getVisibleSize().height, 639.f);
    }
}

// The layout tests' devices see what the app shows them.
TEST_F(AppLifecycleTest, TheLayoutChecksWindowsAreTheAppsOwn) {
    Director* director = Director::getInstance();
    for (const engine::Size& frame : testsupport::kDeviceFrames) {
        SCOPED_TRACE(testsupport::frameName(frame));
        director->setFrameSize(frame);
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        // Copied before useDeviceFrame sets the window up again, so the two sizes come from
        // separate set-ups. If they differed, the layout tests would be checking windows the app
        // never shows.
        const engine::Size launched = director->getVisibleSize();
        testsupport::useDeviceFrame(frame);
        EXPECT_EQ(director->getVisibleSize(), launched);
    }
}

// A 0x0 frame stands for no window. The 960x640 replacement has a ratio of 1.5, between the two
// limits, so the width is the fixed side.
TEST_F(AppLifecycleTest, WithoutAFrameLaunchMakesA960By640One) {
    Director::getInstance()->setFrameSize(engine::Size(0, 0));
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_EQ(Director::getInstance()->getFrameSize(), engine::Size(960, 640));
    EXPECT_EQ(Director::getInstance()->getResolutionPolicy(), ResolutionPolicy::FIXED_WIDTH);
}

TEST_F(AppLifecycleTest, LaunchSetsSearchPathsReLoginTheLogoScreenAndTheMusic) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());

    const auto& paths = engine::FileUtils::getInstance()->getSearchPaths();
    // Asserted rather than expected, since the next lines index the first two paths.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], tempDir() + "res/");
    EXPECT_EQ(paths[1], tempDir()) << "the writable directory comes after res";
    EXPECT_TRUE(logContains("writable path = " + tempDir()));
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("ReLogin", false));

    engine::Scene* scene = runningScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_NE(testsupport::findByType<LogoLayer>(scene), nullptr);
    EXPECT_TRUE(Global::homeSceneMaker) << "the screens that lead home (the layout page too) use the app's maker";
    EXPECT_TRUE(Global::loginSceneMaker);

    auto music = recorder->recordsOf(AudioCall::PlayMusic);
    // Exactly one start of music: a second would mean the track was restarted during launch. The
    // assert also guards music[0].
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].path, kStageMusic);
    EXPECT_TRUE(music[0].loop);
    EXPECT_FLOAT_EQ(engine::audio().getMusicVolume(), 0.5f);
}

TEST_F(AppLifecycleTest, LaunchRecordsNoSignInAndRunsNoDayCheck) {
    // Signed in on purpose: when signed out, no sign-in would be recorded anyway and the check
    // would prove nothing.
    signIn();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    EXPECT_FALSE(logContains("sign-in"));
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("everyDayOpen"));
}

TEST_F(AppLifecycleTest, WithMusicSwitchedOffLaunchAndForegroundPlayNone) {
    // Switched off before the launch, because the launch is what starts the music.
    engine::UserDefault::getInstance()->setBoolForKey("bBackgroundMusic", false);
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    EXPECT_EQ(recorder->recordsOf(AudioCall::PlayMusic).size(), 0u);
    EXPECT_EQ(recorder->recordsOf(AudioCall::ResumeMusic).size(), 0u);
    EXPECT_EQ(recorder->recordsOf(AudioCall::PauseMusic).size(), 1u) << "a pause always goes through";
}

TEST_F(AppLifecycleTest, BackgroundStopsFramesAndMusicAndPostsLast) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    observe(kBackground);
    // The token is stored after the launch and before the background call, so the sign-out event
    // belongs to that call.
    signIn();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    EXPECT_EQ(recorder->recordsOf(AudioCall::PauseMusic).size(), 1u);
    long signOut = lineOf("\"op\":\"sign-out\"");
    long posted = lineOf("posted applicationDidEnterBackground");
    // lineOf gives -1 for a missing line, and any posted line would then count as later. The
    // assert rules that out before the order is compared.
    ASSERT_GE(signOut, 0);
    EXPECT_GT(posted, signOut);

    unsigned int frames = Director::getInstance()->getTotalFrames();
    // A second of test time passes, and the frame count must stay where it was.
    advance(1.0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames) << "no frames run in the background";
}

TEST_F(AppLifecycleTest, BackgroundWhileSignedOutRecordsNothingButStillPosts) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    observe(kBackground);
    // Two forms of signed out are covered: here the test has stored no token, and in the second
    // call the token is an empty string. Both calls post, hence the count of 2.
    app->applicationDidEnterBackground();
    signOut();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(logContains("sign-out"));
    EXPECT_EQ(logCount("posted applicationDidEnterBackground"), 2u);
}

TEST_F(AppLifecycleTest, ForegroundWhileSignedInRecordsSignInThenStatisticsThenRefill) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    observe(kForeground);
    loggedInYesterday();
    signIn();
    app->applicationDidEnterBackground();
    // Drops the lines of launch and background, so the positions below come from the foreground
    // handler alone.
    clearLog();
    app->applicationWillEnterForeground();

    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_EQ(recorder->recordsOf(AudioCall::ResumeMusic).size(), 1u);
    // From here on the local signIn hides the helper of the same name, so the helper has to be
    // called above.
    long signIn = lineOf("\"op\":\"sign-in\"");
    long statistics = lineOf("\"op\":\"useAndStart\"");
    long refill = lineOf("gameSurplusTime refilled to 20");
    long today = lineOf("today = ");
    long posted = lineOf("posted applicationWillEnterForeground");
    // One assert is enough for the chain: a later line that is missing gives -1, which fails
    // against the position before it.
    ASSERT_GE(signIn, 0);
    EXPECT_GT(statistics, signIn);
    EXPECT_GT(refill, statistics);
    EXPECT_GT(today, refill);
    EXPECT_GT(posted, today);
}

TEST_F(AppLifecycleTest, BackgroundAndForegroundBeforeSignInKeepTheEventsOfTheLastSession) {
    Global::saveString("8", "userid");
    // The file name carries the stored user id, 8, so this is where the manager finds that user's
    // pending events.
    engine::FileUtils::getInstance()->writeStringToFile(R"([{"time":1,"op":"enter-game"},{"time":2,"op":"play-game"}])",
                                                        tempDir() + "UserData8.json");
    signIn();
    // On the logo screen: nothing is loaded yet.
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // Both events are recorded while the stored list is still unread. They must neither overwrite
    // the file nor get lost when it is loaded.
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();

    SLInfoForJsonManager* manager = Global::getInstance()->getUserDataManager();
    manager->initDataForJson("");  // the sign-in that follows
    const rapidjson::Document& events = *manager->getUserDataDoc();
    std::vector<std::string> ops;
    for (const auto& event : events.GetArray()) ops.emplace_back(event["op"].GetString());
    // The stored events come first and the two new ones follow in the order they happened.
    EXPECT_EQ(ops, (std::vector<std::string>{"enter-game", "play-game", "sign-out", "sign-in"}));
}

TEST_F(AppLifecycleTest, ForegroundWhileSignedOutOnlySendsTheStatistics) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // The record alone would call for a refill, so its absence below is due to the missing token.
    loggedInYesterday();
    app->applicationDidEnterBackground();
    clearLog();
    app->applicationWillEnterForeground();
    EXPECT_FALSE(logContains("sign-in"));
    EXPECT_TRUE(logContains("\"op\":\"activeNoMember\""));
    EXPECT_FALSE(logContains("gameSurplusTime refilled"));
    EXPECT_FLOAT_EQ(Global::getInstance()->getGameSurplusTime(), 0.f);
}

TEST_F(AppLifecycleTest, WrongLoginCounterIsResetOnTheFirstForegroundOfEachDay) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // The stored day is the time of local midnight in seconds, cut to an int, so any time on one
    // date gives the same value.
    const int monday = static_cast<int>(engine::clock::fromLocal(2021, 9, 6));
    const int tuesday = static_cast<int>(engine::clock::fromLocal(2021, 9, 7));
    auto wrongLogins = [] { return Global::loadInt("inputWrongNumberStore", -1); };
    // The counter lives both in memory and in the store. Both copies are set, so a reset that
    // missed one would show.
    auto setWrongLogins = [](int n) {
        Global::inputWrongNumber = n;
        Global::saveInt(n, "inputWrongNumberStore");
    };

    setLocalTime(2021, 9, 6, 10, 0, 0);
    setWrongLogins(2);
    app->applicationWillEnterForeground();
    EXPECT_EQ(Global::inputWrongNumber, 0) << "a fresh install has no day stored";
    EXPECT_EQ(wrongLogins(), 0);
    EXPECT_EQ(Global::loadInt("everyDayOpen", 0), monday);
    EXPECT_TRUE(logContains("today = " + std::to_string(monday)));
    // The handler has to read the old day before storing the new one: 0 is the default for a key
    // not yet written.
    EXPECT_TRUE(logContains("loadInt everyDayOpen = 0"));

    setLocalTime(2021, 9, 6, 23, 59, 59);
    setWrongLogins(3);
    app->applicationWillEnterForeground();
    EXPECT_EQ(Global::inputWrongNumber, 3) << "the same day keeps the counter";
    EXPECT_EQ(wrongLogins(), 3);

    // Two seconds after the previous step, but on another date. The counter still holds 3 from
    // that step, so the zeros below prove a reset by day and not by elapsed time.
    setLocalTime(2021, 9, 7, 0, 0, 1);
    app->applicationWillEnterForeground();
    EXPECT_EQ(Global::inputWrongNumber, 0) << "just past local midnight is a new day";
    EXPECT_EQ(wrongLogins(), 0);
    EXPECT_EQ(Global::loadInt("everyDayOpen", 0), tuesday);
    EXPECT_TRUE(logContains("loadInt everyDayOpen = " + std::to_string(monday)));
}

TEST_F(AppLifecycleTest, ObserversOfForegroundSeeTheDayAlreadyStored) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // Starts at -1, so a callback that never ran can be told from one that read the default of 0.
    int seen = -1;
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&seen](engine::Ref*) { seen = Global::loadInt("everyDayOpen", 0); }, kForeground);
    app->applicationWillEnterForeground();
    EXPECT_EQ(seen, static_cast<int>(Global::getCurrentTimeDaySecond()));
}

TEST_F(AppLifecycleTest, FramesRunAgainAfterForeground) {
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    app->applicationDidEnterBackground();
    app->applicationWillEnterForeground();
    unsigned int frames = Director::getInstance()->getTotalFrames();
    // Exactly three frames are stepped, so the difference shows that none is skipped or run twice
    // after the return.
    step(3);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 3);
}

}  // namespace
