/*
 * Checks the bridge between app and host platform, the application object's registration, and
 * message boxes. In the bridge, app calls go out to handlers found by class, method name and
 * signature, while the host hands text in through native entries that the app registers. Handlers
 * and the call record are static state shared by the whole process, so the fixture resets them
 * around its tests. The message box test has no fixture and clears the box list and restores the
 * presenter itself.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Application.h"
#include "engine/HostBridge.h"
#include "engine/MessageBox.h"
#include "support/TestFiles.h"

using engine::HostBridge;
using testsupport::ScopedLogCapture;

namespace {

const char* kHelper = "org/example/kids/AppActivity";

class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { HostBridge::reset(); }
    // Handlers registered by the tests capture locals of the test body by reference. Those locals
    // are gone once the body ends, so the handlers have to be dropped before anything can call
    // them again.
    void TearDown() override { HostBridge::reset(); }
};

}  // namespace

TEST_F(HostBridgeTest, PresentMethodsAnswerAndAbsentOnesGiveNothing) {
    std::vector<std::string> opened;
    HostBridge::registerMethod(kHelper, "getAppVersion", HostBridge::kStringNoArg, [](const std::string&) { return "3.1.0"; });
    HostBridge::registerMethod(kHelper, "openURL", HostBridge::kStringStringArg, [&](const std::string& url) {
        opened.push_back(url);
        return std::string("1");
    });

    EXPECT_TRUE(HostBridge::hasMethod(kHelper, "getAppVersion", "()Ljava/lang/String;"));
    EXPECT_FALSE(HostBridge::hasMethod(kHelper, "getAppVersion", "()V")) << "the signature is part of the name";
    EXPECT_FALSE(HostBridge::hasMethod("other/Class", "getAppVersion", "()Ljava/lang/String;"));
    EXPECT_EQ(HostBridge::callStaticStringMethod(kHelper, "getAppVersion"), "3.1.0");
    EXPECT_EQ(HostBridge::callStaticStringMethod(kHelper, "openURL", "https://example.org/a"), "1");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a"});

    ScopedLogCapture log;
    // A missing method yields an empty string, which the caller can't tell from a method that
    // answered with empty text; the log line is what shows the difference.
    EXPECT_EQ(HostBridge::callStaticStringMethod(kHelper, "getDeviceName"), "");
    HostBridge::callStaticVoidMethod(kHelper, "openVideoApp");
    HostBridge::callStaticVoidMethod(kHelper, "startResolve", "host");
    EXPECT_EQ(log.count("HostBridge: no static method"), 3u) << log.dump();
    EXPECT_TRUE(log.contains("getDeviceName ()Ljava/lang/String;"));

    auto calls = HostBridge::calls();
    // Two answered calls plus three misses make five, so misses are recorded as well, while the
    // hasMethod lookups are not. Index 1 is openURL and index 4 is startResolve, whose signature
    // follows from passing one string and expecting no result.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1].argument, "https://example.org/a");
    EXPECT_TRUE(calls[1].found);
    EXPECT_EQ(calls[4].signature, "(Ljava/lang/String;)V");
    EXPECT_FALSE(calls[4].found);

    HostBridge::unregisterMethod(kHelper, "getAppVersion", HostBridge::kStringNoArg);
    EXPECT_FALSE(HostBridge::hasMethod(kHelper, "getAppVersion", HostBridge::kStringNoArg));
}

TEST_F(HostBridgeTest, VoidMethodsReceiveTheirArgument) {
    std::string got = "untouched";
    int plainCalls = 0;
    HostBridge::registerMethod(kHelper, "startResolve", HostBridge::kVoidStringArg, [&](const std::string& a) {
        got = a;
        // Handlers share one shape and return a string even under a void signature;
        // callStaticVoidMethod gives the caller nothing back.
        return std::string("ignored");
    });
    HostBridge::registerMethod(kHelper, "openVideoApp", HostBridge::kVoidNoArg, [&](const std::string&) {
        ++plainCalls;
        return std::string();
    });
    HostBridge::callStaticVoidMethod(kHelper, "startResolve", "cdn.example.org");
    HostBridge::callStaticVoidMethod(kHelper, "openVideoApp");
    EXPECT_EQ(got, "cdn.example.org");
    EXPECT_EQ(plainCalls, 1);
}

TEST_F(HostBridgeTest, MethodsMayBeCalledFromAWorkerThreadAndMayCallTheBridge) {
    std::atomic<int> polls{0};
    HostBridge::registerMethod(kHelper, "pollResolve", HostBridge::kStringNoArg, [&](const std::string&) {
        // Polls 1 to 49 answer with empty text and the 50th with the address, so the loop in
        // "resolve" makes exactly 50 calls.
        return ++polls >= 50 ? std::string("10.0.0.1") : std::string();
    });
    // A method that itself asks the bridge: no lock is held while it runs.
    HostBridge::registerMethod(kHelper, "resolve", HostBridge::kStringStringArg, [](const std::string& host) {
        std::string answer;
        while (answer.empty()) answer = HostBridge::callStaticStringMethod(kHelper, "pollResolve");
        return host + "=" + answer;
    });
    std::string result;
    std::thread worker([&] { result = HostBridge::callStaticStringMethod(kHelper, "resolve", "cdn"); });
    // Changes the method table from this thread while the worker keeps looking methods up in it,
    // so registering, removing and calling have to tolerate each other across threads.
    for (int i = 0; i < 200; ++i) {
        HostBridge::registerMethod(kHelper, "churn", HostBridge::kVoidNoArg, [](const std::string&) { return ""; });
        HostBridge::unregisterMethod(kHelper, "churn", HostBridge::kVoidNoArg);
    }
    // The worker writes result without a lock; it may be read only after the join.
    worker.join();
    EXPECT_EQ(result, "cdn=10.0.0.1");
    EXPECT_EQ(polls.load(), 50);
}

TEST_F(HostBridgeTest, HandOversRunOnTheHostThreadAndEarlyOnesAreKept) {
    std::vector<std::string> deviceIds;
    std::thread::id handlerThread;
    // Handed over before the app registered its entry: kept.
    EXPECT_FALSE(HostBridge::callNativeEntry("setDeviceId", "early-1"));
    EXPECT_FALSE(HostBridge::callNativeEntry("setDeviceId", "early-2"));
    // A false return above meant that no handler existed yet. Registering one delivers the kept
    // texts in the order they arrived, before registerNativeEntry returns, as the next check
    // relies on.
    HostBridge::registerNativeEntry("setDeviceId", [&](const std::string& id) {
        deviceIds.push_back(id);
        handlerThread = std::this_thread::get_id();
    });
    EXPECT_EQ(deviceIds, (std::vector<std::string>{"early-1", "early-2"}));
    EXPECT_TRUE(HostBridge::hasNativeEntry("setDeviceId"));

    std::thread::id hostThread;
    std::thread host([&] {
        hostThread = std::this_thread::get_id();
        // The handler runs inside this call, on the calling thread, and overwrites the thread id
        // stored by the early deliveries. Handler code therefore can't assume it is on the thread
        // that registered it.
        EXPECT_TRUE(HostBridge::callNativeEntry("setDeviceId", "device-42"));
    });
    host.join();
    EXPECT_EQ(deviceIds.back(), "device-42");
    EXPECT_EQ(handlerThread, hostThread);
    EXPECT_FALSE(HostBridge::hasNativeEntry("setClientCode"));
}

namespace {
struct RecordingApp : engine::Application {
    int launches = 0;
    // Counts the launch and returns true, since the counter is at least 1 after the increment.
    bool applicationDidFinishLaunching() override { return ++launches > 0; }
};
}  // namespace

TEST(Application, TheApplicationObjectRegistersItselfWhileItLives) {
    // Holds only while no other Application object is alive in the process.
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    {
        RecordingApp app;
        EXPECT_EQ(engine::Application::getInstance(), &app);
        engine::Application::getInstance()->initGLContextAttrs();
        EXPECT_TRUE(engine::Application::getInstance()->applicationDidFinishLaunching());
        engine::Application::getInstance()->applicationDidEnterBackground();
        engine::Application::getInstance()->applicationWillEnterForeground();
        // Going to the background and coming back must not count as another launch.
        EXPECT_EQ(app.launches, 1);
        engine::GLContextAttrs attrs;
        attrs.depthBits = 16;
        engine::Application::setGLContextAttrs(attrs);
        EXPECT_EQ(engine::Application::getGLContextAttrs().depthBits, 16);
    }
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST(MessageBox, BoxesAreRecordedLoggedAndPresentedWithoutBlocking) {
    engine::clearShownMessageBoxes();
    std::vector<std::string> presented;
    // Setting a presenter returns the one it replaces. It is put back before the second box is
    // shown, because this lambda refers to a local and only the first box should reach it.
    auto previous = engine::setMessageBoxPresenter(
        [&](const std::string& text, const std::string& title) { presented.push_back(title + ":" + text); });
    ScopedLogCapture log;
    engine::showMessageBox("网络不稳定，请重新下载", "温馨提示");
    engine::setMessageBoxPresenter(previous);
    engine::showMessageBox("second", "title");

    EXPECT_EQ(presented, std::vector<std::string>{"温馨提示:网络不稳定，请重新下载"});
    auto shown = engine::shownMessageBoxes();
    // Both boxes are recorded, including the one shown after this test's presenter was removed.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "网络不稳定，请重新下载");
    EXPECT_EQ(shown[0].title, "温馨提示");
    EXPECT_EQ(log.count("MessageBox:"), 2u);
    EXPECT_TRUE(log.contains("网络不稳定，请重新下载"));
    engine::clearShownMessageBoxes();
    EXPECT_TRUE(engine::shownMessageBoxes().empty());
}
