/*
 * Runs the snake game in stepped time and steers it with taps, or calls its growth and obstacle
 * methods directly to reach a length without hunting for food. Contacts are staged by placing a
 * named sprite with a body on the head and stepping once. Where a random position matters, a
 * scripted random source replaces the usual one for a moment. The last tests damage the content
 * and expect the play to end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../PhysicsFrame/PhysicsGameTest.h"
#include "engine/Image.h"
#include "engine/PhysicsBody.h"
#include "engine/ProgressTimer.h"
#include "engine/Random.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "games/physics/G10Snake/G10Data.h"
#include "games/physics/G10Snake/G10Layer3.h"
#include "support/TestFiles.h"

namespace {

using engine::Vec2;

/// Float draws that name given points of the field, in turn, then the built-in source's.
class FieldPoints : public engine::RandomSource {
public:
    // Keeps each point as fractions of the field, x before y, so it is met only if the game draws
    // in that order and scales by the same size. On a field 1136 wide, x = 568 is stored as 0.5.
    FieldPoints(std::vector<Vec2> points, const engine::Size& field) {
        for (const Vec2& p : points) {
            draws.push_back(p.x / field.width);
            draws.push_back(p.y / field.height);
        }
    }
    float float01() override {
        if (next < draws.size()) return draws[next++];
        return engine::RandomSource::float01();
    }
    // Counts scripted draws only, so it stays at the list's length once the built-in source has
    // taken over.
    std::size_t used() const { return next; }

private:
    std::vector<float> draws;
    std::size_t next = 0;
};

class G10LayerTest : public PhysicsGameTest {
protected:
    G10Layer3* start(int speed = 1) {
        game = G10Layer3::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game, 10);
        auto data = stage(std::to_string(speed));
        game->loadInfoStartGame(data);
        return game;
    }
    /// A node of the field named and with a body like the game's, at p.
    engine::Sprite* place(const char* name, int tag, const Vec2& p) {
        // The contact mask lets the body report its contacts, and without gravity it stays where
        // it is put. Callers choose tags that do not clash with nodes they look up later, since
        // getChildByTag() finds children by tag alone.
        engine::Sprite* s = engine::Sprite::create();
        s->setContentSize(engine::Size(40.f, 40.f));
        s->setName(name);
        s->setTag(tag);
        s->setPosition(p);
        engine::PhysicsBody* body = engine::PhysicsBody::createCircle(20.f);
        body->setGravityEnable(false);
        body->setContactTestBitmask(0xFFFF);
        s->setPhysicsBody(body);
        game->getField()->addChild(s);
        return s;
    }
    int segments() const { return static_cast<int>(game->getBodyPositions().size()); }

    G10Layer3* game = nullptr;
};

// What to eat and what to flee never look alike: a dot is a round spot (clear corners) in the tint
// the game gives it, an obstacle a figure whose colour is far from every tint a dot takes.
TEST_F(G10LayerTest, DotsAndObstaclesLookApart) {
    engine::Image dot;
    ASSERT_TRUE(dot.initWithImageFile("November/G10Snake/dot.png"));
    // Returns a pointer into the image's own data, four bytes a pixel, so the image must outlive
    // it.
    auto pixel = [](const engine::Image& image, int x, int y) {
        return &image.getData()[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
    };
    EXPECT_EQ(pixel(dot, 3, 3)[3], 0) << "a round dot";
    EXPECT_EQ(pixel(dot, dot.getWidth() / 2, dot.getHeight() / 2)[3], 255);
    for (int kind = 0; kind < 3; ++kind) {
        engine::Image obstacle;
        ASSERT_TRUE(obstacle.initWithImageFile("November/G10Snake/spine/g10_p1_ani_obstacle_" + std::to_string(kind) +
                                               ".png"))
            << kind;
        // A pixel near the corner stands for the figure's ground colour, where a round dot would
        // be clear.
        const uint8_t* ground = pixel(obstacle, 3, 3);
        for (const engine::Color3B& tint : g10::kColors) {
            // The channel that differs most decides: (200, 100, 100) against (110, 100, 100) gives
            // 90 and passes.
            const int most = std::max({std::abs(ground[0] - tint.r), std::abs(ground[1] - tint.g),
                                       std::abs(ground[2] - tint.b)});
            EXPECT_GT(most, 80) << "obstacle " << kind << " has nearly the colour of a dot";
        }
    }
}

TEST_F(G10LayerTest, TheSnakeStartsInTheMiddleAndStepsTwentyThreeUnitsAStep) {
    // Switched on beforehand, so that finding it off proves the layer did it.
    world()->setAutoStep(true);
    start(2);
    EXPECT_FALSE(world()->isAutoStep()) << "the snake steps the world itself";
    EXPECT_FLOAT_EQ(game->getStepInterval(), 0.16f);
    const Vec2 centre(568.f, 384.f);
    EXPECT_EQ(game->getHead()->getPosition(), centre);
    ASSERT_EQ(segments(), 10);
    // Ten segments trail the head 23 apart, which puts the last one 10 x 23 = 230 behind it.
    EXPECT_EQ(game->getBodyPositions()[9], centre + Vec2(-230.f, 0.f));
    EXPECT_EQ(game->getField()->getChildByTag(10010)->getPosition(), centre + Vec2(-230.f, 0.f));
    EXPECT_EQ(game->getField()->getChildByTag(10010)->getLocalZOrder(), 39990);
    advance(0.17);
    // The target jumps a whole step at once, while the head's picture glides there during the
    // interval; hence the exact check here and the tolerance of 2 further down.
    EXPECT_EQ(game->getHeadTarget(), centre + Vec2(23.f, 0.f));
    EXPECT_EQ(game->getBodyPositions()[0], centre) << "the first segment goes where the head was heading";
    advance(0.31);  // the second step's move ends at 0.48 s
    EXPECT_NEAR(game->getHead()->getPositionX(), centre.x + 46.f, 2.f);
    step();
    EXPECT_TRUE(played("November/G10Snake/audio/g10_voice_story_1.mp3"));
}

TEST_F(G10LayerTest, TouchesSteerAndMovesCloserThanAHundredMillisecondsAreIgnored) {
    start();
    const Vec2 head = testsupport::worldPointOf(game->getHead());
    touchBegin(0, head + Vec2(0.f, 200.f));  // straight up: 90 degrees away
    EXPECT_NEAR(game->getDirection().getAngle() * 180.f / 3.14159265f, 20.f, 0.01f);
    // Sent without any time passing, so the heading must stay at 20 instead of turning on to 40.
    touchMove(0, head + Vec2(0.f, 200.f));
    EXPECT_NEAR(game->getDirection().getAngle() * 180.f / 3.14159265f, 20.f, 0.01f) << "too soon";
    advance(0.11);
    // The head has moved on in the meantime, so its position is read again to aim the touch
    // straight above it.
    touchMove(0, testsupport::worldPointOf(game->getHead()) + Vec2(0.f, 300.f));
    EXPECT_NEAR(game->getDirection().getAngle() * 180.f / 3.14159265f, 40.f, 0.5f);
    touchEnd(0, head);
    tap(testsupport::worldPointOf(game->getHead()));
    EXPECT_NEAR(game->getDirection().length(), 1.f, 1e-5f) << "a tap on the head keeps a heading";
}

TEST_F(G10LayerTest, EatingGrowsTheBodyLightsStarsAndFillsTheBar) {
    start();
    // Placed on the head, so the next step brings the contact. The 6 units it is worth are short
    // of the 10 a segment takes, and the body stays at 10.
    engine::Sprite* dot = place("FOOD", 20006, game->getHead()->getPosition());
    step();
    EXPECT_EQ(game->getTotalEatLength(), 6);
    EXPECT_EQ(segments(), 10);
    EXPECT_EQ(dot->getPhysicsBody()->getWorld(), nullptr) << "the eaten dot leaves the world";
    advance(0.6);
    EXPECT_EQ(game->getField()->getChildByTag(20006), nullptr) << "it shrinks into the head and goes";
    game->increaseBodyLength(6);
    EXPECT_EQ(segments(), 11) << "6 + 6 adds one segment, 2 carried over";
    EXPECT_EQ(game->getField()->getChildByTag(10011)->getName(), "BODY");
    // The 2 carried over and these 8 make exactly one more segment, and the total of 6 + 6 + 8 =
    // 20 reaches the first star.
    game->increaseBodyLength(8);
    EXPECT_EQ(game->getTotalEatLength(), 20);
    EXPECT_EQ(segments(), 12);
    EXPECT_FLOAT_EQ(game->getProgressBar()->getPercentage(), 20.f);
    EXPECT_TRUE(played("November/G10Snake/audio/g10_voice_story_3.mp3"));
    EXPECT_TRUE(logContains("totalEatLength = 20"));
}

TEST_F(G10LayerTest, ObstaclesStartPastNineteenAndTheFirstHitEndsTheRoundOnce) {
    start();
    // A total of 19 must not start the obstacles; the 2 added next make it 21 and do.
    game->increaseBodyLength(19);
    advance(0.25);
    EXPECT_FALSE(game->haveObstaclesStarted());
    game->increaseBodyLength(2);
    advance(0.25);
    EXPECT_TRUE(game->haveObstaclesStarted());
    advance(8.1);
    EXPECT_EQ(game->getObstacleCount(), 1);
    ASSERT_NE(game->getField()->getChildByTag(30000), nullptr);
    // An obstacle drawn on the head's way, or within 100 of it, is drawn again.
    const Vec2 head = game->getHeadTarget();
    // Lies on the other side of the field from the head, at least 300 away horizontally, so the
    // distance rule cannot refuse it.
    const Vec2 away = head.x > 400.f ? Vec2(100.f, 100.f) : Vec2(900.f, 600.f);
    // The second point is about 92 from the head, since 60 and 70 are the sides of the triangle:
    // inside the limit of 100, though not on the head.
    FieldPoints points({head, head + Vec2(60.f, -70.f), away}, game->getField()->getContentSize());
    engine::random::setSource(&points);
    game->spawnObstacle(0.f);
    // Must be put back before the scripted source, a local object, goes out of scope, or later
    // draws would use a dead pointer.
    engine::random::setSource(&randomSource());
    engine::Node* second = game->getField()->getChildByTag(30001);
    ASSERT_NE(second, nullptr);
    EXPECT_NEAR(second->getPositionX(), away.x, 0.01f);
    EXPECT_NEAR(second->getPositionY(), away.y, 0.01f);
    EXPECT_GE(second->getPosition().distance(head), 100.f);
    // Each point costs two draws, one for x and one for y.
    EXPECT_EQ(points.used(), 6u) << "two points refused, the third taken";

    place("OBSTACLE", 30005, game->getHead()->getPosition());
    step();
    EXPECT_TRUE(game->isRoundOver());
    EXPECT_TRUE(played("November/G10Snake/audio/lose.mp3"));
    const Vec2 target = game->getHeadTarget();
    advance(0.5);
    EXPECT_EQ(game->getHeadTarget(), target) << "no step after the hit";
    place("OBSTACLE", 30002, game->getHead()->getPosition());
    step();
    EXPECT_EQ(playedCount("November/G10Snake/audio/lose.mp3"), 1) << "a second hit changes nothing";
    // Segments turn grey one after the other; the results come after segments x 0.1 + 0.3 s.
    advance(1.5);
    EXPECT_EQ(game->getField()->getChildByTag(10001)->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_TRUE(game->isSettled());
    // The length eaten is 21, between the marks of 20 and 55, which is worth 60.
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_EQ(Global::getInstance()->gameScore, 60);
    EXPECT_TRUE(played("UtilitiesMusic/sound_win.mp3"));
}

TEST_F(G10LayerTest, TheChainWrapsAtTheEdgeWithJumpsAndExpiredObstaclesAreSkippedAtTheEnd) {
    start();
    // Heading left: the head crosses x = 0 after some 25 steps and jumps to the right edge.
    for (int i = 0; i < 9; ++i) {
        // Nine turns of at most 20 degrees are needed for the half circle from right to left. Each
        // wait outlasts one step of 0.2 seconds.
        tap(testsupport::worldPointOf(game->getHead()) + Vec2(-300.f, 0.f));
        advance(0.21);
    }
    // Heading left, the target can only get beyond 900 by wrapping round from the left edge.
    ASSERT_TRUE(runUntil([this] { return game->getHeadTarget().x > 900.f; }, 8.0));
    advance(0.21);
    EXPECT_GT(game->getHead()->getPositionX(), 900.f) << "a jump, not a sweep across the screen";
    // The first segment goes where the head has been, so it crosses the edge a little later.
    ASSERT_TRUE(runUntil([this] { return game->getField()->getChildByTag(10001)->getPositionX() > 900.f; }, 2.0));

    // Starts the obstacles, so that more of them appear during the long wait while obstacle 0
    // expires.
    game->increaseBodyLength(20);
    advance(0.25);
    ASSERT_TRUE(game->haveObstaclesStarted());
    game->spawnObstacle(0.f);  // obstacle 0
    // No hit meanwhile: the head reports no contact while obstacle 0 lives its 40 s and goes.
    game->getHead()->getPhysicsBody()->setContactTestBitmask(0);
    advance(41.5);
    game->getHead()->getPhysicsBody()->setContactTestBitmask(0xFFFF);
    EXPECT_EQ(game->getField()->getChildByTag(30000), nullptr);
    const int count = game->getObstacleCount();
    // Contacts are reported again by now, and this tag is far above those of the spawned
    // obstacles, so the lookup below cannot find it by mistake.
    place("OBSTACLE", 39999, game->getHead()->getPosition());
    step();
    ASSERT_TRUE(game->isRoundOver());
    EXPECT_EQ(game->getObstacleCount(), count);
    advance(0.2);
    // The newest obstacle has the highest number, so it is the likeliest to be still there; if it
    // is gone as well, there is nothing to check.
    if (engine::Node* later = game->getField()->getChildByTag(30000 + count - 1)) {
        auto* anim = static_cast<engine::SkeletonAnimation*>(later->getChildByName("obstacleSpine"));
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->getCurrent(0), nullptr);
        EXPECT_EQ(anim->getCurrent(0)->animationName(), "taunt");
    }
}

TEST_F(G10LayerTest, TheBarTurnsTranslucentWhileTheHeadPassesUnderIt) {
    start();
    // Head straight up towards the bar at the top of the screen.
    for (int i = 0; i < 6; ++i) {
        // Five turns of at most 20 degrees bring the heading from 0 to 90, and the sixth tap is a
        // spare. The waits of 0.12 seconds keep the touches more than 0.1 apart.
        tap(testsupport::worldPointOf(game->getHead()) + Vec2(0.f, 300.f));
        advance(0.12);
    }
    // An opacity of 51 is a fifth of the full 255.
    ASSERT_TRUE(runUntil([this] { return game->getBarFrame()->getOpacity() == 51; }, 4.0));
    EXPECT_EQ(game->getProgressBar()->getOpacity(), 51);
    ASSERT_TRUE(runUntil([this] { return game->getBarFrame()->getOpacity() == 255; }, 4.0));
}

}  // namespace

namespace {

// The head's body radius is half its picture's width less 10: a picture of 20 (a negative
// radius crashed the snake's body) or 21 is what the loader decides on.
TEST_F(G10LayerTest, AHeadPictureTooNarrowForItsBodyIsDamagedContent) {
    // Half of 20 less 10 leaves a radius of 0, while 21 leaves 0.5, so the two widths lie on
    // either side of the limit.
    const struct {
        int width;
        bool fault;
    } cases[] = {{20, true}, {21, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        clearLog();
        ASSERT_TRUE(testsupport::writePng(tempDir() + "November/G10Snake/g10_head.png", c.width, c.width,
                                          engine::Color4B(0, 200, 0, 255)));
        // Both caches are emptied because the second case writes a new picture under the same
        // name, and a cached one would hide it.
        engine::FileUtils::getInstance()->purgeCachedEntries();
        engine::TextureCache::getInstance()->removeAllTextures();
        if (game) game->removeFromParent();
        start();
        EXPECT_EQ(game->isEndingForDataFault(), c.fault);
        EXPECT_EQ(logContains("\"November/G10Snake/g10_head.png\" is 20 x 20, smaller than the 21 x 1 it is used at"),
                  c.fault);
        // Lets the play run on for a while with either picture, including the head with the
        // smallest radius accepted.
        advance(0.5);
    }
}

// Without its food the snake can never grow to the round's end.
TEST_F(G10LayerTest, MissingFoodEndsThePlay) {
    // The lambda ignores the row's play type, as start() takes only a speed level.
    expectDataFaultEnds({{{"November/G10Snake/dot.png"}, Damage::Removed, 1, false}}, game,
                        [this](const DamagedFiles&) { start(); });
}

}  // namespace
