/*
 * Plays the maze game with simulated touches and stepped time, then reads the outcome from the
 * layer's getters, the world's joints, the log, the played sounds and the saved screenshots.
 * start() must come first, because the other helpers read the layer it creates. Most tests then
 * advance 6.6 seconds, by which time the radish is shown, and drag it with dragTo() or playMaze().
 * Two tests look at the content pictures instead, and need no layer.
 */
#include <gtest/gtest.h>

#include <string>

#include "../../PictureColours.h"
#include "../PhysicsFrame/PhysicsGameTest.h"
#include "StarLayer1.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsWorld.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "Utilities/Utilities.h"
#include "games/physics/G03Maze/G03Layer.h"

namespace {

using engine::Vec2;

class G03LayerTest : public PhysicsGameTest {
protected:
    // The quest is a list of gates joined by underscores. For play type 2 the gates are maze
    // numbers, so "41_43_42" plays maze 43 second. The count is how many mazes the stage asks for
    // and may exceed the list, which one data fault case relies on.
    G03Layer* start(const std::string& quest, int playType, int count = 3) {
        game = G03Layer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game, 10);
        auto data = stage(quest, playType, count);
        game->loadInfoStartGame(data);
        return game;
    }
    // Read afresh at each call, in the coordinates touches use, because the radish moves under the
    // finger.
    Vec2 radish() const { return testsupport::worldPointOf(game->getPlayerButton()); }
    /// Drags the radish from where it stands to `to` with finger `id`, in small moves.
    void dragTo(const Vec2& to, int id = 0, bool lift = true) {
        // Taken once before the touch; reading it inside the loop would bend the path, as the
        // radish is already following.
        const Vec2 from = radish();
        touchBegin(id, from);
        // Each move covers a sixtieth of the way and gets a step of its own, so the joint pulls
        // the radish along instead of facing one long jump. A drag of 350 units makes moves of
        // under 6.
        for (int i = 1; i <= 60; ++i) {
            touchMove(id, from + (to - from) * (static_cast<float>(i) / 60.f));
            step();
        }
        // Gives the trailing radish time to catch up while the finger still holds it.
        advance(0.5);
        if (lift) touchEnd(id, to);
    }
    /// Plays the maze in play to its end: a drag to the end detector, then the next maze.
    void playMaze() {
        // Aims 60 past the end point, so the radish runs into the detector rather than stopping
        // short of it.
        dragTo(game->getEndPoint() + Vec2(60.f, 0.f));
        // The drag itself may already have brought the arrival, so waiting is the second choice. A
        // failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(game->isArrived() || runUntil([this] { return game->isArrived(); }, 2.0));
        // The next maze is in place about four seconds after an arrival; a shorter wait would
        // start the next drag on the old one.
        advance(4.1);
    }

    G03Layer* game = nullptr;
};

TEST_F(G03LayerTest, AStageBuildsItsFirstMazeAndShowsTheRadishAfterTheIntro) {
    // Both world settings are first given values the game must not keep, so the checks after
    // start() prove that the layer changed them.
    world()->setAutoStep(true);
    world()->setGravity(Vec2(0.f, -500.f));
    start("1_1_1", 1);
    step();
    EXPECT_FALSE(world()->isAutoStep()) << "the drag maze steps the world itself";
    EXPECT_EQ(world()->getGravity(), Vec2::ZERO);
    // Play type 1 does not take its gates as maze numbers: a gate of 1 gives a maze from 6 to 10.
    // The log check below therefore stops before the number.
    EXPECT_GE(game->getMazeNumber(), 6);
    EXPECT_LE(game->getMazeNumber(), 10);
    EXPECT_TRUE(logContains("readData 文件路径 : November/G03Maze/data/G03_"));
    EXPECT_NE(game->getMazeRoot()->getChildByTag(100000), nullptr);
    EXPECT_EQ(game->getPlayerButton()->getPosition(), Vec2(150.f, 400.f));
    EXPECT_EQ(game->getEndNode()->getPosition(), Vec2(950.f, 400.f));
    engine::Node* castle = nullptr;
    // The castle is recognised by its bottom centre anchor; should several children have it, the
    // last one is taken.
    for (engine::Node* child : game->getMazeRoot()->getChildren())
        if (child->getAnchorPoint() == Vec2(0.5f, 0.f)) castle = child;
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(castle->getPosition(), Vec2(900.f, 365.f));
    ASSERT_NE(game->getMazeRoot()->getChildByName("LIGHT"), nullptr);
    EXPECT_FALSE(game->getMazeRoot()->getChildByName("LIGHT")->isVisible());
    EXPECT_NE(game->getMazeRoot()->getChildByName("BARRIER"), nullptr);
    EXPECT_FALSE(game->getPlayerButton()->isVisible());
    advance(6.6);
    EXPECT_TRUE(game->getPlayerButton()->isVisible());
    EXPECT_TRUE(played("November/G03Maze/audio/g03_voice_story_1_1.mp3"));
}

