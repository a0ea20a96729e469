/*
 * Tests the flying game in two parts: the rules under airplanefly, called directly with numbers,
 * and the layer itself, run in a physics world with simulated touches and frames. A round goes
 * from an optional lesson, ended by the first touch, through a countdown of three digits into the
 * waves of obstacles, until the first contact ends it and the score is settled about three seconds
 * later. Tests call updateCustom directly when they need another wave without waiting for it.
 * Times such as 3.05 s lie just past an event, so that frame rounding cannot put the check before
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>

#include "../../TeachingHand.h"
#include "../PhysicsFrame/PhysicsGameTest.h"
#include "engine/PhysicsBody.h"
#include "engine/ProgressTimer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Sprite.h"
#include "games/physics/AirplaneFly/AirplaneFly.h"
#include "support/TestFiles.h"

namespace {

using engine::Vec2;

TEST(AirplaneFlyRules, WavesGetFasterAndDenser) {
    struct Case {
        int wave, speed, perWave;
        // The rows stand on both sides of the changes: from wave 10 to 11 the speed goes from 6 to
        // 8 and the interval from 2 to 1.5 s, and from 20 to 21 the speed goes to 12 and the
        // interval to 1 s. From 70 to 71 the speed stays at 30 while the obstacles per wave go
        // from 1 to 2.
        float interval;
    } cases[] = {{1, 6, 1, 2.0f},   {10, 6, 1, 2.0f},  {11, 8, 1, 1.5f},  {20, 8, 1, 1.5f},  {21, 12, 1, 1.0f},
                 {40, 16, 1, 1.0f}, {41, 20, 1, 1.0f}, {55, 25, 1, 1.0f}, {70, 30, 1, 1.0f}, {71, 30, 2, 1.0f},
                 {80, 30, 2, 1.0f}, {95, 30, 2, 1.0f}};
    // Each call gets the result of the row before, so the rows must stay in rising order of waves.
    airplanefly::Wave wave;
    for (const Case& c : cases) {
        wave = airplanefly::waveFor(c.wave, wave);
        EXPECT_EQ(wave.speed, c.speed) << c.wave;
        EXPECT_EQ(wave.perWave, c.perWave) << c.wave;
        EXPECT_FLOAT_EQ(wave.interval, c.interval) << c.wave;
    }
    // A star is given at exactly waves 3, 20 and 40; the waves next to them return -1, which
    // scores 0. The star is an index from 0, so index 0 is already worth 60 points.
    struct Star {
        int wave, star, score;
    } stars[] = {{2, -1, 0}, {3, 0, 60}, {19, -1, 0}, {20, 1, 80}, {40, 2, 100}, {41, -1, 0}};
    for (const Star& s : stars) {
        EXPECT_EQ(airplanefly::starAtWave(s.wave), s.star) << s.wave;
        EXPECT_EQ(airplanefly::scoreOfStar(s.star), s.score) << s.wave;
    }
}

TEST(AirplaneFlyRules, ObstacleHeightsKeepToTheirBandsAndALowScreenIsRefused) {
    // The accepted heights fit a remainder plus 50. With d5 of 3 or 4 the band is 768 - 50 = 718
    // wide, so 700 gives 750 and 718 wraps round to 50. With d5 of 0 or 2 it is 768 - 300 = 468
    // wide, so 467 gives 517 and 468 wraps to 50. A screen 300 high leaves the lower band no width
    // and is refused.
    struct Case {
        long d5, dy;
        int height;
        bool ok;
        int y;
    } cases[] = {{3, 700, 768, true, 750}, {4, 718, 768, true, 50}, {2, 467, 768, true, 517},
                 {0, 468, 768, true, 50},  {1, 5, 300, false, 50}, {4, 5, 40, false, 50}};
    for (const Case& c : cases) {
        // Starting from -1 shows that y is written in every row, also when the height is refused
        // and y becomes 50.
        int y = -1;
        EXPECT_EQ(airplanefly::obstacleY(c.d5, c.dy, c.height, y), c.ok) << c.d5 << " " << c.height;
        EXPECT_EQ(y, c.y) << c.d5 << " " << c.dy << " " << c.height;
    }
    // The check is narrower than two touching rectangles. Those would overlap up to 250 + 100 =
    // 350 apart in x, yet centres 258 apart count as covering and 275 apart do not. In y, 90 apart
    // is already too far, although the halves add up to 130.
    const engine::Size bar(500.f, 60.f), block(200.f, 200.f);
    EXPECT_TRUE(airplanefly::coversBar(Vec2(512, 590), bar, Vec2(770, 610), block));
    EXPECT_FALSE(airplanefly::coversBar(Vec2(512, 590), bar, Vec2(787, 590), block)) << "strict";
    EXPECT_FALSE(airplanefly::coversBar(Vec2(512, 590), bar, Vec2(512, 500), block));
}

class AirplaneFlyTest : public PhysicsGameTest {
protected:
    // Puts a new game in the scene and starts its stage, leaving the lesson on or off as asked. An
    // earlier game is not removed here, so a test that starts twice has to take the first one off
    // itself.
    AirplaneFly* start(bool teach) {
        game = AirplaneFly::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game, 10);
        auto data = stage("1", 1, 1, teach);
        game->loadInfoStartGame(data);
        return game;
    }
    float playerY() const { return game->getPlayer()->getPositionY(); }
    /// An obstacle-like body (category 4, contact-test 1, collision 6) on the flyer.
    void hitPlayer() {
        engine::Sprite* block = engine::Sprite::create();
        block->setContentSize(engine::Size(100.f, 100.f));
        block->setPosition(game->getPlayer()->getPosition());
        engine::PhysicsBody* body = engine::PhysicsBody::createCircle(50.f);
        // A body that is not dynamic is not pulled down by gravity, so the block stays where the
        // flyer was. The contact is found only when the world steps, so callers must run a frame
        // or two afterwards.
        body->setDynamic(false);
        body->setCategoryBitmask(4);
        body->setContactTestBitmask(1);
        body->setCollisionBitmask(6);
        block->setPhysicsBody(body);
        game->getPlayArea()->addChild(block);
    }

    AirplaneFly* game = nullptr;
};

TEST_F(AirplaneFlyTest, WithoutTeachingTheCountdownLeadsIntoTheWaves) {
    world()->setAutoStep(false);  // as a game before may have left it
    start(false);
    EXPECT_TRUE(world()->isAutoStep()) << "the flight's world steps itself";
    step();
    EXPECT_TRUE(game->isTouchOn());
    EXPECT_EQ(world()->getGravity(), Vec2(0.f, -400.f));
    EXPECT_TRUE(played("UtilitiesMusic/sound_num_3.mp3"));
    EXPECT_NE(game->getPlayArea()->getChildByName("countdown"), nullptr);
    advance(3.05);
    EXPECT_TRUE(game->isFlying());
    EXPECT_TRUE(played("UtilitiesMusic/sound_num_1.mp3"));
    EXPECT_EQ(game->getPlayArea()->getChildByName("countdown"), nullptr);
    EXPECT_EQ(game->getWaveCount(), 0);
    // The first wave comes one interval of 2 s after the countdown, not together with its end.
    advance(2.0);
    EXPECT_EQ(game->getWaveCount(), 1);
    EXPECT_EQ(game->getObstacles().size(), 1u);
    EXPECT_FLOAT_EQ(game->getProgressBar()->getPercentage(), 2.f);
    engine::Sprite* block = game->getObstacles().at(0);
    const float x = block->getPositionX();
    step();
    EXPECT_FLOAT_EQ(block->getPositionX(), x - 6.f) << "6 units a frame";
}

// Each digit of the countdown is large enough to read: its ink at least 60 points high.
TEST_F(AirplaneFlyTest, TheCountdownDigitsAreLarge) {
    start(false);
    // The order follows the countdown itself: each pass looks at the digit now shown and then
    // waits one second for the next. Another order would measure the wrong picture.
    for (int digit : {3, 2, 1}) {
        SCOPED_TRACE(digit);
        step();
        engine::Node* shown = game->getPlayArea()->getChildByName("countdown");
        ASSERT_NE(shown, nullptr);
        engine::Image picture;
        ASSERT_TRUE(picture.initWithImageFile(engine::FileUtils::getInstance()->fullPathForFilename(
            "November/AirplaneFly/picture/g35_p1_num_" + std::to_string(digit) + ".png")));
        // These start values make a picture without ink fail: with a height of 100 the result is
        // -1 - 100 + 1 = -100, which is below 60.
        int top = picture.getHeight(), bottom = -1;
        // Looks through the alpha byte, the fourth of each pixel, and keeps the first and last
        // rows with a pixel more than half opaque. Transparent margins in the picture therefore do
        // not count as height.
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getData()[(static_cast<std::size_t>(y) * picture.getWidth() + x) * 4 + 3] > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        // The vertical scale down to the world includes the scaling of the parents, so the check
        // is about the size on the screen and not the size of the picture.
        const float worldScale = shown->getNodeToWorldTransform().d;
        EXPECT_GE((bottom - top + 1) * worldScale, 60.f);
        advance(1.0);
    }
}

TEST_F(AirplaneFlyTest, HoldingAFingerLiftsTheFlyerAndLettingGoDropsIt) {
    start(false);
    // One second in, the countdown is still running; gravity and the hold already work before the
    // first wave.
    advance(1.0);
    touchesBegin({0}, {Vec2(600.f, 300.f)});
    const float low = playerY();
    advance(1.0);
    EXPECT_NEAR(playerY() - low, 200.f, 12.f) << "200 units a second while held";
    touchesEnd({0}, {Vec2(600.f, 300.f)});
    // Leaving at 200 units a second under a gravity of 400, the flyer rises another 50 units in
    // 0.5 s. After 1.5 s, free fall puts it at 200 * 1.5 - 200 * 1.5 * 1.5 = -150, clearly below
    // this height.
    const float high = playerY();
    advance(1.5);  // still rising a while, then falling at 400 units a second squared
    EXPECT_LT(playerY(), high);
}

TEST_F(AirplaneFlyTest, TheTeachingWaitsForTheFirstTouchThenCountsDown) {
    start(true);
    advance(0.6);
    EXPECT_EQ(world()->getGravity(), Vec2::ZERO);
    EXPECT_TRUE(game->isTouchOn());
    EXPECT_TRUE(played("November/AirplaneFly/music/g35_voice_teach_1_1.mp3"));
    const float y = playerY();
    advance(5.0);
    EXPECT_NEAR(playerY(), y, 0.5f) << "the flyer hovers";
    EXPECT_FALSE(game->isFlying());
    // The finger is lifted at once, so the touch ends the lesson without leaving a hold that would
    // carry the flyer up.
    touchesBegin({0}, {Vec2(600.f, 300.f)});
    touchesEnd({0}, {Vec2(600.f, 300.f)});
    EXPECT_TRUE(game->isTeachingDone());
    EXPECT_EQ(world()->getGravity(), Vec2(0.f, -400.f));
    // The second voice line comes between the touch and the countdown, which is why the flight has
    // not begun after 3.4 s and needs about three seconds more.
    advance(3.4);
    EXPECT_FALSE(game->isFlying());
    EXPECT_TRUE(played("November/AirplaneFly/music/g35_voice_teach_2.mp3"));
    advance(3.2);
    EXPECT_TRUE(game->isFlying());
}

// The teaching hand taps on the hovering flyer: the demo hand's fingertip lies on the bear, and
// the hand is drawn over it.
TEST_F(AirplaneFlyTest, TheTeachingHandTapsOnTheFlyer) {
    // The hand's files must be in the temporary folder before the game starts, because the lesson
    // loads them when it begins.
    for (const char* file : {"teaching_hand.json", "teaching_hand.atlas.txt", "teaching_hand.png"})
        ASSERT_TRUE(testsupport::writeFile(tempDir() + "UtilitiesSpine/" + file,
                                           testsupport::readFile(std::string(KIDS_BINARY_DIR "/res/UtilitiesSpine/") + file)))
            << file;
    start(true);
    advance(1.0);
    const std::vector<engine::SkeletonAnimation*> hands = shownHands(scene);
    ASSERT_EQ(hands.size(), 1u);
    const Vec2 tip = fingertip(hands[0]);
    const engine::Rect bear = testsupport::drawnBox(game->getPlayer());
    EXPECT_TRUE(bear.containsPoint(tip)) << "fingertip (" << tip.x << ", " << tip.y << "), bear from ("
                                         << bear.getMinX() << ", " << bear.getMinY() << ") to (" << bear.getMaxX()
                                         << ", " << bear.getMaxY() << ")";
    // The drawing order is compared only between children of one parent, so the z-order check
    // below means something only if this holds.
    EXPECT_EQ(hands[0]->getParent(), game->getPlayer()->getParent());
    EXPECT_GT(hands[0]->getLocalZOrder(), game->getPlayer()->getLocalZOrder()) << "the finger under the bear";
}

TEST_F(AirplaneFlyTest, TheFirstHitEndsTheRoundWithTheScoreReached) {
    struct Case {
        int waves, score;
        const char* sound;
    } cases[] = {{2, 0, "UtilitiesMusic/sound_fail.mp3"}, {3, 60, "UtilitiesMusic/sound_win.mp3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waves);
        // The second case needs a fresh round; the first game is over and would otherwise stay in
        // the scene beside the new one.
        if (game) game->removeFromParent();
        start(false);
        advance(3.05);
        // Each call counts one wave. Two waves stay short of the first star and score 0, while the
        // third reaches it and scores 60, which also changes the closing sound.
        for (int i = 0; i < c.waves; ++i) game->updateCustom(0.f);
        EXPECT_EQ(game->getRoundScore(), c.score);
        hitPlayer();
        step(2);
        EXPECT_TRUE(game->isRoundOver());
        EXPECT_FALSE(game->isTouchOn());
        ASSERT_NE(game->getPlayer()->getCurrent(2), nullptr);
        EXPECT_EQ(game->getPlayer()->getCurrent(2)->animationName(), "broken");
        // The count is taken after the hit, so any wave that still came during the closing
        // animation would show.
        const int waves = game->getWaveCount();
        // The two checks enclose the settling: not yet 2.9 s later, but done after another 0.2 s.
        advance(2.9);
        EXPECT_EQ(game->getWaveCount(), waves) << "the waves stop";
        EXPECT_FALSE(game->isSettled());
        advance(0.2);
        EXPECT_TRUE(game->isSettled());
        EXPECT_EQ(Global::getInstance()->gameScore, c.score);
        EXPECT_TRUE(played(c.sound));
    }
}

TEST_F(AirplaneFlyTest, ObstaclesThatLeaveTheScreenLeaveTheList) {
    start(false);
    advance(3.05);
    game->updateCustom(0.f);
    ASSERT_EQ(game->getObstacles().size(), 1u);
    engine::Sprite* gone = game->getObstacles().at(0);
    gone->setPositionX(-120.f);
    // The same call that clears away passed obstacles may also bring the next wave, so the list
    // need not be empty afterwards. The test therefore looks for this one obstacle and not at the
    // size.
    game->updateCustom(0.f);
    EXPECT_EQ(gone->getParent(), nullptr);
    for (engine::Sprite* block : game->getObstacles()) EXPECT_NE(block, gone);
    EXPECT_TRUE(logContains("已经过了的障碍物 1"));
}

TEST_F(AirplaneFlyTest, TheBarTurnsTranslucentWhileAnObstaclePassesBehindIt) {
    start(false);
    advance(3.05);
    game->updateCustom(0.f);
    engine::Sprite* block = game->getObstacles().at(0);
    block->setPosition(game->getBarFrame()->getPosition() + Vec2(60.f, 0.f));
    // The opacity follows the obstacle's position only when a frame runs, so each move of the
    // block needs a step before the check. The translucent value 51 is one fifth of 255.
    step();
    EXPECT_EQ(game->getBarFrame()->getOpacity(), 51);
    EXPECT_EQ(game->getProgressBar()->getOpacity(), 51);
    block->setPosition(Vec2(900.f, 100.f));
    step();
    EXPECT_EQ(game->getBarFrame()->getOpacity(), 255);
}

TEST_F(AirplaneFlyTest, ASecondFingerDownKeepsOneHoldAndAnyLiftEndsIt) {
    start(false);
    advance(3.05);
    touchesBegin({0}, {Vec2(600.f, 300.f)});
    advance(0.2);
    touchesBegin({1}, {Vec2(700.f, 300.f)});
    EXPECT_EQ(game->getPlayerBody()->getVelocity(), Vec2(0.f, 100.f)) << "the touch-down sets 100 once more";
    advance(0.1);
    EXPECT_NEAR(game->getPlayerBody()->getVelocity().y, 200.f, 10.f) << "and the one hold tick goes on";
    // Finger 0 is still down here. The falling speed afterwards shows that the game does not count
    // fingers: one lift is enough to end the hold.
    touchesEnd({1}, {Vec2(700.f, 300.f)});
    advance(0.5);
    EXPECT_LT(game->getPlayerBody()->getVelocity().y, 0.f) << "lifting any finger ends the hold";
    touchesEnd({0}, {Vec2(600.f, 300.f)});
}

TEST_F(AirplaneFlyTest, PausingFreezesTheFlyerAndResumingFreesIt) {
    start(false);
    advance(1.0);
    game->pauseCallBack();
    // A body that is not dynamic is left alone by gravity, so the height can be compared exactly,
    // without a tolerance.
    EXPECT_FALSE(game->getPlayerBody()->isDynamic());
    const float y = playerY();
    advance(0.5);
    EXPECT_EQ(playerY(), y);
    game->resumeCallBack();
    EXPECT_TRUE(game->getPlayerBody()->isDynamic());
    advance(0.5);
    EXPECT_LT(playerY(), y);
}

// A wave short of one kind of obstacle never passes as the round counts it.
TEST_F(AirplaneFlyTest, AMissingObstacleEndsThePlay) {
    const std::string pictures = "November/AirplaneFly/picture/";
    // Each row takes away one picture and starts a round of its own through the function at the
    // end, once without the lesson and once with it.
    expectDataFaultEnds(
        {
            {{pictures + "g35_p1_block_3.png"}, Damage::Removed, 1, false},
            {{pictures + "g35_p1_block_1.png"}, Damage::Removed, 1, true},
        },
        game, [this](const DamagedFiles& c) { start(c.teach); });
}

}  // namespace
