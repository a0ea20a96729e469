/*
 * Checks the test support itself: what EngineTest offers engine tests is driven here and compared
 * with exact expectations. Time comes from a simulated clock, which moves when a test calls step,
 * advance or runUntil, so dates, frame counts and timers have fixed answers. Files are looked up
 * in a fixture tree first and then in a temp folder of the test, while sounds and log lines are
 * recorded for reading back. The later tests drive widgets by simulated touches and, where the dev
 * server is built in, send real requests over loopback and wait for them with settleNetwork.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/FileUtils.h"
#include "engine/HostBridge.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/PageView.h"
#include "engine/ui/VideoPlayer.h"
#include "support/DevServerFixture.h"
#include "support/Harness.h"
#include "support/HttpTestHelpers.h"
#include "support/TestFiles.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

class HarnessTest : public EngineTest {};

// The two kinds of check guard each other: the broken-down fields depend on the zone data, the
// epoch value does not. 10:00 at an offset of 8 hours is 02:00 UTC, which is 1630893600 seconds.
// With missing zone data the offset check fails, even if the epoch value is right.
TEST_F(HarnessTest, StartsOnAFixedLocalDateInTheShanghaiZone) {
    std::tm now = clock::localNow();
    EXPECT_EQ(now.tm_year + 1900, 2021);
    EXPECT_EQ(now.tm_mon + 1, 9);
    EXPECT_EQ(now.tm_mday, 6);
    EXPECT_EQ(now.tm_hour, 10);
    EXPECT_EQ(now.tm_min, 0);
    EXPECT_EQ(now.tm_gmtoff, 8 * 3600);  // zone data present and pinned
    EXPECT_EQ(clock::wallSeconds(), 1630893600);
}

TEST_F(HarnessTest, ZoneCanBeChangedAndDaylightSavingFollowsIt) {
    // The zone is set before the local time, because 01:30 has to be read as Berlin time. One hour
    // later the local clock shows 03:30, not 02:30, and the daylight flag has turned from 0 to 1.
    setTimeZone("Europe/Berlin");
    setLocalTime(2021, 3, 28, 1, 30);
    EXPECT_EQ(clock::localNow().tm_isdst, 0);
    advance(3600.0);  // the clocks skip 02:00-03:00 that night
    EXPECT_EQ(clock::localNow().tm_hour, 3);
    EXPECT_EQ(clock::localNow().tm_isdst, 1);
}

TEST_F(HarnessTest, AdvanceMovesWallTimeAndFramesTogetherWithoutDrift) {
    int64_t start = clock::wallMicros();
    unsigned int frames = Director::getInstance()->getTotalFrames();
    // At 60 frames a second, 60 seconds are 3600 frames. The wall time is compared in whole
    // microseconds, so a rounding error that adds up from frame to frame would show here.
    advance(60.0);
    EXPECT_EQ(clock::wallMicros() - start, 60'000'000);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - frames, 3600u);
    advance(0.01);  // shorter than a frame: one short frame
    EXPECT_EQ(clock::wallMicros() - start, 60'010'000);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - frames, 3601u);
}

TEST_F(HarnessTest, WallClockCanJumpAloneBetweenFrames) {
    // The start value is 100 ms below the largest unsigned 32-bit number. Twelve frames of 1/60 s
    // add 200 ms, so the result lies 100 past that number, and a value cut to 32 bits anywhere on
    // the way would come out small.
    clock().setWallMillis(0xFFFFFFFFLL - 100);  // near the 32-bit wrap
    step(12);
    EXPECT_EQ(clock::wallMillis(), 0xFFFFFFFFLL - 100 + 200);
}

TEST_F(HarnessTest, RunUntilStopsWhenThePredicateHoldsOrTimeRunsOut) {
    Scene* scene = runEmptyScene();
    bool fired = false;
    // The callback writes to a local by reference, so it has to fire before the test returns; the
    // first runUntil sees to that.
    scene->scheduleOnce([&](float) { fired = true; }, 0.5f, "flag");
    EXPECT_TRUE(runUntil([&] { return fired; }, 2.0));
    // Only about half of the 2 seconds allowed is used up: the run ends within one frame of the
    // moment the timer fires. The second runUntil can end only by its time limit, and it reports
    // that with false.
    EXPECT_NEAR(runner().getTimeRun(), 0.5, 1.0 / 60);
    EXPECT_FALSE(runUntil([] { return false; }, 0.25));
}

TEST_F(HarnessTest, TempDirIsWritableAndOwnedByTheTest) {
    ASSERT_FALSE(tempDir().empty());
    EXPECT_EQ(tempDir().back(), '/');
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before the next line looks for it.
    std::ofstream(tempDir() + "probe.txt") << "ok";
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "probe.txt"));
}

TEST_F(HarnessTest, LogLinesAreCaptured) {
    log("harness line %d", 42);
    EXPECT_TRUE(logContains("harness line 42"));
    // logContains and logCount match a part of a line, so the shorter text finds the same single
    // line.
    EXPECT_EQ(logCount("harness line"), 1u);
    clearLog();
    EXPECT_FALSE(logContains("harness line"));
}

TEST_F(HarnessTest, FindsNodesByNameTagAndTypeInChildOrder) {
    Scene* scene = runEmptyScene();
    Node* panel = Node::create();
    panel->setName("panel");
    // The panel is added first but with the higher z-order, 1 against 0. Search follows the sorted
    // child order, so the "star" directly under the scene is found before the one inside the
    // panel.
    scene->addChild(panel, 1);
    Node* early = Node::create();
    early->setName("star");
    early->setTag(3);
    scene->addChild(early, 0);
    Node* deep = Node::create();
    deep->setName("star");
    deep->setTag(3);
    panel->addChild(deep);
    EXPECT_EQ(testsupport::findByName(scene, "star"), early);
    // The search starts at the panel, so the node with the same tag elsewhere in the scene is not
    // a candidate. The next check shows that the starting node itself can be a match.
    EXPECT_EQ(testsupport::findByTag(panel, 3), deep);
    EXPECT_EQ(testsupport::findByType<Scene>(scene), scene);
    EXPECT_EQ(testsupport::findAll(scene, [](Node* n) { return n->getName() == "star"; }).size(), 2u);
    EXPECT_EQ(testsupport::findByName(scene, "none"), nullptr);
}

TEST_F(HarnessTest, TouchesArriveAtWorldPointsOfNodes) {
    Scene* scene = runEmptyScene();
    Node* button = Node::create();
    button->setContentSize(Size(100, 60));
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(400, 300);
    button->setScale(2.f);
    scene->addChild(button);
    Vec2 seen;
    // The touch is converted back to the node's own space, which undoes position, anchor and
    // scale. A 100 x 60 node touched at its centre gives (50, 30), although it covers 200 x 120 in
    // the world. The lambda refers to locals, so the tap must happen within this test.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        seen = button->convertTouchToNodeSpace(touch);
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, button);
    tap(testsupport::worldPointOf(button));
    EXPECT_NEAR(seen.x, 50.f, 1e-3);
    EXPECT_NEAR(seen.y, 30.f, 1e-3);
}

// --- Platform -----------------------------------------------------------------------------------

TEST_F(HarnessTest, FixturePicturesAreFoundWithTheirRealSizes) {
    const struct {
        const char* name;
        float width, height;
    } cases[] = {
        {"pics/box_100x50.png", 100, 50},
        {"pics/wide_300x20.png", 300, 20},
        {"pics/photo_80x60.jpg", 80, 60},
        {"UtilitiesImage/blank.png", 24, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the path and the picture are checked: the path shows which folder answered, and the
        // sprite's size shows that the file was really decoded. ASSERT_NE stops the test before a
        // null sprite is read.
        EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename(c.name), fixture(c.name));
        Sprite* sprite = Sprite::create(c.name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize(), Size(c.width, c.height));
    }
}

TEST_F(HarnessTest, TheTestsOwnFilesComeAfterTheFixtureTree) {
    FileUtils* files = FileUtils::getInstance();
    EXPECT_EQ(files->getWritablePath(), tempDir());
    ASSERT_TRUE(testsupport::writePng(tempDir() + "mine/dot_3x5.png", 3, 5, Color4B(0, 0, 0, 255)));
    // This picture takes the name of a fixture but has a different content of 7 x 7, so the two
    // candidates for the name are distinct files. The name under "mine/" exists only in the temp
    // folder and has to be found there.
    ASSERT_TRUE(testsupport::writePng(tempDir() + "pics/box_100x50.png", 7, 7, Color4B(0, 0, 0, 255)));
    Sprite* own = Sprite::create("mine/dot_3x5.png");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getContentSize(), Size(3, 5));
    // Same name in both: the fixture wins.
    EXPECT_EQ(files->fullPathForFilename("pics/box_100x50.png"), fixture("pics/box_100x50.png"));
}

TEST_F(HarnessTest, KeyValueStoreIsWrittenInTheTempDir) {
    UserDefault::getInstance()->setIntegerForKey("stars", 3);
    EXPECT_EQ(UserDefault::getInstance()->getFilePath(), tempDir() + UserDefault::kFileName);
    // The file has to exist straight after the set, with no flush in between. Destroying the
    // instance then drops the values held in memory, so the 3 read at the end can only come from
    // the file.
    EXPECT_TRUE(std::filesystem::exists(tempDir() + UserDefault::kFileName));
    UserDefault::destroyInstance();  // a restart reads it back
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("stars"), 3);
}

TEST_F(HarnessTest, RecordingBackendHearsSoundsResolvedOnTheFixtureTree) {
    RecordingAudioBackend* recorder = audioRecorder();
    ASSERT_NE(recorder, nullptr);
    EXPECT_NE(audio().playEffect("audio/click.wav"), 0u);
    EXPECT_EQ(audio().playEffect("audio/none.wav"), 0u);
    audio().playMusic("audio/music.mp3", true);
    // playedEffects lists what was asked for, in order and including the missing file, while
    // soundedEffects keeps only what was found. A test that checks for audible sound needs the
    // second list.
    EXPECT_EQ(recorder->playedEffects(), (std::vector<std::string>{"audio/click.wav", "audio/none.wav"}));
    EXPECT_EQ(recorder->soundedEffects(), (std::vector<std::string>{"audio/click.wav"})) << "a missing file sounds not";
    std::vector<AudioRecord> effects = recorder->recordsOf(AudioCall::PlayEffect);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].fullPath, fixture("audio/click.wav"));
    EXPECT_TRUE(effects[0].found);
    EXPECT_FALSE(effects[1].found);
    std::vector<AudioRecord> music = recorder->recordsOf(AudioCall::PlayMusic);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music[0].loop);
}

// The roads' check reads the engine's own lines: a picture, a skeleton, a sound, a movie and a
// property list that are there give none; each one taken away gives a line naming it.
TEST_F(HarnessTest, MissingFileLinesNameEveryKindOfFileTakenAway) {
    namespace fs = std::filesystem;
    // The files are copied to "copy/" in the temp folder, so that they can be taken away one at a
    // time without touching the fixture tree. The paths below the folder stay the same.
    const std::vector<std::string> files = {"pics/box_100x50.png", "spine/hero.json", "spine/hero.atlas.txt",
                                            "spine/hero.png", "audio/click.wav", "video/movie.mp4",
                                            "September/DirectionLine/list/1_2.plist"};
    for (const std::string& file : files) {
        fs::create_directories(fs::path(tempDir() + "copy/" + file).parent_path());
        fs::copy_file(fixture(file), tempDir() + "copy/" + file);
    }
    // One pass loads every kind of file and returns the log's lines about missing files. The log
    // is cleared first, so a pass does not see the lines of the one before.
    auto load = [this] {
        clearLog();
        Sprite::create("copy/pics/box_100x50.png");
        SkeletonAnimation::createWithJsonFile("copy/spine/hero.json", "copy/spine/hero.atlas.txt");
        audio().playEffect("copy/audio/click.wav");
        if (auto* video = ui::VideoPlayer::create()) video->setFileName("copy/video/movie.mp4");
        FileUtils::getInstance()->getValueMapFromFile("copy/September/DirectionLine/list/1_2.plist");
        std::string log;
        for (const std::string& line : logLines()) log += line + "\n";
        return testsupport::missingFileLines(log);
    };
    // With all files in place there must be no line at all; otherwise the lines found in the loop
    // could not be put down to the file taken away.
    EXPECT_EQ(load(), std::vector<std::string>{});
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        fs::path kept = tempDir() + "kept";
        fs::rename(tempDir() + "copy/" + file, kept);
        // Both caches are emptied after the move. A remembered path or a texture still in memory
        // would satisfy the load, and the missing file would go unnoticed.
        FileUtils::getInstance()->purgeCachedEntries();
        TextureCache::getInstance()->removeAllTextures();
        std::vector<std::string> missing = load();
        ASSERT_FALSE(missing.empty());
        bool named = false;
        // Only the last part of the path is looked for, such as "1_2.plist", so the line may give
        // the path in any form.
        for (const std::string& line : missing) named |= line.find(fs::path(file).filename().string()) != std::string::npos;
        EXPECT_TRUE(named) << testing::PrintToString(missing);
        // Put back before the next pass, so that each pass lacks exactly one file.
        fs::rename(kept, tempDir() + "copy/" + file);
    }
}

TEST_F(HarnessTest, TearingThePlatformDownLeavesSilenceAndAnEmptyHost) {
    HostBridge::registerMethod("org/app/Host", "version", HostBridge::kStringNoArg, [](const std::string&) {
        return std::string("1.0");
    });
    EXPECT_EQ(HostBridge::callStaticStringMethod("org/app/Host", "version"), "1.0");
    // The recorder is gone after this call, so a pointer taken from audioRecorder() earlier must
    // not be used again. Registered host methods go with it, which is why the test checks for the
    // method as well as the recorder.
    tearDownPlatform();
    EXPECT_EQ(audioRecorder(), nullptr);
    EXPECT_FALSE(HostBridge::hasMethod("org/app/Host", "version", HostBridge::kStringNoArg));
    setUpPlatform();  // and a fresh set for the rest of the test
    ASSERT_NE(audioRecorder(), nullptr);
    EXPECT_TRUE(audioRecorder()->records().empty());
    EXPECT_TRUE(HostBridge::calls().empty());
}

// --- Widgets ------------------------------------------------------------------------------------

TEST_F(HarnessTest, TapWidgetTapsTheNamedOrTaggedNodeAndFailsForAMissingOne) {
    Scene* scene = runEmptyScene();
    int okClicks = 0, backClicks = 0;
    ui::Button* ok = ui::Button::create("pics/box_100x50.png");
    ok->setName("ok");
    ok->setPosition(Vec2(300, 200));
    ok->addClickEventListener([&](Ref*) { ++okClicks; });
    scene->addChild(ok);
    ui::Button* back = ui::Button::create("pics/square_64x64.png");
    back->setTag(7);
    back->setPosition(Vec2(800, 500));
    back->addClickEventListener([&](Ref*) { ++backClicks; });
    scene->addChild(back);

    EXPECT_TRUE(tapWidget("ok"));
    EXPECT_TRUE(tapWidget(7));
    EXPECT_TRUE(tapWidget(7));
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(backClicks, 2);
    // tapWidget does two things for an unknown name: it records a test failure and returns false.
    // The outer macro expects exactly one nonfatal failure with this text, so the inner check on
    // the return value also has to hold.
    EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(tapWidget("cancel")), "no node named \"cancel\"");
}

TEST_F(HarnessTest, SwipePageTurnsOnePageEachWayAndStopsAtTheEnds) {
    for (auto direction : {ui::ScrollView::Direction::HORIZONTAL, ui::ScrollView::Direction::VERTICAL}) {
        SCOPED_TRACE(direction == ui::ScrollView::Direction::HORIZONTAL ? "horizontal" : "vertical");
        Scene* scene = runEmptyScene();
        ui::PageView* view = ui::PageView::create();
        view->setDirection(direction);
        view->setContentSize(Size(300, 200));
        view->setPosition(Vec2(100, 100));
        for (int p = 0; p < 3; ++p) {
            ui::Layout* page = ui::Layout::create();
            page->setContentSize(Size(300, 200));
            view->addPage(page);
        }
        scene->addChild(view);
        int turns = 0;
        view->addEventListener([&](Ref*, ui::PageView::EventType) { ++turns; });

        // swipePage returns the page index reached. From page 0 of 3 the swipes give 1, 2 and
        // again 2 at the end, and the one with -1 leads back to 1. The listener counts 4 events,
        // so the swipe that stays on the last page reports one too.
        EXPECT_EQ(swipePage(view), 1);
        EXPECT_EQ(swipePage(view), 2);
        EXPECT_EQ(swipePage(view), 2);
        EXPECT_EQ(swipePage(view, -1), 1);
        EXPECT_EQ(turns, 4);
        // Slid all the way: where a jump to the page puts it.
        EXPECT_FALSE(view->isAutoScrolling());
        // The position reached by sliding is compared with the one set directly for the same page,
        // so a slide that stops a little short is noticed.
        Vec2 slid = view->getInnerContainerPosition();
        view->setCurrentPageIndex(1);
        EXPECT_EQ(slid, view->getInnerContainerPosition());
    }
}

// --- Network ------------------------------------------------------------------------------------

#ifdef KIDS_HAVE_DEVSERVER

TEST_F(HarnessTest, SettleNetworkHandsOverDevServerRepliesWithoutMovingTheClock) {
    std::string base = startDevServer();
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(base.rfind("https://127.0.0.1:", 0), 0u) << base;
    EXPECT_EQ(startDevServer(), base);  // one per test
    std::string token = devServer()->server().issueTokens(devserver::demoAccount().userId).accessToken;

    // The snapshot is taken just before the request. The reply needs real time, but wall clock,
    // monotonic clock and frame count must be equal afterwards, so waiting for the network cannot
    // set off timers in the game.
    const int64_t wall = clock::wallMicros();
    const double monotonic = clock::monotonicSeconds();
    const unsigned int frames = Director::getInstance()->getTotalFrames();
    auto reply = testsupport::sendHttp(HttpRequest::Type::GET, base + "/api/v1.0/gift",
                                       {"Authorization: Bearer " + token});
    ASSERT_TRUE(settleNetwork());
    EXPECT_TRUE(reply->called);
    EXPECT_EQ(reply->code, 200) << reply->error << reply->body;
    // The callback runs on the thread of the test, so it may touch nodes and locals without locks.
    EXPECT_EQ(reply->thread, std::this_thread::get_id());
    EXPECT_EQ(devServer()->server().requestsTo("/api/v1.0/gift").size(), 1u);
    EXPECT_EQ(clock::wallMicros(), wall);
    EXPECT_EQ(clock::monotonicSeconds(), monotonic);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
}

TEST_F(HarnessTest, SettleNetworkTellsWhenAReplyIsLate) {
    std::string base = startDevServer();
    ASSERT_FALSE(base.empty());
    devServer()->server().delayNext("/api/v1.0/gift", 1500);
    auto reply = testsupport::sendHttp(HttpRequest::Type::GET, base + "/api/v1.0/gift");
    // The short wait gives up long before the 1500 ms delay is over and returns false. Giving up
    // does not cancel the request: the second call, with the default limit, still delivers the
    // same reply.
    EXPECT_FALSE(settleNetwork(0.05));
    EXPECT_FALSE(reply->called);
    EXPECT_TRUE(settleNetwork());
    EXPECT_TRUE(reply->called);
    EXPECT_EQ(reply->code, 401);  // no token
}

#endif  // KIDS_HAVE_DEVSERVER

}  // namespace