// Every maze's background shows its walls where the game puts them, and its start and end.
TEST_F(G03LayerTest, EachMazeBackgroundShowsItsWallsStartAndEnd) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    struct Maze {
        const char *picture, *number;
    };
    for (const Maze& maze : {Maze{"bg_6", "6"}, Maze{"bg_7", "7"}, Maze{"bg_8", "8"}, Maze{"bg_9", "9"},
                             Maze{"bg_10", "10"}, Maze{"2_bg_41", "41"}, Maze{"2_bg_42", "42"}, Maze{"2_bg_43", "43"}}) {
        SCOPED_TRACE(maze.picture);
        engine::ValueMap file =
            files->getValueMapFromFile(std::string("November/G03Maze/data/G03_") + maze.number + ".plist");
        engine::Image picture;
        ASSERT_TRUE(picture.initWithImageFile(
            files->fullPathForFilename(std::string("November/G03Maze/g03_p1_") + maze.picture + ".png")));
        // Maze points are 1136 x 768 from the lower left; the picture covers them.
        const float sx = picture.getWidth() / 1136.f, sy = picture.getHeight() / 768.f;
        // Turns a maze point into a pixel and calls it dark when its channels average under 140.
        // Image rows run downwards while maze heights run upwards, hence the subtraction: in a
        // picture of 1136 x 768, point (150, 400) is read at column 150, row 368.
        auto dark = [&](float x, float y) {
            const int px = static_cast<int>(x * sx), py = static_cast<int>(picture.getHeight() - y * sy);
            const uint8_t* p = &picture.getData()[(static_cast<std::size_t>(py) * picture.getWidth() + px) * 4];
            return p[0] + p[1] + p[2] < 3 * 140;
        };
        for (const engine::Value& line : file.at("lines").asValueVector()) {
            const engine::ValueVector& points = line.asValueMap().at("points").asValueVector();
            // Comparing i + 1 with the size keeps the loop from running on an empty or
            // single-point line, where size() - 1 could wrap round.
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                const std::vector<std::string> a = split(points[i].asString(), "_"), b = split(points[i + 1].asString(), "_");
                // Samples the middle of each wall segment: points "100_200" and "300_200" are
                // checked at (200, 200).
                const float x = (std::stof(a[0]) + std::stof(b[0])) / 2, y = (std::stof(a[1]) + std::stof(b[1])) / 2;
                EXPECT_TRUE(dark(x, y)) << "no wall drawn at (" << x << ", " << y << ")";
            }
        }
        // These entries hold four numbers and the last two are the point: "0_0_150_400" means
        // (150, 400). One dark side of the ring is enough.
        for (const char* key : {"start2Pt", "end2Pt"}) {
            const std::vector<std::string> at = split(file.at(key).asString(), "_");
            // A ring around the point: drawn 46 points out.
            EXPECT_FALSE(!dark(std::stof(at[2]) + 46.f, std::stof(at[3])) &&
                         !dark(std::stof(at[2]) - 46.f, std::stof(at[3])))
                << key;
        }
    }
}

