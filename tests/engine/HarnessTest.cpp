#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouch.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::EngineTest;

namespace {

class HarnessTest : public EngineTest {};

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
    advance(60.0);
    EXPECT_EQ(clock::wallMicros() - start, 60'000'000);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - frames, 3600u);
    advance(0.01);  // shorter than a frame: one short frame
    EXPECT_EQ(clock::wallMicros() - start, 60'010'000);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - frames, 3601u);
}

TEST_F(HarnessTest, WallClockCanJumpAloneBetweenFrames) {
    clock().setWallMillis(0xFFFFFFFFLL - 100);  // near the 32-bit wrap
    step(12);
    EXPECT_EQ(clock::wallMillis(), 0xFFFFFFFFLL - 100 + 200);
}

TEST_F(HarnessTest, RunUntilStopsWhenThePredicateHoldsOrTimeRunsOut) {
    Scene* scene = runEmptyScene();
    bool fired = false;
    scene->scheduleOnce([&](float) { fired = true; }, 0.5f, "flag");
    EXPECT_TRUE(runUntil([&] { return fired; }, 2.0));
    EXPECT_NEAR(runner().getTimeRun(), 0.5, 1.0 / 60);
    EXPECT_FALSE(runUntil([] { return false; }, 0.25));
}

TEST_F(HarnessTest, TempDirIsWritableAndOwnedByTheTest) {
    ASSERT_FALSE(tempDir().empty());
    EXPECT_EQ(tempDir().back(), '/');
    std::ofstream(tempDir() + "probe.txt") << "ok";
    EXPECT_TRUE(std::filesystem::exists(tempDir() + "probe.txt"));
}

TEST_F(HarnessTest, LogLinesAreCaptured) {
    log("harness line %d", 42);
    EXPECT_TRUE(logContains("harness line 42"));
    EXPECT_EQ(logCount("harness line"), 1u);
    clearLog();
    EXPECT_FALSE(logContains("harness line"));
}

TEST_F(HarnessTest, FindsNodesByNameTagAndTypeInChildOrder) {
    Scene* scene = runEmptyScene();
    Node* panel = Node::create();
    panel->setName("panel");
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

}  // namespace
