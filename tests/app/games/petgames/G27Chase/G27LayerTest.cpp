/*
 * Tests the angle rules on plain numbers, then the running chase through taps and figures set at
 * chosen rotations. A round goes from demonstration to play at the first tap, and to caught once
 * the two figures are within 19 degrees or pass each other between ticks; the meter then finishes
 * it. The tick that looks for a catch starts 1.5 s after that tap, so the play tests wait out the
 * start-up before they place the figures. The last test damages the content and expects the game
 * to end itself.
 */
#include <string>

#include "../../DemoGameTest.h"
#include "../../../ScreenDamage.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/petgames/G27Chase/G27Layer.h"
#include "pet/CashInLayerForPet.h"

namespace {

struct DistanceCase {
    float a, b;
    int distance;
};
class G27Distance : public ::testing::TestWithParam<DistanceCase> {};
TEST_P(G27Distance, IsInWholeDegreesTheShorterWayRound) {
    EXPECT_EQ(G27Layer::distance(GetParam().a, GetParam().b), GetParam().distance);
}
// The results lie between 0 and 180 however many turns the rotations hold. 350 against 10 differs
// by 340, which is 20 the other way round; 719.9 is cut to 719, that is 359 within one turn, and
// so 1 away from 0.
INSTANTIATE_TEST_SUITE_P(Cases, G27Distance,
                         ::testing::Values(DistanceCase{0.f, 19.f, 19}, DistanceCase{0.f, 20.9f, 20},
                                           DistanceCase{-10.5f, 10.f, 20}, DistanceCase{350.f, 10.f, 20},
                                           DistanceCase{180000.f, 179820.f, 180}, DistanceCase{-181.f, 181.f, 2},
                                           DistanceCase{719.9f, 0.f, 1}));

// The rotations of both figures at the previous tick and at this one, in the order that crossed()
// takes them.
struct CrossCase {
    float chaserBefore, runnerBefore, chaserNow, runnerNow;
    bool crossed;
};
class G27Crossing : public ::testing::TestWithParam<CrossCase> {};
TEST_P(G27Crossing, TellsAPassBetweenTwoTicksFromStandingOpposite) {
    const CrossCase& c = GetParam();
    EXPECT_EQ(G27Layer::crossed(c.chaserBefore, c.runnerBefore, c.chaserNow, c.runnerNow), c.crossed);
}
// A pass shows as a change of sign in chaser minus runner, taken the short way round: 100 - 75 =
// 25 becomes 110 - 131 = -21. In the fourth case 175 becomes 185, which is -175, so the sign
// changes there too, but on the far side of the circle, and that is no pass.
INSTANTIATE_TEST_SUITE_P(Cases, G27Crossing,
                         ::testing::Values(CrossCase{100.f, 75.f, 110.f, 131.f, true},   // met head-on
                                           CrossCase{-5.f, 20.f, 35.f, 12.f, true},      // through 0 the other way
                                           CrossCase{100.f, 75.f, 104.f, 80.f, false},   // still apart
                                           CrossCase{170.f, -5.f, 190.f, 5.f, false},    // through the far side
                                           CrossCase{360.f + 30.f, 0.f, 370.f, 25.f, true},
                                           CrossCase{30.f, 0.f, 30.f, 0.f, false}));

class G27Test : public DemoGameTest<G27Layer> {
protected:
    G27Test() : DemoGameTest("July") {}

    engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }

    /// Starts the game and plays the demonstration for `demo` seconds, then taps.
    void startAndTap(double demo = 3.0) {
        start("0");
        advance(demo);
        tapArea();
        // By the end of this wait the tick has already run for about half a second, which shows up
        // in the meter's reading.
        advance(2.0);  // the 1.8 s start-up of play
    }

    void tapArea() {
        touchBegin(1, testsupport::worldPointOf(game->getTapArea()));
        touchEnd(1, testsupport::worldPointOf(game->getTapArea()));
    }

    /// Both figures stand still at these rotations.
    void place(float chaser, float runner) {
        // The running actions must stop first, or they would carry the figures off the given
        // angles as soon as time advances.
        game->getChaser()->stopAllActions();
        game->getRunner()->stopAllActions();
        game->getChaser()->setRotation(chaser);
        game->getRunner()->setRotation(runner);
    }
};

