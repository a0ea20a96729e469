/*
 * Gives each engine test a fresh, repeatable world: fixed time zone, clock and random seeds, a
 * temporary folder, a captured log and a recording audio backend. SetUp replaces the engine's
 * process-wide singletons and sources, and TearDown takes them down again so that nothing reaches
 * the next test. In between, a test moves on by running frames through the headless runner and
 * sends touches through the input router. The lookup functions at the end search the node tree and
 * supply the points to tap.
 */
#include "support/Harness.h"

#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/HostBridge.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/NotificationCenter.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/TouchInput.h"
#include "engine/UserDefault.h"
#include "engine/ui/PageView.h"
#include "support/DevServerFixture.h"

namespace testsupport {

using engine::Director;
using engine::Node;
using engine::Vec2;

EngineTest::EngineTest() = default;
EngineTest::~EngineTest() = default;

// The order matters. The clock's start is given as local time and needs the zone, the director's
// runner takes the clock's pointer, and the platform's file paths need the temporary folder.
void EngineTest::SetUp() {
    setUpTimeZone();
    setUpClock();
    setUpRandom();
    setUpTempDir();
    setUpLog();
    setUpDirector();
    setUpPlatform();
    setUpServices();
}

// The services and the dev server go first, while the HTTP client can still deliver replies to
// living objects. The autorelease pool is cleared after the director is destroyed, to drop what
// that left behind. The clock and random sources are detached because the engine holds plain
// pointers to objects this fixture owns.
void EngineTest::TearDown() {
    tearDownServices();
    stopDevServer();
    tearDownPlatform();
    engine::InputRouter::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::Device::setAccelerometerEnabled(false);
    Director::destroyInstance();
    engine::AutoreleasePool::instance().clear();
    _runner.reset();
    engine::clock::setSource(nullptr);
    engine::random::setSource(nullptr);
    engine::setLogSink({});
    if (!_tempDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_tempDir, ignored);
    }
    // An unset TZ and an empty one mean different things, so the flag decides whether to restore
    // the value or remove the variable.
    if (_hadTimeZone)
        setenv("TZ", _savedTimeZone.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// Destroys the old instances before use, so that no path or setting from an earlier test remains.
// Resources and written files share the temporary folder, and the fixture tree is listed before it
// in the search paths.
void EngineTest::setUpPlatform() {
    engine::FileUtils::destroyInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(_tempDir);
    files->setWritablePath(_tempDir);
    files->setSearchPaths({kFixtureTree, _tempDir});
    engine::UserDefault::destroyInstance();
    engine::HostBridge::reset();
    engine::audio().reset();
    engine::audio().setBackend(std::make_unique<engine::RecordingAudioBackend>());
}

// Sprite frames refer to textures, so their cache is emptied before the texture cache.
void EngineTest::tearDownPlatform() {
    engine::audio().reset();
    engine::HostBridge::reset();
    engine::UserDefault::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::FileUtils::destroyInstance();
}

void EngineTest::setUpTimeZone() {
    const char* old = std::getenv("TZ");
    _hadTimeZone = old != nullptr;
    // Copied, because setting TZ below may invalidate the pointer from getenv.
    _savedTimeZone = old ? old : "";
    setTimeZone(kDefaultTimeZone);
}

void EngineTest::setUpClock() {
    _clock = std::make_unique<engine::ManualClock>();
    engine::clock::setSource(_clock.get());
    // Goes through _clock, so the clock has to be created first. Each test starts at 10:00 on 6
    // September 2021, local time.
    setLocalTime(2021, 9, 6, 10, 0, 0);
}

// Fixed seeds for all three generators make each run draw the same sequence.
void EngineTest::setUpRandom() {
    _random = std::make_unique<engine::RandomSource>();
    _random->seedInt(20210906u);
    _random->seedC(1u);
    _random->seed48(0);
    engine::random::setSource(_random.get());
}

void EngineTest::setUpTempDir() {
    // TMPDIR counts only if it is set and not empty; otherwise /tmp is used.
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kids-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    // The vector was filled with the characters alone, and mkdtemp needs a terminated string that
    // it can change.
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        ADD_FAILURE() << "cannot create a temporary directory from " << pattern;
        return;
    }
    // Ends in a slash so that file names can be appended directly. If the folder could not be
    // made, the string stays empty and TearDown removes nothing.
    _tempDir = std::string(buffer.data()) + "/";
}

void EngineTest::setUpLog() {
    _log = std::make_shared<LogStore>();
    // The sink holds only a weak pointer, so a line logged after the store is gone is dropped and
    // does not touch freed memory. The mutex allows for lines that come from other threads.
    std::weak_ptr<LogStore> store = _log;
    engine::setLogSink([store](const std::string& line) {
        if (auto log = store.lock()) {
            std::lock_guard<std::mutex> lock(log->mutex);
            log->lines.push_back(line);
        }
    });
}

void EngineTest::setUpDirector() {
    engine::InputRouter::destroyInstance();
    Director::destroyInstance();
    Director* director = Director::getInstance();
    director->setFrameSize(engine::Size(kDesignWidth, kDesignHeight));
    // The frame and the design have the same size, so the fixed-height policy scales by 1.
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight, engine::ResolutionPolicy::FIXED_HEIGHT);
    _runner = std::make_unique<engine::HeadlessRunner>(_clock.get(), kFrameSeconds);
}

