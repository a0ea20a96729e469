/*
 * Follows the teaching round of GoFishingLayer up to the tap on its fish and through the run of
 * the hook, or cuts it short with the skip button at different moments. The step counter guides
 * the tests: 1 until the tap, 2 once the right fish is tapped, 4 in the last delay and 99 when the
 * tutorial is over. The count of round builds must be 1 after each ending, because a callback left
 * pending could build round 1 a second time.
 */
#include <string>

#include "../../../ScreenDamage.h"
#include "../../DemoGameTest.h"
#include "../../TeachingHand.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scheduler.h"
#include "games/fishpaintspot/GoFishing/FishNode.h"
#include "games/fishpaintspot/GoFishing/GoFishingLayer.h"

namespace {

using engine::Vec2;

class GoFishingStudyTest : public DemoGameTest<GoFishingLayer> {
protected:
    GoFishingStudyTest() : DemoGameTest("June") {}

    // Gives null once the study layer is gone, so it can be asked at any time.
    engine::Node* tutorialFish() const {
        return game->getStudyLayer() ? game->getStudyLayer()->getChildByTag(26) : nullptr;
    }
    // Needs a running tutorial, as it uses the layer and the fish without a null check.
    Vec2 tutorialFishAt() const {
        return game->getStudyLayer()->convertToWorldSpace(tutorialFish()->getPosition());
    }
    // The step must match exactly: waiting for one that has already passed uses up the time and
    // returns false.
    bool runUntilStep(int step, double seconds = 60.0) {
        return runUntil([this, step] { return game->getStudyStep() == step; }, seconds);
    }
};

TEST_F(GoFishingStudyTest, TheTutorialWaitsForTheTapOnTheRightFishThenRoundOneStarts) {
    start("3_3_3", "3", "1");
    advance(2.1);
    ASSERT_NE(game->getStudyLayer(), nullptr);
    EXPECT_EQ(game->getRoundBuilds(), 0);
    ASSERT_TRUE(runUntilStep(1, 20.0));
    tap(tutorialFishAt());
    EXPECT_EQ(game->getStudyStep(), 1) << "no tap before the hand";
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 30.0));
    EXPECT_NE(testsupport::findByName(tutorialFish(), "teachingHand"), nullptr);
    // The rectangle runs 0.1 W left to 0.05 W right of the fish and 0.05 H below and above it.
    for (const Vec2& off : {Vec2(60.f, 0.f), Vec2(-110.f, 0.f), Vec2(0.f, 40.f), Vec2(0.f, -40.f)}) {
        // On a 1024 x 640 play area the limits are 102.4 to the left, 51.2 to the right and 32 up
        // and down, so each offset falls just outside: 60, 110 and 40.
        tap(tutorialFishAt() + off);
        EXPECT_EQ(game->getStudyStep(), 1) << off.x << "," << off.y;
    }
    // 90 to the left and 25 up is far from the middle of the fish but still inside the area, so it
    // counts as a hit.
    tap(tutorialFishAt() + Vec2(-90.f, 25.f));
    EXPECT_EQ(game->getStudyStep(), 2);
    EXPECT_FALSE(game->isTouchOn());
    ASSERT_TRUE(runUntilStep(99, 20.0));
    EXPECT_EQ(game->getStudyLayer(), nullptr);
    EXPECT_EQ(effectCount("UtilitiesMusic/voice_gai_teach.mp3"), 1);
    EXPECT_EQ(effectCount("g36_voice_tech_7.mp3"), 1);
    EXPECT_EQ(game->getRoundBuilds(), 1);
    EXPECT_EQ(game->getStageIndex(), 0);
    // The tutorial uses up none of the three rounds.
    EXPECT_EQ(game->getStageNum(), 3) << "all rounds still ahead";
    engine::Node* skip = testsupport::findByName(game, "skipButton");
    ASSERT_NE(skip, nullptr);
    // The button is hidden and not removed, so a search by name still finds it.
    EXPECT_FALSE(skip->isVisible());
}