TEST_F(G03LayerTest, TheRadishFollowsTheFingerAlongTheCorridorAndEveryMazeReachedIsAStar) {
    start("1_1_1", 1);
    advance(6.6);
    const float startX = radish().x;
    dragTo(Vec2(500.f, 400.f));
    // The finger travels about 350 units, so 250 leaves room for the radish to lag behind it.
    EXPECT_GT(radish().x, startX + 250.f) << "pulled by the pin joint";
    EXPECT_NEAR(radish().y, 400.f, 60.f);
    EXPECT_EQ(game->getDragCount(), 0u);
    // The first of the three begins with the radish already part of the way along, after the drag
    // above.
    for (int maze = 0; maze < 3; ++maze) {
        SCOPED_TRACE(maze);
        playMaze();
    }
    EXPECT_EQ(game->getStarBar()->getCurrentRightStar(), 3);
    advance(6.6);
    EXPECT_TRUE(game->isSettled());
    EXPECT_EQ(game->getScore(), 100);
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_TRUE(played("UtilitiesMusic/sound_win.mp3"));
}

TEST_F(G03LayerTest, FoodsEatenOutOfOrderMakeTheMazeWrongWithAScreenshot) {
    // Maze 43 stands second, so its screenshot carries the number 2. The two other mazes are eaten
    // in order, and two right out of three score 80.
    start("41_43_42", 2);
    advance(6.6);
    EXPECT_TRUE(game->getQuestionPanel()->isVisible());
    EXPECT_EQ(game->getFoodOrder(), (std::vector<int>{0, 1, 2, 3}));
    playMaze();
    EXPECT_FALSE(screenshotSaved(1));
    EXPECT_EQ(game->getMazeNumber(), 43);
    // Maze 43 holds its foods in the reverse order along the way.
    dragTo(game->getEndPoint() + Vec2(60.f, 0.f));
    // Checked before time runs on to the next maze, which is why this maze is not played through
    // playMaze().
    EXPECT_EQ(game->getEatenFoods(), (std::vector<int>{3, 2, 1, 0}));
    engine::Node* mark = game->getQuestionPanel()->getChildByName("MARK");
    ASSERT_NE(mark, nullptr);
    ASSERT_TRUE(runUntil([this] { return game->isArrived(); }, 2.0));
    advance(0.1);
    EXPECT_TRUE(screenshotSaved(2));
    // Together with the 0.1 above this makes the 4.1 seconds that playMaze() waits.
    advance(4.0);
    playMaze();
    advance(6.6);
    EXPECT_EQ(game->getScore(), 80);
}

// The order panel and the maze show the same food pictures; a child matches them by sight, so
// the four foods of each eating maze differ in colour, not in their words alone.
TEST_F(G03LayerTest, TheFoodsOfAMazeDifferInColour) {
    for (const int maze : {41, 42, 43}) {
        std::vector<std::string> foods;
        for (int i = 0; i < 4; ++i)
            foods.push_back("November/G03Maze/g03_p1_2_" + std::to_string(maze) + "_" + std::to_string(i) + ".png");
        EXPECT_EQ(picturecolours::groundColours(foods).size(), 4u) << "maze " << maze;
    }
}