// --- Time ---------------------------------------------------------------------------------------

void EngineTest::setTimeZone(const std::string& zone) {
    setenv("TZ", zone.c_str(), 1);
    tzset();
}

// The conversion uses the zone in force now, so set the zone before the time. Only the clock's
// wall time jumps; no frame runs.
void EngineTest::setLocalTime(int year, int month, int day, int hour, int minute, int second) {
    int64_t seconds = engine::clock::fromLocal(year, month, day, hour, minute, second);
    _clock->setWallMicros(seconds * 1000000);
}

void EngineTest::advance(double seconds) {
    _runner->runFor(seconds);
}

void EngineTest::step(int frames) {
    _runner->runFrames(frames);
}

bool EngineTest::runUntil(const std::function<bool()>& predicate, double maxSeconds) {
    return _runner->runUntil(predicate, maxSeconds);
}

void EngineTest::setFrameSeconds(double seconds) {
    _runner->setFrameSeconds(seconds);
}

// --- Scene --------------------------------------------------------------------------------------

engine::Scene* EngineTest::runEmptyScene() {
    engine::Scene* scene = engine::Scene::create();
    Director* director = Director::getInstance();
    // The first scene starts directly. A later one only replaces the running scene on the next
    // frame, hence the step before returning.
    if (director->getRunningScene()) {
        director->replaceScene(scene);
        step();
    } else {
        director->runWithScene(scene);
    }
    return scene;
}

engine::Scene* EngineTest::runningScene() const {
    return Director::getInstance()->getRunningScene();
}

// --- Input --------------------------------------------------------------------------------------

void EngineTest::touchBegin(int id, const Vec2& point) {
    // Single touches are sent as lists of one, so they take the same way as multi-touch input.
    touchesBegin({id}, {point});
}
void EngineTest::touchMove(int id, const Vec2& point) {
    touchesMove({id}, {point});
}
void EngineTest::touchEnd(int id, const Vec2& point) {
    touchesEnd({id}, {point});
}
void EngineTest::touchCancel(int id, const Vec2& point) {
    touchesCancel({id}, {point});
}

// No frame runs between the two events; code that needs time to pass while the finger is down
// needs separate calls with a step between them.
void EngineTest::tap(const Vec2& point, int id) {
    touchBegin(id, point);
    touchEnd(id, point);
}

