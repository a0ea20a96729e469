/*
 * Plays the balance boat through simulated touches, accelerometer samples and frames, and reads
 * the outcome from the lean, the rider's animation, the wind label and the meter. A tap on the
 * start button ends the waiting; after that each sample moves the lean by twice its x plus the
 * wind, and a lean beyond 45 makes the rider fall and finishes the meter. The time between samples
 * scales each move, so frames and samples have to alternate in a known order. Tests that need an
 * exact lean set the wind by hand after the tap.
 */
#include <string>

#include "../../../ScreenDamage.h"
#include "../../DemoGameTest.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scheduler.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/petgames/G37BalanceWood/G37Layer.h"
#include "pet/CashInLayerForPet.h"

namespace {

class G37Test : public DemoGameTest<G37Layer> {
protected:
    G37Test() : DemoGameTest("July") {}

    void tapStart() {
        engine::Vec2 at = testsupport::worldPointOf(game->getStartButton());
        touchBegin(1, at);
        touchEnd(1, at);
    }

    /// One sample a frame: each at the regular rate.
    void samples(int n, double x) {
        for (int i = 0; i < n; ++i) {
            // The frame comes before the sample so that the clock has moved on by one interval;
            // samples sent without a frame between them would have a gap of 0 and move nothing.
            step();
            tilt(x, 0.0);
        }
    }
};

TEST_F(G37Test, BeforeTheStartTapTiltingChangesNothing) {
    start("0");
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    samples(30, 0.9);
    advance(8.5);
    EXPECT_EQ(game->getTilt(), 0.f);
    EXPECT_EQ(game->getMeter()->getCurrent(), 0.f);
    EXPECT_EQ(game->getWindLabel()->getString(), "0");
    ASSERT_NE(game->getCloud(2), nullptr) << "clouds drift all the same";
}

TEST_F(G37Test, HeldLevelTheRiderDriftsByTheWindEverySample) {
    start("0");
    tapStart();
    EXPECT_FALSE(game->isWaiting());
    game->setWind(0.25f);
    // Four samples at x = 0 add only the wind, 4 * 0.25 = 1. The next one at x = 1 adds 2 + 0.25
    // and brings the lean to 3.25.
    samples(4, 0.0);
    EXPECT_NEAR(game->getTilt(), 1.0f, 1e-5f);
    EXPECT_EQ(game->getTiltLabel()->getString(), "1.000000");
    samples(1, 1.0);
    EXPECT_NEAR(game->getTilt(), 3.25f, 1e-5f);
}

TEST_F(G37Test, ASampleAfterAGapStepsAsFarAsTheSamplesItStandsFor) {
    start("0");
    tapStart();
    game->setWind(0.f);
    samples(1, 1.0);
    EXPECT_NEAR(game->getTilt(), 2.f, 1e-5f);
    // The gap stays under the cap of four intervals, so the late sample counts three times in
    // full: 2 + 3 * 2 = 8.
    step(3);  // three frames without a sample
    tilt(1.0, 0.0);
    EXPECT_NEAR(game->getTilt(), 2.f + 3 * 2.f, 1e-4f);
}

TEST_F(G37Test, TheLeanPicksTheRiderAnimationAndBeyondFortyFiveTheRiderFalls) {
    start("0");
    tapStart();
    game->setWind(0.f);
    // The lean adds up over the samples: 2 * 2.5 = 5, then + 10 = 15, + 30 = 45 and + 0.01 =
    // 45.01. Each stop but the last lies on the upper limit of its animation, so a changed
    // comparison shows here.
    samples(1, 2.5);  // 5
    EXPECT_EQ(game->getCurrentAnimation(), "std");
    samples(1, 5.0);  // 15
    EXPECT_EQ(game->getCurrentAnimation(), "std1");
    samples(1, 15.0);  // 45
    EXPECT_EQ(game->getCurrentAnimation(), "std3");
    EXPECT_FALSE(game->hasFallen());
    EXPECT_FLOAT_EQ(game->getRider()->getRotation(), 45.f);
    samples(1, 0.005);  // 45.01
    EXPECT_EQ(game->getCurrentAnimation(), "death");
    EXPECT_TRUE(game->hasFallen());
    EXPECT_TRUE(game->isWaiting());
    EXPECT_TRUE(game->getStartButton()->isVisible());
    EXPECT_TRUE(game->getMeter()->isFinished());
}

TEST_F(G37Test, TheMeterGrowsWithTheWindTickAndStandsStillAfterTheFall) {
    start("0");
    tapStart();
    // The extra 0.05 s carries the clock just past the tick at 4 s; the second reading at 8.05 s
    // does the same for the next tick.
    advance(4.05);
    EXPECT_NEAR(game->getMeter()->getCurrent(), 4.f, 0.1f);
    EXPECT_NE(game->getWindLabel()->getString(), "0");
    advance(4.0);
    const float before = game->getMeter()->getCurrent();
    EXPECT_NEAR(before, 8.f, 0.1f);
    // With the wind at 0, one sample of 30 leans the rider by 60, whatever the wind was before.
    // The meter's value was read earlier, so the comparison after another 8 s shows that the fall
    // stopped it.
    game->setWind(0.f);
    samples(1, 30.0);
    ASSERT_TRUE(game->hasFallen());
    advance(8.0);
    EXPECT_EQ(game->getMeter()->getCurrent(), before);
    EXPECT_TRUE(game->getMeter()->grantedCodes().empty()) << "a fall before 50 s: the crying mascot";
}

TEST_F(G37Test, AfterTheFallTheStartTapNoLongerStartsBalancing) {
    start("0");
    tapStart();
    game->setWind(0.f);
    samples(1, 30.0);
    ASSERT_TRUE(game->hasFallen());
    tapStart();
    EXPECT_TRUE(game->isWaiting());
    const float fallenAt = game->getTilt();
    // Five samples of -3 would take 30 off the lean if the second tap had started the balancing
    // again.
    samples(5, -3.0);
    EXPECT_EQ(game->getTilt(), fallenAt);
}

TEST_F(G37Test, ARiderThatHoldsFiftySecondsWinsTheGiftAtTheFall) {
    start("0");
    tapStart();
    // Thirteen rounds of 4 s make 52 s, enough to reach 50, where the meter stops. The wind is put
    // back to 0 each time because the running game sets a new one.
    for (int tick = 0; tick < 13; ++tick) {
        advance(4.0);
        game->setWind(0.f);
    }
    EXPECT_EQ(game->getMeter()->getCurrent(), 50.f);
    EXPECT_FALSE(game->hasFallen()) << "a full meter does not end the round";
    samples(1, -30.0);
    ASSERT_TRUE(game->hasFallen());
    advance(5.0);
    EXPECT_FALSE(game->getMeter()->grantedCodes().empty());
}

TEST_F(G37Test, LeavingSwitchesTheAccelerometerOff) {
    start("0");
    ASSERT_TRUE(engine::Device::isAccelerometerEnabled());
    game->removeFromParent();
    // The layer may be freed once it has left its parent, so the fixture must not keep the
    // pointer.
    game = nullptr;
    EXPECT_FALSE(engine::Device::isAccelerometerEnabled());
}

// The round waits for a tap on a clear start area over the whole play: missing, it was a button of
// no size and the round never started. Too small to cover the play, it is damaged too.
TEST_F(G37Test, AStartAreaMissingOrTooSmallToCoverThePlayEndsIt) {
    struct Case {
        Damage damage;
        const char* logged;
    } cases[] = {
        {Damage::Removed, "\"UtilitiesImage/gray.png\" is missing"},
        {Damage::Shrunk, "\"UtilitiesImage/gray.png\" is 1 x 1, smaller than the 1024 x 640 it is used at"},
    };
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (const Case& c : cases) {
        SCOPED_TRACE(damageName(c.damage));
        content.apply(c.damage, {"UtilitiesImage/gray.png"});
        // Clearing the log keeps a message from the first kind of damage from passing for the
        // second.
        clearLog();
        start("0");
        advance(0.1);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_EQ(game->getStartButton(), nullptr);
        game->removeFromParent();
    }
}

}  // namespace
