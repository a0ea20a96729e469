#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Geometry.h"
#include "engine/HeadlessRunner.h"
#include "engine/Node.h"
#include "engine/Random.h"

namespace engine {
class RecordingAudioBackend;
class Scene;
namespace ui {
class PageView;
}
}  // namespace engine

namespace devserver {
struct Options;
}

namespace testsupport {

/// The effects the recorder heard played, in order, each a file of the content: an effect asked
/// for that is not there fails the test, with its name, and is left out. For the tests that a
/// sound plays.
std::vector<std::string> soundsPlayed(const engine::RecordingAudioBackend& recorder);

/// Frame length of every test unless it says otherwise.
inline constexpr double kFrameSeconds = 1.0 / 60.0;
/// The design resolution (and default frame size) of the tests.
inline constexpr float kDesignWidth = 1136.f;
inline constexpr float kDesignHeight = 768.f;
/// Time zone and local start time of every test unless it says otherwise.
inline constexpr const char* kDefaultTimeZone = "Asia/Shanghai";
/// The generated fixture tree (pictures of known sizes, plists, a skeleton, sounds), ending in "/".
inline constexpr const char* kFixtureTree = KIDS_BINARY_DIR "/fixtures/base/";

class DevServerFixture;

/// Base fixture of the engine and app tests. Each test gets a fresh headless director with a
/// manual clock (1/60 s frames, starting 2021-09-06 10:00 local time), the time zone pinned to
/// Asia/Shanghai, a seeded random source, its own temporary writable directory, a capture of
/// the log, fresh files (search paths on the fixture tree, then the temporary directory), a
/// fresh key-value store there, an empty host bridge and the recording audio backend. The dev
/// back end starts on demand (`startDevServer`). SetUp runs the steps below in order; a derived
/// fixture overrides one to change or extend it (calling the base step where it should still
/// happen).
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;

    void SetUp() override;
    void TearDown() override;

    // --- Set-up steps, in the order SetUp runs them ---------------------------------------------
    virtual void setUpTimeZone();
    virtual void setUpClock();
    virtual void setUpRandom();
    virtual void setUpTempDir();
    virtual void setUpLog();
    /// Fresh director: frame size and design resolution 1136x768, fixed height.
    virtual void setUpDirector();
    /// Fresh FileUtils (resource root and writable path the temporary directory, search paths
    /// the fixture tree then the temporary directory), the key-value store dropped so that the
    /// next use opens one in the temporary directory, an empty host bridge (tests register the
    /// methods they want) and a fresh RecordingAudioBackend with the default path resolver.
    virtual void setUpPlatform();
    /// Services a test needs beyond the platform (its own scene, a server...).
    virtual void setUpServices() {}
    /// Undo setUpServices / setUpPlatform; run first in TearDown, in that order. A dev back end
    /// started by the test is stopped between the two.
    virtual void tearDownServices() {}
    /// The silent audio backend back; the host bridge emptied; the key-value store, files and
    /// picture caches dropped.
    virtual void tearDownPlatform();

    // --- Time -----------------------------------------------------------------------------------
    engine::ManualClock& clock() { return *_clock; }
    engine::HeadlessRunner& runner() { return *_runner; }
    /// Pins the process time zone (TZ) to an IANA name, e.g. "Europe/Berlin".
    void setTimeZone(const std::string& zone);
    /// Sets the wall clock to a local calendar time of the current zone (frames are not run).
    void setLocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    /// Runs frames for exactly `seconds` of clock time (whole frames, then one shorter frame).
    void advance(double seconds);
    /// Runs n frames.
    void step(int frames = 1);
    /// Runs frames until the predicate holds (checked before each frame); false on time-out.
    bool runUntil(const std::function<bool()>& predicate, double maxSeconds = 10.0);
    void setFrameSeconds(double seconds);

    // --- Scene ----------------------------------------------------------------------------------
    /// Makes a fresh empty scene the running one and returns it.
    engine::Scene* runEmptyScene();
    /// The running scene, or null.
    engine::Scene* runningScene() const;