// Ids and points belong together by index, so both lists must have the same length.
void EngineTest::touchesBegin(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    engine::InputRouter::getInstance()->touchesBegan(ids, points);
}
void EngineTest::touchesMove(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    engine::InputRouter::getInstance()->touchesMoved(ids, points);
}
void EngineTest::touchesEnd(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    engine::InputRouter::getInstance()->touchesEnded(ids, points);
}
void EngineTest::touchesCancel(const std::vector<int>& ids, const std::vector<Vec2>& points) {
    engine::InputRouter::getInstance()->touchesCancelled(ids, points);
}

void EngineTest::tilt(double x, double y, double z) {
    engine::InputRouter::getInstance()->acceleration(x, y, z);
}

// Touches the centre of the first node with this name. The touch goes through the router and not
// to the node itself, so the normal rules for who receives it apply. A missing node fails the test
// and returns false.
bool EngineTest::tapWidget(const std::string& name) {
    Node* node = findByName(runningScene(), name);
    if (!node) {
        ADD_FAILURE() << "no node named \"" << name << "\" in the running scene";
        return false;
    }
    tap(worldPointOf(node));
    return true;
}

bool EngineTest::tapWidget(int tag) {
    Node* node = findByTag(runningScene(), tag);
    if (!node) {
        ADD_FAILURE() << "no node tagged " << tag << " in the running scene";
        return false;
    }
    tap(worldPointOf(node));
    return true;
}

void EngineTest::swipe(const Vec2& from, const Vec2& to, int frames, int id) {
    // At least one frame, which also keeps the division below from dividing by zero.
    frames = std::max(frames, 1);
    touchBegin(id, from);
    for (int i = 1; i <= frames; ++i) {
        // A frame runs before each move, so the moves are spread over time. With 4 frames from x =
        // 0 to x = 100 the finger is at 25, 50, 75 and 100, and is lifted there.
        step();
        touchMove(id, from + (to - from) * (float(i) / float(frames)));
    }
    touchEnd(id, to);
}

// Drags from the centre over 60% of the view's size. On a horizontal view 500 wide, towards = 1
// moves the finger 300 to the left; zero or a negative value goes back. Returns the page index
// after the turn, or -1 without a view.
long EngineTest::swipePage(engine::ui::PageView* view, int towards) {
    if (!view) {
        ADD_FAILURE() << "swipePage without a page view";
        return -1;
    }
    const bool horizontal = view->getDirection() == engine::ui::ScrollView::Direction::HORIZONTAL;
    const engine::Size& size = view->getContentSize();
    // The next page lies to the right (horizontal) or above (vertical): the finger goes the other way.
    const float sign = towards > 0 ? 1.f : -1.f;
    Vec2 by = horizontal ? Vec2(-0.6f * size.width * sign, 0.f) : Vec2(0.f, 0.6f * size.height * sign);
    Vec2 from = worldPointOf(view);
    swipe(from, from + by);
    // The page goes on scrolling after the finger is lifted, so the index is read once that stops,
    // or after the normal turn time plus one second.
    runUntil([view] { return !view->isAutoScrolling(); }, engine::ui::PageView::kDefaultTurnSeconds + 1.0);
    return view->getCurrentPageIndex();
}

// --- Log ----------------------------------------------------------------------------------------

std::vector<std::string> EngineTest::logLines() const {
    if (!_log) return {};
    // Copies the lines under the lock, so that callers can go through them while more are being
    // logged.
    std::lock_guard<std::mutex> lock(_log->mutex);
    return _log->lines;
}

bool EngineTest::logContains(const std::string& text) const {
    return logCount(text) > 0;
}