// The hand's fingertip on the fish to tap; then the line runs from the rod to the hook all the way
// down to the fish and back up.
TEST_F(GoFishingStudyTest, TheHandPointsAtTheFishAndTheLineHoldsTheHook) {
    start("3_3_3", "3", "1");
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 60.0));
    EXPECT_TRUE(pointsAt(testsupport::findByName(tutorialFish(), "teachingHand"), tutorialFish()));
    tap(tutorialFishAt());
    ASSERT_EQ(game->getStudyStep(), 2);
    engine::Node* line = game->getStudyLayer()->getChildByTag(21);
    engine::Node* hook = game->getStudyLayer()->getChildByTag(22);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(hook, nullptr);
    // Down in 2.0 s, 3.0 s at the fish, up in 1.5 s: the line's far end on the hook throughout.
    double now = 0;
    // Three moments on the way down, one at the fish and two on the way up, which begins at 5.0 s
    // and ends at 6.5 s.
    for (double at : {0.5, 1.0, 1.5, 2.5, 5.5, 6.0}) {
        SCOPED_TRACE(at);
        // advance() takes a span and not a moment, so the time already spent is taken off: from
        // 2.5 to 5.5 it is 3.0 s.
        advance(at - now);
        now = at;
        // The middle of the line's right edge in its own coordinates. Converting it to the world
        // brings in the line's position and rotation, so a wrong angle fails here as a wrong
        // length does.
        const Vec2 end = line->convertToWorldSpace(
            Vec2(line->getContentSize().width, line->getContentSize().height / 2));
        const engine::Rect hookBox = testsupport::drawnBox(hook);
        EXPECT_TRUE(hookBox.containsPoint(end)) << "the line ends at (" << end.x << ", " << end.y << "), the hook is at ("
                                                << hookBox.getMidX() << ", " << hookBox.getMidY() << ")";
    }
}

TEST_F(GoFishingStudyTest, ASkipDuringTheLastDelayBuildsRoundOneOnce) {
    start("3_3_3", "3", "1");
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 60.0));
    tap(tutorialFishAt());
    ASSERT_TRUE(runUntilStep(4, 20.0));
    ASSERT_TRUE(tapWidget("skipButton"));
    EXPECT_EQ(game->getRoundBuilds(), 1);
    const std::size_t fish = game->getFishes().size();
    // Gives the end that was pending at step 4 time to fire, had the skip left it scheduled.
    advance(2.5);
    EXPECT_EQ(game->getRoundBuilds(), 1) << "the pending end does not build round 1 again";
    EXPECT_EQ(game->getFishes().size(), fish);
}

TEST_F(GoFishingStudyTest, ASkipDuringTheHookRunLeavesNothingOfTheTutorial) {
    start("3_3_3", "3", "1");
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 60.0));
    tap(tutorialFishAt());
    // Half of the 2.0 s descent, when the line is being redrawn to follow the hook.
    advance(1.0);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled("studyUpdateLine", game));
    ASSERT_TRUE(tapWidget("skipButton"));
    EXPECT_EQ(game->getStudyLayer(), nullptr);
    step(2);
    // The update is scheduled on the game and not on the study layer, so removing the layer does
    // not by itself end it.
    EXPECT_FALSE(scheduler->isScheduled("studyUpdateLine", game));
    ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 30.0));
    EXPECT_EQ(game->getStudyStep(), 99);
    EXPECT_EQ(game->getRoundBuilds(), 1);
}

TEST_F(GoFishingStudyTest, ASkipDuringTheIntroSilencesItsPendingVoices) {
    start("3_3_3", "3", "1");
    advance(4.0);
    ASSERT_TRUE(tapWidget("skipButton"));
    EXPECT_EQ(game->getRoundBuilds(), 1);
    // Neither voice had played when the tutorial was skipped at 4.0 s; ten more seconds would
    // bring them out if their delays were still running.
    advance(10.0);
    EXPECT_EQ(effectCount("g36_voice_tech_0.mp3"), 0);
    EXPECT_EQ(effectCount("g36_voice_tech_1.mp3"), 0);
}

// The tutorial waits for a tap on its fish: with that picture missing or too small the tap could
// not come. The tutorial is passed over to round 1 instead.
TEST_F(GoFishingStudyTest, ATutorialFishMissingOrTooSmallPassesOverToRoundOne) {
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (Damage damage : {Damage::Removed, Damage::Shrunk}) {
        SCOPED_TRACE(damageName(damage));
        content.apply(damage, {"June/GoFishing/studyFish1.png"});
        clearLog();
        start("3_3_3", "3", "1");
        // Reaching 99 without a tap or a skip shows that the tutorial gave way by itself.
        ASSERT_TRUE(runUntilStep(99, 30.0));
        EXPECT_FALSE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains("data fault in the teaching round: \"June/GoFishing/studyFish1.png\""));
        EXPECT_EQ(game->getStudyLayer(), nullptr);
        EXPECT_EQ(game->getRoundBuilds(), 1);
        EXPECT_EQ(game->getStageIndex(), 0);
        game->removeFromParent();
    }
}

}  // namespace