TEST_F(G27Test, TheDemonstrationCountsNoTimeAndCatchesNobody) {
    start("0");
    for (int i = 0; i < 60; ++i) {
        advance(1.0);
        ASSERT_EQ(game->getChaseState(), G27Layer::kDemonstration) << i;
    }
    EXPECT_EQ(game->getTimeLabel()->getString(), "");
    EXPECT_EQ(game->getMeter()->getCurrent(), 0.f);
    // During the demonstration the speed stays at 14 or more, while in play it may fall to 8.
    EXPECT_GE(game->getSpeedFactor(), 14.0f) << "the demonstration's speed floor";
    // The same rotation for both would be a catch at the next tick of play.
    place(10.f, 10.f);
    advance(0.3);
    EXPECT_EQ(game->getChaseState(), G27Layer::kDemonstration) << "however close they come";
}

TEST_F(G27Test, TheFirstTapResetsTheFiguresAndKeepsTheRoundClockAndBudgetRunning) {
    start("0");
    // Starts the surplus timer by hand, so that the test can see the first tap leave it scheduled
    // while the chase's own tick is held back.
    game->startGameSurplusTime();
    advance(3.0);
    tapArea();
    EXPECT_EQ(game->getChaseState(), G27Layer::kPlay);
    step();
    EXPECT_EQ(game->getRunner()->getRotation(), 180.f);
    EXPECT_TRUE(game->getRunner()->isFlippedX());
    EXPECT_FALSE(scheduler()->isScheduled(G27Layer::kTickKey, game)) << "the tick waits 1.5 s";
    EXPECT_TRUE(scheduler()->isUpdateScheduled(game));
    EXPECT_TRUE(scheduler()->isScheduled(BaseLayer::kSurplusTimeKey, game));
    advance(1.9);
    EXPECT_TRUE(scheduler()->isScheduled(G27Layer::kTickKey, game));
    // The runner was put at 180 by the tap, so any smaller value shows both that it moves and
    // which way.
    EXPECT_LT(game->getRunner()->getRotation(), 180.f) << "the runner runs with falling rotation";
    // The round clock still follows the wall clock.
    const int before = Global::getInstance()->gameTimeCount;
    advance(3.0);
    EXPECT_EQ(Global::getInstance()->gameTimeCount, before + 3);
}

TEST_F(G27Test, TheSecondsSurvivedFillTheMeterAndTheLabel) {
    startAndTap();
    place(0.f, 180.f);  // the chaser's next turn is more than 5 s away
    advance(5.0);
    EXPECT_EQ(game->getTimeLabel()->getString(), "5");
    // The meter counts from the first tick, 1.5 s after the tap: 0.5 s of the start-up wait plus
    // these 5 s give 5.5, while the label shows whole seconds only.
    EXPECT_NEAR(game->getMeter()->getCurrent(), 5.5f, 0.15f);
}

struct CatchCase {
    float gap;
    bool caught;
};
class G27Catch : public G27Test, public ::testing::WithParamInterface<CatchCase> {};
// Angles are cut to whole degrees first: 80.5 against 100 is 20 apart.
TEST_P(G27Catch, AtNineteenDegreesTheRunnerIsCaught) {
    startAndTap();
    place(100.f + GetParam().gap, 100.f);
    advance(0.15);
    EXPECT_EQ(game->getChaseState() == G27Layer::kCaught, GetParam().caught);
}
// The sign of the gap does not matter, and 19 is the last distance that catches. With -19.5 the
// chaser stands at 80.5, cut to 80, which is 20 from 100 and just free.
INSTANTIATE_TEST_SUITE_P(Gaps, G27Catch,
                         ::testing::Values(CatchCase{19.f, true}, CatchCase{-19.f, true}, CatchCase{-19.5f, false}, CatchCase{20.f, false},
                                           CatchCase{-21.f, false}, CatchCase{0.f, true}));

TEST_F(G27Test, FiguresThatPassBetweenTwoTicksAreACatch) {
    startAndTap();
    // This tick gives the game a previous position to compare with, and the check after it shows
    // that 25 degrees alone is no catch. Both positions are 25 degrees off, so only the change of
    // side can end the chase.
    place(125.f, 100.f);
    advance(0.1);
    ASSERT_EQ(game->getChaseState(), G27Layer::kPlay);
    place(75.f, 100.f);  // 25 degrees the other side at the next tick
    advance(0.1);
    EXPECT_EQ(game->getChaseState(), G27Layer::kCaught);
}