// Counts lines and not occurrences: a line that holds the text twice counts once.
std::size_t EngineTest::logCount(const std::string& text) const {
    std::size_t n = 0;
    for (const std::string& line : logLines())
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

void EngineTest::clearLog() {
    if (!_log) return;
    std::lock_guard<std::mutex> lock(_log->mutex);
    _log->lines.clear();
}

// --- Audio and network --------------------------------------------------------------------------

std::vector<std::string> soundsPlayed(const engine::RecordingAudioBackend& recorder) {
    std::vector<std::string> out;
    for (const engine::AudioRecord& record : recorder.recordsOf(engine::AudioCall::PlayEffect)) {
        // A sound without a file is left out of the result and fails the test, so a wrong path
        // cannot go unnoticed.
        if (record.found)
            out.push_back(record.path);
        else
            ADD_FAILURE() << "the sound \"" << record.path << "\" was played but the content has no such file";
    }
    return out;
}

engine::RecordingAudioBackend* EngineTest::audioRecorder() const {
    // The cast is made on a pointer, so a backend of another type gives null and no exception.
    return dynamic_cast<engine::RecordingAudioBackend*>(&engine::audio().backend());
}

bool EngineTest::settleNetwork(double timeoutSeconds) {
    // Negative times become zero, and 1.5 s becomes 1500 ms.
    auto timeout = std::chrono::milliseconds(static_cast<long long>(std::max(timeoutSeconds, 0.0) * 1000.0));
    return engine::HttpClient::getInstance()->settle(timeout);
}

#ifdef KIDS_HAVE_DEVSERVER

std::string EngineTest::startDevServer() {
    return startDevServer(devserver::Options{});
}

std::string EngineTest::startDevServer(const devserver::Options& options) {
    // The options count on the first successful start only; later calls return the address of the
    // server already running. A failed start is dropped, so the next call tries again.
    if (!_devServer) {
        _devServer = std::make_unique<DevServerFixture>(options);
        if (!_devServer->ok()) {
            ADD_FAILURE() << "the dev back end did not start";
            _devServer.reset();
            return "";
        }
    }
    return _devServer->server().apiBaseUrl();
}

void EngineTest::stopDevServer() {
    if (!_devServer) return;
    // Replies still on their way land while the platform pieces are there.
    settleNetwork();
    _devServer.reset();
    // The CA file went with the server's directory, so the shared client must not keep its path.
    engine::HttpClient::getInstance()->setExtraCaFile("");
}

#else

// TearDown calls this in every build, so the function has to exist without the dev server too.
void EngineTest::stopDevServer() {}

#endif  // KIDS_HAVE_DEVSERVER

// --- Lookup -------------------------------------------------------------------------------------

namespace {
// Depth first, with a node before its children and a child's whole subtree before the next
// sibling. Among several matches this order decides which one findByName and findByTag return.
Node* findFirst(Node* root, const std::function<bool(Node*)>& match) {
    if (!root) return nullptr;
    if (match(root)) return root;
    for (Node* child : root->getChildren())
        if (Node* hit = findFirst(child, match)) return hit;
    return nullptr;
}

// Does not stop at a match, so matching nodes inside a matching node are listed too, parents
// first.
void collect(Node* root, const std::function<bool(Node*)>& match, std::vector<Node*>& out) {
    if (!root) return;
    if (match(root)) out.push_back(root);
    for (Node* child : root->getChildren()) collect(child, match, out);
}
}  // namespace

Node* findByName(Node* root, const std::string& name) {
    return findFirst(root, [&](Node* n) { return n->getName() == name; });
}

Node* findByTag(Node* root, int tag) {
    return findFirst(root, [&](Node* n) { return n->getTag() == tag; });
}

std::vector<Node*> findAll(Node* root, const std::function<bool(Node*)>& predicate) {
    std::vector<Node*> out;
    collect(root, predicate, out);
    return out;
}

// Takes the centre in the node's own space, (50, 20) for a 100 by 40 node, and converts it, so the
// transforms of the node and its parents are included. Null gives the origin.
Vec2 worldPointOf(const Node* node) {
    if (!node) return Vec2();
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

}  // namespace testsupport