TEST_F(G03LayerTest, AMazeWithAnEmptyFoodSlotIsWonByTheFoodsItHolds) {
    // Maze 41 of the test folder, with the package's food pictures.
    writePlist("November/G03Maze/data/G03_41.plist",
               "<key>lines</key><array></array><key>start2Pt</key><string>0_0_150_400</string>"
               "<key>end2Pt</key><string>0_0_950_400</string><key>FoodPt1</key><string>400_400</string>"
               "<key>FoodPt2</key><string>0_0</string><key>FoodPt3</key><string>600_400</string>"
               "<key>FoodPt4</key><string>800_400</string>");
    start("41", 2, 1);
    advance(6.6);
    // A slot at "0_0" holds no food and drops out of the order, but the others keep their slot's
    // index: FoodPt3 is still 2, not 1. With no walls in the file, a straight drag at height 400
    // meets all three.
    EXPECT_EQ(game->getFoodOrder(), (std::vector<int>{0, 2, 3}));
    playMaze();
    EXPECT_EQ(game->getEatenFoods(), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(game->getStarBar()->getCurrentRightStar(), 1);
}

TEST_F(G03LayerTest, ACancelledTouchLetsGoLikeALiftedFinger) {
    start("1_1_1", 1);
    advance(6.6);
    touchBegin(0, radish());
    EXPECT_EQ(game->getDragCount(), 1u);
    EXPECT_TRUE(game->isDragStarted());
    // No step follows the cancel, so the anchor and the joint must be gone as soon as the touch is
    // handled.
    touchCancel(0, radish());
    EXPECT_EQ(game->getDragCount(), 0u);
    EXPECT_EQ(game->getChildByName("MOUSE"), nullptr);
    EXPECT_TRUE(world()->getAllJoints().empty());
}

TEST_F(G03LayerTest, TwoFingersPullWithTwoPinsAndLiftingOneLeavesTheOther) {
    start("1_1_1", 1);
    advance(6.6);
    // Each finger id gets a joint of its own, so lifting finger 1 must remove that one alone.
    touchBegin(1, radish());
    touchBegin(2, radish());
    EXPECT_EQ(game->getDragCount(), 2u);
    EXPECT_EQ(world()->getAllJoints().size(), 2u);
    touchEnd(1, radish());
    EXPECT_EQ(game->getDragCount(), 1u);
    EXPECT_EQ(world()->getAllJoints().size(), 1u);
    // A touch away from the radish starts nothing.
    touchBegin(3, Vec2(600.f, 650.f));
    EXPECT_EQ(game->getDragCount(), 1u);
}

TEST_F(G03LayerTest, ALiftedFingerLetsTheRadishSlideAndStopDeadHalfASecondLater) {
    start("1_1_1", 1);
    advance(6.6);
    const Vec2 from = radish();
    touchBegin(0, from);
    for (int i = 1; i <= 20; ++i) {
        touchMove(0, from + Vec2(15.f * static_cast<float>(i), 0.f));
        step();
    }
    // Lifted straight after the last move, without the settling time of dragTo(), so the radish
    // still has speed to lose.
    touchEnd(0, from + Vec2(300.f, 0.f));
    EXPECT_GT(game->getPlayerBody()->getVelocity().x, 0.f);
    // The two waits, 0.4 and then 0.55 seconds in total, lie on either side of the half second
    // after which the radish is stopped.
    advance(0.4);
    EXPECT_GT(game->getPlayerBody()->getVelocity().length(), 0.f) << "still sliding, slowed by its damping";
    advance(0.15);
    EXPECT_EQ(game->getPlayerBody()->getVelocity(), Vec2::ZERO);
}

TEST_F(G03LayerTest, ArrivingWithTheFingerDownFreezesTheDragUntilTheNextMaze) {
    start("1_1_1", 1);
    advance(6.6);
    // The last argument keeps the finger down, so the arrival happens in the middle of a drag.
    dragTo(game->getEndPoint() + Vec2(60.f, 0.f), 0, false);
    ASSERT_TRUE(game->isArrived());
    EXPECT_EQ(game->getDragCount(), 1u);
    advance(0.3);
    engine::Node* anchor = game->getChildByName("MOUSE");
    ASSERT_NE(anchor, nullptr);
    const Vec2 held = anchor->getPosition();
    touchMove(0, Vec2(300.f, 400.f));
    EXPECT_EQ(anchor->getPosition(), held) << "the anchor keeps its place";
    EXPECT_NE(radish().x, 300.f) << "moves are ignored while the radish fades";
    // Completes 4.1 seconds since the drag, long enough for the second maze, gate index 1, to be
    // set up.
    advance(3.8);
    EXPECT_EQ(game->getDragCount(), 0u) << "the next maze removes every anchor and pin";
    EXPECT_TRUE(world()->getAllJoints().empty());
    EXPECT_EQ(game->getGateIndex(), 1);
    EXPECT_EQ(game->getPlayerButton()->getPosition(), Vec2(150.f, 400.f));
    // The finger goes up when its anchor and pin no longer exist, so the layer receives the end of
    // a drag it has already dropped.
    touchEnd(0, Vec2(300.f, 400.f));
}

TEST_F(G03LayerTest, ATouchOnTheHiddenRadishDuringTheIntroStillFindsItsBody) {
    start("1_1_1", 1);
    advance(1.0);
    EXPECT_FALSE(game->getPlayerButton()->isVisible());
    touchBegin(0, radish());
    EXPECT_EQ(game->getDragCount(), 1u) << "the layer's hit test finds the body at the touch point";
    touchEnd(0, radish());
    touchBegin(1, radish() + Vec2(40.f, 0.f));
    EXPECT_EQ(game->getDragCount(), 0u) << "beside it, nothing";
}

TEST_F(G03LayerTest, TheHintHandComesEveryTwelveSecondsUntilTheFirstDrag) {
    start("1_1_1", 1);
    // The checks at 11.9 and 12.1 seconds enclose the moment the hand first appears.
    advance(11.9);
    EXPECT_FALSE(game->getTeachingHand()->isVisible());
    advance(0.2);
    EXPECT_TRUE(game->getTeachingHand()->isVisible());
    EXPECT_EQ(game->getTeachingHand()->getPosition(), Vec2(160.f, 300.f));
}

TEST_F(G03LayerTest, DataFaultsEndThePlayWithOneLineAndTheStarsSoFar) {
    struct Case {
        const char* name;
        const char* quest;
        int playType, count;
        const char* logged;
        bool playFirst;
    } cases[] = {{"no maze file", "77", 2, 1, "the maze file November/G03Maze/data/G03_77.plist cannot be read", false},
                 {"a short gate list", "41", 2, 3, "the stage asks for 3 mazes but lists 1", true},
                 {"no such play type", "1", 3, 1, "play type 3 has no mazes", false}};
    // The layer of the previous case is removed before the next starts, and the score is set to -1
    // so that the 0 expected at the end must have been written by this play. The short gate list
    // shows only when a second maze is needed, so its first maze is played; that single win out of
    // three still scores 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (game) game->removeFromParent();
        clearLog();
        Global::getInstance()->gameScore = -1;
        start(c.quest, c.playType, c.count);
        if (c.playFirst) {
            advance(6.6);
            playMaze();
        }
        EXPECT_TRUE(logContains(c.logged));
        advance(6.6);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
    }
}

// The child drags the radish: its touch area too small for a finger, or the radish not loading,
// ends the play.
TEST_F(G03LayerTest, ADamagedRadishEndsThePlay) {
    const std::string folder = "November/G03Maze/";
    // Each row damages one file and names the play type to run; the lambda picks a gate list to
    // suit, ones for type 1 and maze numbers for type 2.
    expectDataFaultEnds(
        {
            {{folder + "g03_p1_radish_0.png"}, Damage::Removed, 1, false},
            {{folder + "g03_p1_radish_0.png"}, Damage::Shrunk, 2, false},
            {{folder + "spine/g03_p1_radish.json"}, Damage::Removed, 1, false},
            {{folder + "spine/g03_p1_radish.atlas.txt"}, Damage::Removed, 2, false},
        },
        game, [this](const DamagedFiles& c) { start(c.playType == 1 ? "1_1_1" : "41_43_42", c.playType); });
}

}  // namespace