TEST_F(G27Test, TheCatchStopsTheGameTimersOnlyAndHandsTheEndToTheMeter) {
    start("0");
    game->startGameSurplusTime();
    advance(3.0);
    tapArea();
    advance(2.0);
    place(50.f, 50.f);
    advance(0.1);
    ASSERT_EQ(game->getChaseState(), G27Layer::kCaught);
    EXPECT_FALSE(scheduler()->isScheduled(G27Layer::kTickKey, game));
    EXPECT_FALSE(scheduler()->isScheduled(G27Layer::kTurnKey, game));
    // The layer's update and the surplus timer do not belong to the chase and must outlive it;
    // only the tick and the turn are taken off the scheduler.
    EXPECT_TRUE(scheduler()->isUpdateScheduled(game));
    EXPECT_TRUE(scheduler()->isScheduled(BaseLayer::kSurplusTimeKey, game));
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_TRUE(game->getRound().ended());
    EXPECT_EQ(logCount("gameTimeCount = "), 1u);
    const float speed = game->getSpeedFactor();
    tapArea();
    EXPECT_EQ(game->getSpeedFactor(), speed) << "taps after the catch do nothing";
    // The meter finishes about 2 s after the catch, so it is looked at shortly before and shortly
    // after that.
    advance(1.9);
    EXPECT_FALSE(game->getMeter()->isFinished());
    advance(0.2);
    EXPECT_TRUE(game->getMeter()->isFinished());
    EXPECT_TRUE(game->getMeter()->grantedCodes().empty()) << "caught before 50 s: the crying mascot";
}

TEST_F(G27Test, EveryTurnLowersTheSpeedDownToItsFloor) {
    startAndTap();
    // The first tap's turn and the automatic one at 1.8 s.
    EXPECT_FLOAT_EQ(game->getSpeedFactor(), 19.6f);
    // Each turn takes off 0.2, so 58 taps bring 19.6 down to 8.0 (58 x 0.2 = 11.6). No time passes
    // in the loop, so no automatic turn adds a step; the tolerance covers the rounding of repeated
    // subtraction.
    for (int i = 0; i < 58; ++i) {
        place(0.f, 180.f);
        tapArea();
    }
    EXPECT_NEAR(game->getSpeedFactor(), 8.0f, 1e-3f);
    tapArea();
    EXPECT_NEAR(game->getSpeedFactor(), 8.0f, 1e-3f) << "the floor holds";
}

TEST_F(G27Test, AGameLeavingBeforeTheCatchStillRecordsItsEnd) {
    startAndTap();
    ASSERT_TRUE(game->getRound().started());
    ASSERT_FALSE(game->getRound().ended());
    // Removal gives up the parent's reference. The extra one keeps the layer alive to be asked
    // about its round, which also shows that the end is recorded on leaving and not only on
    // destruction.
    game->retain();
    game->removeFromParent();
    EXPECT_TRUE(game->getRound().ended());
    game->release();
}

// The chase's tap area is a clear picture blown up over the play: missing, it was a button of no
// size and the runner could never be turned. Too small to cover the play, it is damaged too.
TEST_F(G27Test, ATapAreaMissingOrTooSmallToCoverThePlayEndsIt) {
    struct Case {
        Damage damage;
        const char* logged;
    } cases[] = {
        {Damage::Removed, "\"ZPet/game/G27Chase/blank.png\" is missing"},
        {Damage::Shrunk, "\"ZPet/game/G27Chase/blank.png\" is 1 x 1, smaller than the 51 x 32 it is used at"},
    };
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (const Case& c : cases) {
        SCOPED_TRACE(damageName(c.damage));
        content.apply(c.damage, {"ZPet/game/G27Chase/blank.png"});
        // Without this, a line logged for the case before could satisfy the check of this one.
        clearLog();
        start("0");
        advance(0.1);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        // The faulty picture leaves no tap area at all, so code that asks for it must expect null
        // once the game is ending for a data fault.
        EXPECT_EQ(game->getTapArea(), nullptr);
        game->removeFromParent();
    }
}

}  // namespace
