/*
 * Runs the maze layer inside a test scene and checks what a player would meet: the built tiles,
 * tilting, tile effects, timed cannons and stoppers, contacts and damaged content. A test starts
 * either a packaged stage or a small map it writes itself. It then places the ball and calls a
 * single tick for an exact effect, or lets time advance for rolling, contacts and delayed results.
 * Tile effects depend on the cell the ball was last in, so the order of the ticks within a test
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../PhysicsFrame/PhysicsGameTest.h"
#include "engine/PhysicsBody.h"
#include "engine/Sprite.h"
#include "engine/SkeletonAnimation.h"
#include "games/physics/G13GravityMaze/G13Layer.h"
#include "support/LayoutCheck.h"
#include "support/TestFiles.h"

namespace {

using engine::Vec2;

// Fixture that holds the layer under test and the shortcuts for driving it. The helpers that touch
// the ball or the tiles need a started game, since they go through the game pointer.
class G13LayerTest : public PhysicsGameTest {
protected:
    // The layer joins the scene before the stage is loaded. The null check is a non-fatal one
    // because the fatal assertions of GoogleTest cannot be used in a function that returns a
    // value.
    G13Layer* start(const std::string& quest) {
        game = G13Layer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game, 10);
        auto data = stage(quest);
        game->loadInfoStartGame(data);
        return game;
    }
    /// A map of its own, maze 90, with the given tile entries (type_cx_cy).
    G13Layer* startWith(const std::vector<std::string>& tiles) {
        std::string body = "<key>mapIdx</key><integer>1</integer><key>datas</key><array>";
        int i = 0;
        // The split at the first underscore makes room for the running index in front and the
        // variant 1 after the type: "40_9_3" as the second tile becomes "1_40_1_9_3". An entry
        // without an underscore would make substr throw.
        for (const std::string& t : tiles) {
            const auto first = t.find('_');
            body += "<string>" + std::to_string(i++) + "_" + t.substr(0, first) + "_1" + t.substr(first) + "</string>";
        }
        // The file has to be written before the start, which reads it. Stage 90 is the number the
        // tests use for maps of their own, so a later call in the same test replaces the earlier
        // map.
        writePlist("November/G13GravityMaze/AllMapList/GravityMaze_90.plist", body + "</array>");
        return start("90");
    }
    // Tiles are found by their cell written as "cx_cy", not by their type.
    engine::Node* tile(const char* name) const { return game->getTileLayer()->getChildByName(name); }
    engine::PhysicsBody* ball() const { return game->getBall()->getPhysicsBody(); }
    /// Puts the ball at p with velocity v and runs one tick.
    void tickAt(const Vec2& p, const Vec2& v) {
        // The tick gets zero elapsed time, so tests can compare exact positions even while the
        // ball has a velocity.
        game->getBall()->setPosition(p);
        ball()->setVelocity(v);
        game->action(0.f);
    }
    // Stop zones and cannons go by the wall clock's whole seconds, so tests set it directly
    // instead of waiting. The product needs 64 bits: 1630893601 seconds is about 1.6e15
    // microseconds.
    void setSeconds(int64_t seconds) { clock().setWallMicros(seconds * 1000000); }

    // Replaced by each start. A test that starts several stages removes the previous layer from
    // the scene first, or two of them would run side by side.
    G13Layer* game = nullptr;
};

TEST_F(G13LayerTest, ThePackageMapIsBuiltIntoNamedTilesAndTheBallRestsOnTheStart) {
    // Turning automatic stepping on first makes the check after the start meaningful: the layer
    // itself has to switch it off.
    world()->setAutoStep(true);  // as another game may have left it
    start("1");
    EXPECT_FALSE(world()->isAutoStep()) << "the tilt maze steps the world itself";
    EXPECT_EQ(world()->getGravity(), Vec2::ZERO);
    EXPECT_EQ(game->getMazeNumber(), 1);
    EXPECT_EQ(game->getBall()->getPosition(), Vec2(90.f, 510.f)) << "start tile at cell (3, 17)";
    engine::Node* wall = tile("1_13");
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->getTag(), 40040);
    EXPECT_EQ(wall->getPosition(), Vec2(30.f, 390.f));
    ASSERT_NE(wall->getPhysicsBody(), nullptr);
    EXPECT_FALSE(wall->getPhysicsBody()->isDynamic());
    EXPECT_EQ(wall->getPhysicsBody()->getName(), "BODY");
    engine::Node* goal = tile("19_1");
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->getOpacity(), 0) << "drawn by its animation";
    EXPECT_EQ(goal->getLocalZOrder(), 5);
    EXPECT_EQ(game->getRecords().goalPoint, Vec2(570.f, 30.f));
    // A bridge consists of two entries in the tile layer, the tile itself and a deck with
    // "_bridge" added to its name. The bodies that get switched on and off hang below the tile's
    // imageNode.
    engine::Node* bridge = tile("9_3");
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(bridge->getChildByName("imageNode"), nullptr);
    EXPECT_NE(tile("9_3_bridge"), nullptr);
    engine::Node* end = bridge->getChildByName("imageNode")->getChildByName("NODE3");
    ASSERT_NE(end, nullptr);
    EXPECT_FALSE(end->getPhysicsBody()->isEnabled()) << "the end bars start disabled";
    // The Chinese log text says that the game has now switched to stage 1.
    EXPECT_TRUE(logContains("当前已经切换到关卡: 1"));
    // The story voice and the walking sound are looked for after one step, not straight after
    // loading.
    step();
    EXPECT_TRUE(played("November/G13GravityMaze/audio/g13_voice_story_1_1.mp3"));
    EXPECT_TRUE(played("November/G13GravityMaze/audio/g13_sound_walk.mp3"));
}

// A magnet, a fan, a black hole, a spring and the goal: each animation is drawn on its own tile.
TEST_F(G13LayerTest, AnimatedTilesAreDrawnOnTheirTiles) {
    // Five of the six tiles carry an animation; the start tile has none. Counting them keeps the
    // test from passing when no animation was found and the inner checks never ran.
    startWith({"1_2_2", "12_6_2", "23_10_2", "17_14_2", "31_18_2", "39_22_2"});
    int animated = 0;
    for (engine::Node* tile : game->getTileLayer()->getChildren()) {
        for (engine::Node* child : tile->getChildren()) {
            if (!dynamic_cast<engine::SkeletonAnimation*>(child)) continue;
            SCOPED_TRACE(tile->getName());
            ++animated;
            const engine::Rect tileBox = testsupport::drawnBox(tile), drawn = testsupport::drawnBox(child);
            EXPECT_NEAR(drawn.getMidX(), tileBox.getMidX(), 3.f);
            EXPECT_NEAR(drawn.getMidY(), tileBox.getMidY(), 6.f) << "the animation stands on its tile";
        }
    }
    EXPECT_EQ(animated, 5);
}

// Gravity is the tilt times 1500 on each axis: 0.5 gives 750 and -0.2 gives -300.
TEST_F(G13LayerTest, TheTiltIsTheWorldsGravity) {
    start("1");
    tilt(0.5, -0.2);
    step();
    EXPECT_NEAR(world()->getGravity().x, 750.f, 0.01f);
    EXPECT_NEAR(world()->getGravity().y, -300.f, 0.01f);
}

TEST_F(G13LayerTest, TiltingRollsTheBallAlongThePackageMapToTheGoal) {
    // The route is tilted in three legs: right along the top, down through the gap, then left to
    // the goal at (570, 30). The position checks between the legs show which one failed.
    start("1");
    tilt(0.5, 0.0);
    advance(4.0);
    EXPECT_GT(game->getBall()->getPositionX(), 900.f) << "along the top row to the right frame";
    tilt(0.0, -0.5);
    advance(3.0);
    EXPECT_LT(game->getBall()->getPositionY(), 40.f) << "down the gap";
    tilt(-0.5, 0.0);
    // Waits for the goal with a limit of 8 s, so a ball that gets stuck fails the test instead of
    // hanging it.
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 8.0));
    EXPECT_TRUE(played("November/G13GravityMaze/audio/g13_sound_win.mp3"));
    EXPECT_TRUE(played("UtilitiesMusic/sound_win.mp3"));
    EXPECT_EQ(Global::getInstance()->gameScore, 0) << "the results come 2 s later";
    advance(2.1);
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_TRUE(logContains("gameTimeCount = "));
}

// An empty tile list stands for a stage whose map file does not exist; the other case has a start
// and a wall but no goal. Both finish at once and deliver a score of 0 after the usual delay.
TEST_F(G13LayerTest, AMapThatCannotBePlayedEndsThePlayWithALogLineNamingIt) {
    struct Case {
        const char* name;
        std::vector<std::string> tiles;
        const char* logged;
    } cases[] = {{"no map file", {}, "GravityMaze_91.plist cannot be read"},
                 {"no goal", {"1_3_3", "40_9_3"}, "GravityMaze_90.plist has no goal"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (game) game->removeFromParent();
        game = nullptr;
        // The score starts at -1 so that the 0 at the end must have been written by this run, and
        // the log is cleared so that a line from the previous case cannot satisfy the check.
        Global::getInstance()->gameScore = -1;
        clearLog();
        if (c.tiles.empty())
            start("91");
        else
            startWith(c.tiles);
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_TRUE(game->isFinished());
        advance(2.1);
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
    }
}

// Faulty entries do not stop a map that still has a goal. This map also has no mapIdx key, and the
// play goes on without it.
TEST_F(G13LayerTest, ShortEntriesAreLeftOutAndTheRestIsBuilt) {
    writePlist("November/G13GravityMaze/AllMapList/GravityMaze_90.plist",
               "<key>datas</key><array><string>0_1_1_3_3</string><string>0_40_1</string>"
               "<string>0_39_1_9_3</string><string>0_99_1_5_5</string></array>");
    start("90");
    EXPECT_TRUE(logContains("\"0_40_1\" has fewer than five fields"));
    EXPECT_NE(tile("9_3"), nullptr);
    EXPECT_EQ(tile("5_5"), nullptr) << "a type past 59 builds nothing";
    EXPECT_FALSE(game->isFinished());
}

TEST_F(G13LayerTest, EnteringATileActsOnceAndAgainAfterLeavingIt) {
    // The goal sits far off at (31, 19) because a map without one would end at once. The tested
    // tiles are four cells apart, so their entry squares do not overlap.
    startWith({"1_3_3", "39_31_19", "2_10_10", "3_14_10", "4_18_10", "17_22_10"});
    // One tick on empty ground moves the remembered cell away from the start before the first tile
    // is entered.
    game->getBall()->setPosition(Vec2(500.f, 500.f));
    game->action(0.f);
    tickAt(Vec2(300.f, 300.f), Vec2(200.f, 0.f));
    EXPECT_NEAR(ball()->getVelocity().x, 120.f, 0.01f) << "slow tile";
    tickAt(Vec2(300.f, 300.f), Vec2(200.f, 0.f));
    EXPECT_NEAR(ball()->getVelocity().x, 200.f, 0.01f) << "a ball still on the tile is not slowed again";
    tickAt(Vec2(420.f, 300.f), Vec2(200.f, 0.f));
    EXPECT_NEAR(ball()->getVelocity().x, 280.f, 0.01f) << "fast tile";
    EXPECT_TRUE(played("g13_sound_speed.mp3"));
    tickAt(Vec2(540.f, 300.f), Vec2(50.f, 0.f));
    EXPECT_NEAR(ball()->getVelocity().y, 300.f, 0.01f) << "push up";
    // The black hole at cell (22, 10) stops the ball and returns it to the start, 3 * 30 = 90 on
    // both axes. That also counts as leaving, which is why the slow tile acts again afterwards.
    tickAt(Vec2(660.f, 300.f), Vec2(50.f, 50.f));
    EXPECT_EQ(ball()->getVelocity(), Vec2::ZERO) << "black hole";
    EXPECT_EQ(game->getBall()->getPosition(), Vec2(90.f, 90.f));
    tickAt(Vec2(300.f, 300.f), Vec2(200.f, 0.f));
    EXPECT_NEAR(ball()->getVelocity().x, 120.f, 0.01f) << "coming back to the slow tile slows again";
}

// Stopping the ball belongs to each entry, while the win sound and the result belong to the first.
// The tick at (500, 500) in between is needed, since a ball that stays on the goal does not enter
// it again.
TEST_F(G13LayerTest, TheGoalEndsTheStageOnceAndStopsTheBallAtEachEntry) {
    startWith({"1_3_3", "39_10_10", "17_20_10"});
    tickAt(Vec2(300.f, 300.f), Vec2(80.f, 0.f));
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(ball()->getVelocity(), Vec2::ZERO);
    tickAt(Vec2(500.f, 500.f), Vec2::ZERO);
    tickAt(Vec2(300.f, 300.f), Vec2(80.f, 0.f));
    EXPECT_EQ(ball()->getVelocity(), Vec2::ZERO) << "stopped again";
    EXPECT_EQ(playedCount("g13_sound_win.mp3"), 1) << "and nothing else happens";
    advance(2.1);
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    // A black hole after the goal still sends the ball back; the next tick finds the start cell
    // entered without an effect.
    tickAt(Vec2(600.f, 300.f), Vec2(50.f, 0.f));
    EXPECT_EQ(game->getBall()->getPosition(), Vec2(90.f, 90.f));
    game->action(0.f);
    EXPECT_EQ(game->getLastCell(), Vec2(3.f, 3.f));
}

TEST_F(G13LayerTest, TeleportersCarryTheBallWithItsVelocityAndTheNextTickClearsTheJump) {
    startWith({"1_3_3", "39_31_19", "18_4_6", "18_20_6"});
    tickAt(Vec2(120.f, 180.f), Vec2(40.f, 0.f));
    EXPECT_EQ(game->getBall()->getPosition(), Vec2(600.f, 180.f));
    // The remembered cell is already the far end, so arriving there does not count as an entry and
    // the ball is not sent straight back.
    EXPECT_EQ(game->getLastCell(), Vec2(20.f, 6.f));
    EXPECT_TRUE(game->isTeleporting());
    EXPECT_NEAR(ball()->getVelocity().x, 40.f, 0.01f);
    game->action(0.f);
    EXPECT_FALSE(game->isTeleporting());
    // The ball must leave end B before it can enter it again; without this tick the next one would
    // find it still in the same cell.
    tickAt(Vec2(700.f, 300.f), Vec2::ZERO);
    tickAt(Vec2(600.f, 180.f), Vec2::ZERO);
    EXPECT_EQ(game->getBall()->getPosition(), Vec2(120.f, 180.f)) << "and back from end B to end A";
}

TEST_F(G13LayerTest, MagnetsStopZonesAndBridgesActFromTheirCells) {
    startWith({"1_3_3", "39_31_19", "12_10_10", "8_20_4", "58_24_14"});
    // The ball is at cell (10, 12), the magnet's nearest reach cell, where the pull is 90. At cell
    // (10, 14) it drops to 60.
    tickAt(Vec2(300.f, 360.f), Vec2(0.f, 50.f));
    EXPECT_NEAR(ball()->getVelocity().y, -90.f, 0.01f) << "two cells above an up-magnet";
    tickAt(Vec2(300.f, 420.f), Vec2(0.f, 50.f));
    EXPECT_NEAR(ball()->getVelocity().y, -60.f, 0.01f);

    // The stop zone above the stopper at (20, 4): held in seconds that are not multiples of 3.
    setSeconds(1630893601);
    // 1630893601 leaves a remainder of 1 when divided by 3, so the ball is held and its velocity
    // put aside. 1630893603 divides evenly, and as the ball is then placed with zero velocity, the
    // 70 can come from nowhere but the held value.
    tickAt(Vec2(600.f, 180.f), Vec2(70.f, 0.f));
    EXPECT_EQ(ball()->getVelocity(), Vec2::ZERO);
    EXPECT_EQ(game->getHeldVelocity(), Vec2(70.f, 0.f));
    setSeconds(1630893603);
    tickAt(Vec2(600.f, 180.f), Vec2::ZERO);
    EXPECT_EQ(ball()->getVelocity(), Vec2(70.f, 0.f)) << "released with the held velocity";

    engine::Node* bridge = tile("24_14");
    engine::Node* deck = tile("24_14_bridge");
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(deck, nullptr);
    engine::Node* image = bridge->getChildByName("imageNode");
    // The bridge's centre is at (720, 420), so this point lies two cells to the left, at an end.
    // Crossing needs the rails on and the end bars off. Coming from below reverses both, and the
    // bridge is raised to order 11 and made translucent so that the ball stays visible beneath it.
    tickAt(Vec2(660.f, 420.f), Vec2::ZERO);  // beside it, at its end
    EXPECT_TRUE(image->getChildByName("NODE1")->getPhysicsBody()->isEnabled());
    EXPECT_FALSE(image->getChildByName("NODE3")->getPhysicsBody()->isEnabled());
    EXPECT_EQ(bridge->getLocalZOrder(), 0);
    tickAt(Vec2(720.f, 360.f), Vec2::ZERO);  // below it: under
    EXPECT_FALSE(image->getChildByName("NODE1")->getPhysicsBody()->isEnabled());
    EXPECT_TRUE(image->getChildByName("NODE4")->getPhysicsBody()->isEnabled());
    EXPECT_EQ(bridge->getLocalZOrder(), 11);
    EXPECT_EQ(bridge->getOpacity(), 160);
    EXPECT_EQ(deck->getOpacity(), 160);
    tickAt(Vec2(720.f, 420.f), Vec2::ZERO);  // on it: nothing changes
    EXPECT_EQ(bridge->getOpacity(), 160);
    // Leaving restores the look alone. The bodies keep their last state until the ball next comes
    // to an end or a side.
    tickAt(Vec2(100.f, 100.f), Vec2::ZERO);  // far away: shown again, bodies as they were
    EXPECT_EQ(bridge->getOpacity(), 255);
    EXPECT_EQ(bridge->getLocalZOrder(), 0);
    EXPECT_TRUE(image->getChildByName("NODE4")->getPhysicsBody()->isEnabled());
}

TEST_F(G13LayerTest, CannonsFireAtEachChangeOfTheSecondsParityAndBulletsGoOnce) {
    startWith({"1_3_3", "39_31_19", "27_10_4"});
    // The cannon fires when the second's parity differs from the remembered one, which starts as
    // even. So 1630893600 gives no shot, 1630893601 gives one, and a further tick in the same
    // second adds none.
    setSeconds(1630893600);
    game->action(0.f);
    EXPECT_EQ(game->getTileLayer()->getChildByTag(50000), nullptr) << "an even second matches the start parity";
    setSeconds(1630893601);
    // The ball is moved out of the line of fire, so that the bullet's end further down comes from
    // its lifetime and not from a hit.
    game->getBall()->setPosition(Vec2(800.f, 500.f));
    game->action(0.f);
    engine::Node* bullet = game->getTileLayer()->getChildByTag(50000);
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getPosition(), Vec2(300.f, 161.f));
    EXPECT_EQ(bullet->getPhysicsBody()->getVelocity(), Vec2(0.f, 300.f));
    game->action(0.f);
    EXPECT_EQ(game->getTileLayer()->getChildByTag(50000), bullet) << "once a second";
    advance(0.6);
    EXPECT_EQ(game->getTileLayer()->getChildByTag(50000), nullptr) << "a bullet lives 0.5 s";

    // A bullet that meets the ball vanishes at once, whatever else reports the contact.
    game->getBall()->setPosition(Vec2(300.f, 200.f));
    ball()->setVelocity(Vec2::ZERO);
    setSeconds(1630893602);
    game->action(0.f);
    ASSERT_NE(game->getTileLayer()->getChildByTag(50000), nullptr);
    // The bullet starts at y = 161 and rises at 300 a second, so it covers the 39 units to the
    // ball's centre in 0.13 s. A wait of 0.2 s is enough for the hit and well short of the 0.5 s
    // lifetime, so the contact must have removed it.
    advance(0.2);
    EXPECT_EQ(game->getTileLayer()->getChildByTag(50000), nullptr);
    EXPECT_TRUE(game->getBall()->getParent()) << "the ball stays";
}

TEST_F(G13LayerTest, AOneWayWallLetsTheBallThroughFromOneSideOnlyOnceEntered) {
    startWith({"1_3_3", "39_31_19", "35_10_10"});
    // The wall's box lies along the top edge of the tile: y 320 to 330.
    auto shoot = [this](const Vec2& from, const Vec2& v) {
        // A free flight at 400 for 0.3 s covers about 120 units: from 400 down to 280, or from 260
        // up to 380. The limits of 325 and 340 used below therefore tell a bounce from a passage.
        game->getBall()->setPosition(from);
        ball()->setVelocity(v);
        advance(0.3);
        return game->getBall()->getPosition().y;
    };
    // From above the ball meets the wall before it enters the tile's cell: solid.
    EXPECT_GT(shoot(Vec2(300.f, 400.f), Vec2(0.f, -400.f)), 325.f) << "solid from above before an entry";
    // From below it enters the cell first, and the wall lets it through.
    EXPECT_GT(shoot(Vec2(300.f, 260.f), Vec2(0.f, 400.f)), 340.f) << "passes from below once entered";
    // A tick far away makes the layer notice that the ball has left the cell, which turns the wall
    // solid again for the last shot.
    game->getBall()->setPosition(Vec2(300.f, 600.f));
    game->action(0.f);
    EXPECT_GT(shoot(Vec2(300.f, 400.f), Vec2(0.f, -400.f)), 325.f) << "and still bounces from above";
}

}  // namespace

namespace {

// The ball's body radius is half its picture's width less 8: a picture of 16 gave the ball no
// body; the loader ends the play on it instead.
TEST_F(G13LayerTest, ABallPictureTooNarrowForItsBodyIsDamagedContent) {
    // Half of 16 less 8 is a radius of 0. At 17 wide it is 0.5, which is why the log names 17 as
    // the smallest usable width.
    ASSERT_TRUE(testsupport::writePng(tempDir() + "November/G13GravityMaze/g13_p1_item_ball_0.png", 16, 16,
                                      engine::Color4B(200, 0, 0, 255)));
    // The file lookup keeps results it has already resolved, so the cache is emptied for the new
    // picture to be found.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    start("90");
    EXPECT_TRUE(game->isEndingForDataFault());
    EXPECT_TRUE(logContains("\"November/G13GravityMaze/g13_p1_item_ball_0.png\" is 16 x 16, smaller than the 17 x 1 it is used at"));
}

// The ball meets the tiles: one whose picture is missing ends the play.
TEST_F(G13LayerTest, AMissingTileEndsThePlay) {
    // The start is handed over as a function because the picture has to be damaged before the
    // layer loads it.
    expectDataFaultEnds({{{"November/G13GravityMaze/g13_p1_type_1_1.png"}, Damage::Removed, 1, false}}, game,
                        [this](const DamagedFiles&) { start("1"); });
}

// The frame's picture sets where the maze stands: shrunk to 1 x 1 it would carry the maze off
// its place, so the maze stands in a frame of the play area's size, as without the picture.
TEST_F(G13LayerTest, AFrameTooSmallToHoldTheMazeIsPassedOver) {
    for (Damage damage : {Damage::Removed, Damage::Shrunk}) {
        SCOPED_TRACE(damageName(damage));
        if (game) game->removeFromParent();
        damageContent(damage, {"November/G13GravityMaze/frame.png"});
        start("1");
        EXPECT_FALSE(game->isEndingForDataFault());
        // The tile layer takes its size from the frame, so its content size shows which frame the
        // maze was placed in. Both a removed and a shrunk picture must give the same size.
        const engine::Size frame = game->getTileLayer()->getContentSize();
        EXPECT_FLOAT_EQ(frame.width, 1024.f);  // the landscape play area
        EXPECT_FLOAT_EQ(frame.height, 640.f);
    }
    damageContent(Damage::None, {});
}

}  // namespace