    // --- Input (world points, through the engine's input router) -------------------------------
    // These deliver the events at once; no frame runs unless the helper says so.
    void touchBegin(int id, const engine::Vec2& point);
    void touchMove(int id, const engine::Vec2& point);
    void touchEnd(int id, const engine::Vec2& point);
    void touchCancel(int id, const engine::Vec2& point);
    /// Began and ended at one point, with no frame in between.
    void tap(const engine::Vec2& point, int id = 0);
    /// Several fingers in one event.
    void touchesBegin(const std::vector<int>& ids, const std::vector<engine::Vec2>& points);
    void touchesMove(const std::vector<int>& ids, const std::vector<engine::Vec2>& points);
    void touchesEnd(const std::vector<int>& ids, const std::vector<engine::Vec2>& points);
    void touchesCancel(const std::vector<int>& ids, const std::vector<engine::Vec2>& points);
    /// One accelerometer sample in units of gravity.
    void tilt(double x, double y, double z = 0.0);
    /// Taps the centre of the first node of the running scene with that name (or tag); false,
    /// and a test failure, when there is none.
    bool tapWidget(const std::string& name);
    bool tapWidget(int tag);
    /// Finger `id` down at `from`, moved to `to` in `frames` even steps with a frame before
    /// each, then up at `to`.
    void swipe(const engine::Vec2& from, const engine::Vec2& to, int frames = 10, int id = 1);
    /// Drags the page view by 0.6 of a page from its centre towards the next page (`towards`
    /// > 0) or the previous one (< 0), releases, and runs frames until the page has slid into
    /// place. Returns the current page index afterwards.
    long swipePage(engine::ui::PageView* view, int towards = 1);

    // --- Log ------------------------------------------------------------------------------------
    /// Every line logged since SetUp (or the last clearLog).
    std::vector<std::string> logLines() const;
    bool logContains(const std::string& text) const;
    /// How many lines contain the text.
    std::size_t logCount(const std::string& text) const;
    void clearLog();

    // --- Files and random -----------------------------------------------------------------------
    /// The test's own writable directory, ending in "/"; removed in TearDown.
    const std::string& tempDir() const { return _tempDir; }
    engine::RandomSource& randomSource() { return *_random; }
    /// `kFixtureTree + relative`.
    static std::string fixture(const std::string& relative) { return kFixtureTree + relative; }

    // --- Audio ----------------------------------------------------------------------------------
    /// The installed audio backend when it is a recording one (the harness installs one), else null.
    engine::RecordingAudioBackend* audioRecorder() const;

    // --- Network --------------------------------------------------------------------------------
    /// Waits for every HTTP reply and runs the main-thread tasks (the reply callbacks, and
    /// requests they send in turn) without moving the clock. False on time-out.
    bool settleNetwork(double timeoutSeconds = 5.0);
#ifdef KIDS_HAVE_DEVSERVER
    /// Starts the dev back end on free loopback ports (once per test; a second call returns the
    /// running one) with the HTTP client trusting its CA. Returns its API base URL
    /// "https://127.0.0.1:<port>", or "" and a test failure when it did not start. It is
    /// stopped in TearDown, after tearDownServices.
    std::string startDevServer();
    std::string startDevServer(const devserver::Options& options);
    /// The back end started by startDevServer, or null.
    DevServerFixture* devServer() const { return _devServer.get(); }
#endif

private:
    void stopDevServer();

    std::unique_ptr<engine::ManualClock> _clock;
    std::unique_ptr<engine::RandomSource> _random;
    std::unique_ptr<engine::HeadlessRunner> _runner;
    std::string _tempDir;
    bool _hadTimeZone = false;
    std::string _savedTimeZone;
    struct LogStore {
        mutable std::mutex mutex;
        std::vector<std::string> lines;
    };
    std::shared_ptr<LogStore> _log;
#ifdef KIDS_HAVE_DEVSERVER
    std::unique_ptr<DevServerFixture> _devServer;
#endif
};

/// First node in pre-order (the root itself, then children in child order) with the name.
engine::Node* findByName(engine::Node* root, const std::string& name);
/// First node in pre-order with the tag.
engine::Node* findByTag(engine::Node* root, int tag);
/// First node in pre-order of the type.
template <class T>
T* findByType(engine::Node* root) {
    if (!root) return nullptr;
    if (auto* hit = dynamic_cast<T*>(root)) return hit;
    for (engine::Node* child : root->getChildren())
        if (T* hit = findByType<T>(child)) return hit;
    return nullptr;
}
/// Every node in pre-order that satisfies the predicate.
std::vector<engine::Node*> findAll(engine::Node* root, const std::function<bool(engine::Node*)>& predicate);
/// The centre of the node's content in world coordinates.
engine::Vec2 worldPointOf(const engine::Node* node);

}  // namespace testsupport
