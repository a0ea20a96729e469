/*
 * Plays the route-drawing game on simulated time: a finger draws a path from the rabbit over
 * numbered items to the hole, then the rabbit walks it and the stage is judged. Tests start the
 * layer from stage data, wait until the board takes touches, send strokes as lists of cells and
 * read back the route, score, sounds and star bar. Other tests write broken levels or damage
 * pictures first and expect the play to end as a data fault. The last ones call the level and
 * category rules directly, without a layer. Waits depend on the game's delays and add up within a
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "games/routes/RouteTiles/RouteFixture.h"
#include "StarLayer1.h"
#include "engine/LabelAtlas.h"
#include "engine/Scale9Sprite.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "games/routes/Carrot/CarrotData.h"
#include "games/routes/Carrot/CarrotLayer.h"
#include "games/routes/Carrot/CarrotTeach.h"
#include "games/routes/RouteTiles/SpriteShape.h"
#include "support/TestFiles.h"

namespace {

using routetiles::Cell;

// The fixture level (every stage): the rabbit on (2,1), good items 1..4 on (2,2) (1,2) (1,3)
// (2,3), the hole on (2,4), bombs showing 2 and 3 on (3,2) and (3,3).
const std::vector<Cell> kRight = {{2, 1}, {2, 2}, {1, 2}, {1, 3}, {2, 3}, {2, 4}};
// Leaves out items 2 and 3 and crosses both bombs, yet still ends on the hole, so the line counts
// as finished and the rabbit sets off.
const std::vector<Cell> kOverBomb = {{2, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 3}, {2, 4}};
// Goes straight to the hole over items 1 and 4. No bomb is touched, so the failure comes from the
// two items left out.
const std::vector<Cell> kShort = {{2, 1}, {2, 2}, {2, 3}, {2, 4}};

// Holds the layer under test and turns board cells into touches. Cells are (row, col) counted from
// 0, on a board of 5 rows and 9 columns.
class CarrotTest : public RouteTest {
protected:
    // Loads the stage before the layer joins the scene. It does not wait, so tests of broken
    // content can use it where startPlaying would fail on a board that takes no touches.
    CarrotLayer* start(StageDataDic stage) {
        game = CarrotLayer::create();
        EXPECT_NE(game, nullptr);
        data = std::move(stage);
        game->loadInfoStartGame(data);
        runningScene()->addChild(game, 10);
        return game;
    }

    /// Starts play type 1 and waits until the first board takes touches.
    void startPlaying(const std::string& playType = "1") {
        // The second argument is question group 1, which has a fixture level. The wait goes just
        // past the 4 s after which touches are taken.
        start(stageData(playType, "1"));
        advance(4.2);
        ASSERT_TRUE(game->isListenerActive());
    }

    engine::Vec2 at(const Cell& c) { return testsupport::worldPointOf(game->tileAt(c.row, c.col)); }

    /// One finger: down on the first cell, through the others, up on the last.
    void stroke(const std::vector<Cell>& cells) {
        // Needs at least one cell. A single cell gives a plain tap, which the drawing cases use to
        // cut a route back. The finger jumps from cell to cell with no points between.
        touchBegin(0, at(cells.front()));
        for (std::size_t i = 1; i < cells.size(); ++i) touchMove(0, at(cells[i]));
        touchEnd(0, at(cells.back()));
    }

    // The route as cells in walking order, without the rabbit's own tile. A tile's tag is row * 9
    // + col: tag 11 is row 1, column 2, and tag 22 is row 2, column 4.
    std::vector<Cell> route() {
        std::vector<Cell> cells;
        for (SpriteShape* tile : game->getRoute()) cells.push_back({tile->getTag() / 9, tile->getTag() % 9});
        return cells;
    }

    CarrotLayer* game = nullptr;
};

TEST_F(CarrotTest, EachTileIsPlacedByItsOwnPictureSize) {
    // Edge tiles half as wide as the 120 x 100 bricks.
    ASSERT_TRUE(testsupport::writePng(tempDir() + "September/Carrot/picture/edgeBlank.png", 60, 100,
                                      engine::Color4B(200, 200, 200, 255)));
    startPlaying();
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col) {
            SpriteShape* tile = game->tileAt(row, col);
            ASSERT_NE(tile, nullptr);
            engine::Size board = tile->getParent()->getContentSize();
            engine::Size own = tile->getContentSize();
            EXPECT_EQ(own.width, col == 0 || col == 8 ? 60.f : 120.f);
            // The column offset is multiplied by the tile's own width, not the brick's. A 60 wide
            // tile in column 0 sits at -200 - 3 * 60 = -380 from the middle, while a 120 wide
            // brick in column 1 sits at -200 - 2 * 120 = -440.
            EXPECT_FLOAT_EQ(tile->getPositionX(), board.width / 2 - 200.f + static_cast<float>(col - 3) * own.width)
                << row << "," << col;
            // Row 2 lies 20 above the middle of the board and rows count downwards: with tiles 100
            // high, row 0 is at +220 and row 4 at -180.
            EXPECT_FLOAT_EQ(tile->getPositionY(), board.height / 2 + static_cast<float>(2 - row) * own.height + 20.f);
        }
}

TEST_F(CarrotTest, PlacesTheFirstLevelWithNumbersAndBombs) {
    startPlaying();
    EXPECT_EQ(game->getLevelBank(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(game->getLevelPath(), "September/Carrot/mapList/0_1_1.plist");
    EXPECT_EQ(game->getNumbers(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(game->getPoisonOrder(), (std::vector<int>{0, 1}));
    // Four good items come first, then the two bombs, so indices 4 and 5 below are the bombs.
    ASSERT_EQ(game->getItemSprites().size(), 6u);
    // Gives "?" when an item has no number label, so a missing label fails the comparison and is
    // not read as an empty number.
    auto number = [](engine::Sprite* item) {
        auto* label = dynamic_cast<engine::LabelAtlas*>(item->getChildByName("number"));
        return label ? label->getString() : std::string("?");
    };
    EXPECT_EQ(number(game->getItemSprites()[4]), "2");
    EXPECT_EQ(number(game->getItemSprites()[5]), "3");
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col) {
            SpriteShape* tile = game->tileAt(row, col);
            ASSERT_NE(tile, nullptr);
            EXPECT_TRUE(tile->isCanBack);
            EXPECT_FALSE(tile->isOnRoute);
            EXPECT_EQ(tile->isStart, row == 2 && col == 1);
            EXPECT_EQ(tile->isHole, row == 2 && col == 4);
            EXPECT_EQ(tile->isPoison, row == 3 && (col == 2 || col == 3));
        }
    // The items fade in over 1 s from 4 s.
    advance(1.0);
    // 5.2 s after the start, past the end of the fade.
    EXPECT_EQ(game->getItemSprites()[0]->getOpacity(), 255);
}

// One drawing case: the strokes in order, then the route that has to remain. The expected route
// leaves out the rabbit's tile, just as route() does.
struct DrawCase {
    const char* name;
    std::vector<std::vector<Cell>> strokes;
    std::vector<Cell> route;
    int stepCount;
};
class CarrotDrawing : public CarrotTest, public ::testing::WithParamInterface<DrawCase> {};
TEST_P(CarrotDrawing, FollowsTheDrawingRules) {
    startPlaying();
    // Strokes share one board, so a later stroke works on the route the earlier ones left.
    for (const auto& s : GetParam().strokes) stroke(s);
    EXPECT_EQ(route().size(), GetParam().route.size());
    EXPECT_TRUE(route() == GetParam().route);
    EXPECT_EQ(game->getStepCount(), GetParam().stepCount);
    // One road piece for each route tile: cutting the route back has to take its pieces away too.
    // None of the cases reaches the hole, hence the unfinished line below.
    EXPECT_EQ(game->getRoadPieceCount(), GetParam().route.size());
    EXPECT_FALSE(game->isLineFinished());
}
// In touchCutsBack four tiles are joined and a tap on (1,2), the second, keeps it and drops the
// two after it. In noCrossingOntoAnEarlierTile the finger goes from (2,3) to its neighbour (2,2),
// which is on the route but is not the tile just before the last, so nothing changes.
INSTANTIATE_TEST_SUITE_P(
    Rules, CarrotDrawing,
    ::testing::Values(
        DrawCase{"joinItemTiles", {{{2, 1}, {2, 2}, {1, 2}}}, {{2, 2}, {1, 2}}, 2},
        DrawCase{"stepBackOntoTheSecondToLast", {{{2, 1}, {2, 2}, {1, 2}, {1, 3}, {1, 2}}}, {{2, 2}, {1, 2}}, 2},
        DrawCase{"touchCutsBack", {{{2, 1}, {2, 2}, {1, 2}, {1, 3}, {2, 3}}, {{1, 2}}}, {{2, 2}, {1, 2}}, 2},
        DrawCase{"touchOnTheRabbitClears", {{{2, 1}, {2, 2}, {1, 2}}, {{2, 1}}}, {}, 0},
        DrawCase{"slideBackOntoTheRabbitClears", {{{2, 1}, {2, 2}, {2, 1}}}, {}, 0},
        DrawCase{"plainTileIsNoStep", {{{2, 1}, {1, 1}}}, {}, 0},
        DrawCase{"diagonalIsNoStep", {{{2, 1}, {1, 2}}}, {}, 0},
        DrawCase{"noCrossingOntoAnEarlierTile", {{{2, 1}, {2, 2}, {1, 2}, {1, 3}, {2, 3}, {2, 2}}},
                 {{2, 2}, {1, 2}, {1, 3}, {2, 3}}, 4},
        DrawCase{"touchOnTheLastTileChangesNothing", {{{2, 1}, {2, 2}, {1, 2}}, {{1, 2}}}, {{2, 2}, {1, 2}}, 2},
        DrawCase{"newStrokeFromTheEndExtends", {{{2, 1}, {2, 2}}, {{2, 2}, {1, 2}}}, {{2, 2}, {1, 2}}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrotTest, RoadPieceSitsOnTheNewTileShiftedTowardsTheEnd) {
    startPlaying();
    stroke({{2, 1}, {2, 2}, {1, 2}});
    std::vector<engine::Scale9Sprite*> pieces;
    // Picks the road pieces out of the board's children by their type. The checks below need them
    // in the order they were drawn: first the step right, then the step up.
    for (engine::Node* child : testsupport::findByName(game, "routeBoard")->getChildren())
        if (auto* piece = dynamic_cast<engine::Scale9Sprite*>(child)) pieces.push_back(piece);
    ASSERT_EQ(pieces.size(), 2u);
    engine::Size tile = game->tileAt(0, 0)->getContentSize();
    // A step right: the horizontal piece, P.width / 6 + T.width / 4 left of the tile's centre.
    engine::Size p = pieces[0]->getContentSize();
    EXPECT_EQ(pieces[0]->getTag(), 2);
    // With a piece 60 wide and a tile 120 wide the shift would be 60 / 6 + 120 / 4 = 40, back
    // towards the tile the route came from.
    EXPECT_FLOAT_EQ(pieces[0]->getPositionX(), game->tileCentre(2, 2).x - p.width / 6 - tile.width / 4);
    EXPECT_FLOAT_EQ(pieces[0]->getPositionY(), game->tileCentre(2, 2).y);
    // A step up: the vertical piece, below the new tile's centre.
    p = pieces[1]->getContentSize();
    EXPECT_EQ(pieces[1]->getTag(), 1);
    // Height grows upwards, so taking the shift away puts the piece below the centre, on the side
    // of the tile it came from.
    EXPECT_FLOAT_EQ(pieces[1]->getPositionY(), game->tileCentre(1, 2).y - p.height / 6 - tile.height / 4);
}

TEST_F(CarrotTest, StepSoundAlternatesWithTheCollectedItems) {
    startPlaying();
    // Two items are joined, so each of the two step sounds is due once.
    stroke({{2, 1}, {2, 2}, {1, 2}});
    EXPECT_EQ(effectCount("Carrot/audio/move2.mp3"), 1);
    EXPECT_EQ(effectCount("Carrot/audio/move1.mp3"), 1);
}

TEST_F(CarrotTest, RightRouteIsWalkedEatenAndScored) {
    startPlaying();
    stroke(kRight);
    // Reaching the hole ends the drawing: touches are shut off at once and the road into the hole
    // is shown, without a separate command to start.
    EXPECT_TRUE(game->isLineFinished());
    EXPECT_FALSE(game->isListenerActive());
    EXPECT_EQ(game->getHoleRoad()->getOpacity(), 255);
    // The rabbit sets off at once and eats each item as it sets off for its tile.
    EXPECT_EQ(game->getRoute().size(), 3u);
    advance(0.35);
    // Tiles leave the route as the rabbit eats its way along, so the size falls during the walk.
    // Reading the route after a finished stroke therefore does not give the drawn path.
    EXPECT_EQ(game->getRoute().size(), 2u);
    advance(1.0);
    EXPECT_EQ(game->getRightStages(), 1);
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_EQ(effectCount("sound_win.mp3"), 1);
    EXPECT_EQ(game->getHoleRoad()->getOpacity(), 0);
    // The stage is already judged and scored here, but the index moves on later, together with the
    // new board.
    EXPECT_EQ(game->getStageIndex(), 1);
    advance(4.1);
    EXPECT_EQ(game->getStageIndex(), 2);
    EXPECT_EQ(game->getStarBar()->getCurrentRightStar(), 1);
    EXPECT_EQ(game->getLevelPath(), "September/Carrot/mapList/0_1_2.plist");
    EXPECT_TRUE(game->isListenerActive());
    // The new board has to start with an empty route, or the next stroke would continue the old
    // one.
    EXPECT_EQ(game->getRoute().size(), 0u);
}

TEST_F(CarrotTest, BombAheadStopsTheRabbitAndExplodesHalfASecondLater) {
    startPlaying();
    stroke(kOverBomb);
    advance(0.2);
    // The explosion is decided before it is seen: at 0.2 s the flag is set while the bomb's tile
    // is unchanged, and by 0.6 s the tile has turned red.
    EXPECT_TRUE(game->isExploded());
    SpriteShape* bomb = game->tileAt(3, 2);
    EXPECT_NE(bomb->getName(), "redTile");
    advance(0.4);
    EXPECT_EQ(bomb->getName(), "redTile");
    // The star bar counts judged stages and solved stages apart, so a failed stage raises the
    // first count and leaves the second at 0.
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 1);
    EXPECT_EQ(game->getStarBar()->getCurrentRightStar(), 0);
    EXPECT_EQ(effectCount("g01_voice_wrong.mp3"), 1);
    // The rabbit stopped on the tile before the bomb.
    engine::Vec2 rabbit = testsupport::findByName(game, "rabbit")->getPosition();
    EXPECT_NEAR(rabbit.x, game->tileCentre(2, 2).x, 0.5);
    EXPECT_NEAR(rabbit.y, game->tileCentre(2, 2).y, 0.5);
    advance(0.5);
    EXPECT_TRUE(std::filesystem::exists(Global::screenShotPath(1)));
    advance(3.2);
    // A failed stage is not repeated: the game goes on to the second one, with the score still at
    // 0.
    EXPECT_EQ(game->getStageIndex(), 2);
    EXPECT_EQ(game->getScore(), 0);
}

TEST_F(CarrotTest, BombAsTheFirstStepGoesOffBeforeTheRabbitMoves) {
    startPlaying();
    // This stroke ends on the first bomb with the hole not reached, so no walk begins. The next
    // one starts on that same tile, the end of the route, and so extends it.
    stroke({{2, 1}, {2, 2}, {3, 2}});
    // The hole is not reached: draw on to it through the other bomb.
    stroke({{3, 2}, {3, 3}, {2, 3}, {2, 4}});
    EXPECT_TRUE(game->isLineFinished());
    advance(0.6);
    EXPECT_EQ(game->tileAt(3, 2)->getName(), "redTile");
}

TEST_F(CarrotTest, ShortRouteFailsAndReddensTheTileTheRabbitStandsOn) {
    startPlaying();
    stroke(kShort);
    advance(0.7);
    EXPECT_EQ(game->getRightStages(), 0);
    // The log line for a route that joined too few items; it tells this failure apart from one
    // caused by a bomb.
    EXPECT_TRUE(logContains("连少了0000"));
    EXPECT_EQ(effectCount("sound_fail.mp3"), 1);
    // (2,3) is the last tile before the hole, where the rabbit stops when items are missing.
    EXPECT_EQ(game->tileAt(2, 3)->getName(), "redTile");
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 1);
    advance(0.5);
    EXPECT_TRUE(std::filesystem::exists(Global::screenShotPath(1)));
}

// One full game: for each stage whether it is solved, and the score expected at the end.
struct ScoreCase {
    const char* name;
    std::vector<bool> stages;
    int score;
};
class CarrotScore : public CarrotTest, public ::testing::WithParamInterface<ScoreCase> {};
TEST_P(CarrotScore, ScoreDependsOnlyOnTheSolvedStages) {
    startPlaying();
    for (bool right : GetParam().stages) {
        // The next board takes touches some seconds after the last one is judged. A stroke sent
        // earlier would be lost and the results would shift by a stage.
        ASSERT_TRUE(runUntil([this] { return game->isListenerActive(); }, 10.0));
        stroke(right ? kRight : kShort);
        // Gives the rabbit time to finish its walk and the stage time to be judged.
        advance(1.5);
    }
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 12.0));
    EXPECT_EQ(game->getScore(), GetParam().score);
    EXPECT_EQ(Global::getInstance()->gameScore, GetParam().score);
    EXPECT_TRUE(logContains("gameScore = " + std::to_string(GetParam().score)));
    // Played once at the end whatever the score, even when no stage was solved.
    EXPECT_EQ(effectCount("g01_sound_lrsvr.mp3"), 1);
}
// One solved stage gives 60, two give 80 and three give 100, but none gives 0 and not 40. It does
// not matter which of the stages were solved.
INSTANTIATE_TEST_SUITE_P(Stages, CarrotScore,
                         ::testing::Values(ScoreCase{"allRight", {true, true, true}, 100},
                                           ScoreCase{"rightWrongRight", {true, false, true}, 80},
                                           ScoreCase{"wrongWrongRight", {false, false, true}, 60},
                                           ScoreCase{"allWrong", {false, false, false}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrotTest, StoryVoiceWithoutTutorialAndTouchesFromFourSeconds) {
    start(stageData("2", "1"));
    // 2.4 s and then 2.6 s enclose the moment the first voice starts. Touches open by 4.1 s,
    // before the second voice, which has been heard by 7.6 s.
    advance(2.4);
    EXPECT_EQ(effectCount("g01_voice_story_3_1.mp3"), 0);
    advance(0.2);
    EXPECT_EQ(effectCount("g01_voice_story_3_1.mp3"), 1);
    EXPECT_FALSE(game->isListenerActive());
    advance(1.5);
    EXPECT_TRUE(game->isListenerActive());
    advance(3.5);
    EXPECT_EQ(effectCount("g01_voice_story_3_2.mp3"), 1);
    EXPECT_EQ(game->getLevelPath(), "September/Carrot/mapList/2_3_1.plist");
}

// Play type 3 has no overlay: the round starts as without a tutorial, the board in view.
TEST_F(CarrotTest, TeachWithoutAnOverlayStartsTheRoundAsWithoutOne) {
    clearLog();
    start(stageData("3", "1", "1"));
    // The stage asks for teaching, yet there is no overlay and the board is not moved out of view.
    EXPECT_EQ(game->getTutorialOverlay(), nullptr);
    EXPECT_EQ(game->getPositionY(), 0.f);
    advance(2.6);
    EXPECT_GE(effectCount("g01_voice_story_2_1.mp3"), 1);
}

TEST_F(CarrotTest, TutorialEndPollStartsTheStoryVoiceOnce) {
    startPlaying("4");
    // The voice may have played during the start already, so the check below compares with this
    // count and not with 0.
    int before = effectCount("g01_voice_story_2_1.mp3");
    // The layer polls this stored value: a 1 means that the tutorial is over. Writing it here ends
    // the tutorial without playing it.
    engine::UserDefault::getInstance()->setIntegerForKey("G01_teach", 1);
    step(2);
    // The default of 7 tells a value reset to 0 from one that is not stored. The reset matters,
    // because a 1 left in place would start the voice again on the next poll.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("G01_teach", 7), 0);
    EXPECT_EQ(effectCount("g01_voice_story_2_1.mp3"), before + 1);
}

// The second argument is the number of bombs in the first level. For play type 1 it decides
// between two tutorials: none gives Teach1, two give Teach2.
TEST(CarrotTeachChoice, FollowsThePlayTypeAndTheFirstLevelsBombs) {
    EXPECT_EQ(carrotTeachFor(1, 0), CarrotTeachKind::Teach1);
    EXPECT_EQ(carrotTeachFor(1, 2), CarrotTeachKind::Teach2);
    EXPECT_EQ(carrotTeachFor(2, 0), CarrotTeachKind::Teach3);
    EXPECT_EQ(carrotTeachFor(3, 0), CarrotTeachKind::None);
    EXPECT_EQ(carrotTeachFor(4, 1), CarrotTeachKind::Teach4);
    EXPECT_EQ(carrotTeachFor(0, 0), CarrotTeachKind::None);
}

// --- Level faults -------------------------------------------------------------------------------

engine::ValueMap fixtureLevel() {
    using engine::Value;
    using engine::ValueVector;
    // A small level that is valid as it stands: two good items, one rabbit, one hole and one bomb
    // candidate whose name, 1, points to the first good item. RandomNumArray needs its two entries
    // in this order, first the bomb count and then the first number.
    return {{"CarrotLocationArray", Value(ValueVector{cellValue(2, 2), cellValue(1, 2)})},
            {"RabbitLocationArray", Value(ValueVector{cellValue(2, 1)})},
            {"HoleLocationArray", Value(ValueVector{cellValue(1, 3)})},
            {"PoisonCarrotLocationArray", Value(ValueVector{cellValue(3, 2, 1)})},
            {"RandomNumArray", Value(ValueVector{Value(engine::ValueMap{{"poisonNum", Value(1)}}),
                                                 Value(engine::ValueMap{{"beginNum", Value(1)}})})}};
}

// One broken level: the key to replace, its bad value and the words the log must contain.
struct FaultCase {
    const char* name;
    const char* key;
    engine::Value value;
    const char* logged;
};
class CarrotFault : public CarrotTest, public ::testing::WithParamInterface<FaultCase> {};
TEST_P(CarrotFault, RefusesTheLevelAndEndsTheRound) {
    engine::ValueMap level = fixtureLevel();
    // Replaces a single entry of the valid level, so the logged fault can come from that entry
    // alone.
    level[GetParam().key] = GetParam().value;
    // This is the file that play type 1 with question group 1 loads for its first stage; it has to
    // be written before the start.
    writeLevel("September/Carrot/mapList/0_1_1.plist", level);
    start(stageData("1", "1"));
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 1.0));
    EXPECT_TRUE(logContains(GetParam().logged)) << GetParam().logged;
    EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
    // A data fault is not a lost game, so the failure sound must not be heard.
    EXPECT_EQ(effectCount("sound_fail.mp3"), 0);
}
using engine::Value;
using engine::ValueVector;
// Each value breaks one rule. Row 5 is off a board whose rows are 0 to 4; two bombs are asked for
// where there is one candidate; a bomb is named 3 where the level has two good items.
INSTANTIATE_TEST_SUITE_P(
    Content, CarrotFault,
    ::testing::Values(
        FaultCase{"cellOffTheBoard", "CarrotLocationArray", Value(ValueVector{cellValue(5, 2)}), "off the board"},
        FaultCase{"twoRabbits", "RabbitLocationArray", Value(ValueVector{cellValue(2, 1), cellValue(2, 0)}),
                  "RabbitLocationArray holds 2 cells, not one"},
        FaultCase{"noHole", "HoleLocationArray", Value(ValueVector{}), "HoleLocationArray holds 0 cells, not one"},
        FaultCase{"moreBombsThanCandidates", "RandomNumArray",
                  Value(ValueVector{Value(engine::ValueMap{{"poisonNum", Value(2)}}),
                                    Value(engine::ValueMap{{"beginNum", Value(1)}})}),
                  "asks for more bombs than the 1 candidates"},
        FaultCase{"numberWithoutEntry", "PoisonCarrotLocationArray", Value(ValueVector{cellValue(3, 2, 3)}),
                  "a bomb's name 3 points to no good item"},
        FaultCase{"shortRandomNums", "RandomNumArray", Value(ValueVector{}), "RandomNumArray does not hold two entries"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarrotTest, StageDataWithoutALevelEndsTheRound) {
    struct Row {
        const char* playType;
        const char* questions;
        const char* logged;
    };
    // Two question groups outside 1..3, each with its own log text, then a play type without level
    // files, and last a valid choice whose file is not there.
    for (const Row& row : {Row{"1", "4", "题库错误"}, Row{"1", "0", "GQuestIdx 0 is outside 1..3"},
                           Row{"7", "1", "play type 7 names no level file"},
                           Row{"4", "2", "September/Carrot/mapList/1_2_1.plist is missing or empty"}}) {
        SCOPED_TRACE(row.logged);
        // Without this, a message from an earlier row could satisfy a later one.
        clearLog();
        start(stageData(row.playType, row.questions));
        ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 1.0));
        EXPECT_TRUE(logContains(row.logged));
        game->removeFromParent();
    }
}

// A tile, an item's digits or the rabbit damaged: the play ends through the data-fault end, with
// no crash (a missing brick crashed the item's placing) and no stuck board (a board of 1 x 1
// tiles, a walk without its walker), and no results.
TEST_F(CarrotTest, DamagedBoardContentEndsThePlayAsADataFault) {
    expectDamageEndsThePlay<CarrotLayer>({{Damage::Removed, "September/Carrot/picture/g01_p1_ui_brock_02.png"},
                                          {Damage::Shrunk, "September/Carrot/picture/g01_p1_ui_brock_01.png"},
                                          {Damage::Shrunk, "September/Carrot/picture/edgeBlank.png"},
                                          {Damage::Shrunk, "September/Carrot/picture/g01_p1_num_01.png"},
                                          {Damage::Removed, "September/Carrot/spine/m9_g01_p1_ani_npc.json"},
                                          {Damage::Removed, "September/Carrot/spine/m9_g01_p1_ani_npc.atlas.txt"}},
                                         [this] { return start(stageData("1", "1")); }, 5.0);
}

TEST(CarrotData, LevelFilesByPlayTypeAndFamily) {
    // The entries differ from their positions, so a file name built from the stage number in place
    // of the bank's entry shows up: stage 2 has to give 3.
    std::vector<int> bank = {7, 3, 12};
    EXPECT_EQ(carrot::levelFile("May", 1, 2, 2, bank), "May/Carrot/mapList/0_2_3.plist");
    EXPECT_EQ(carrot::levelFile("May", 2, 1, 3, bank), "May/Carrot/mapList/2_3_12.plist");
    // Play type 3 takes the stage number itself and leaves the bank aside: the name ends in 2,
    // although the bank's second entry is 3.
    EXPECT_EQ(carrot::levelFile("May", 3, 2, 2, bank), "May/Carrot/mapList/0_2_2.plist");
    EXPECT_EQ(carrot::levelFile("May", 4, 3, 1, bank), "May/Carrot/mapList/1_3_7.plist");
    // An empty name means there is no level to load, here for an unknown play type and below for
    // an empty bank.
    EXPECT_EQ(carrot::levelFile("May", 5, 1, 1, bank), "");
    EXPECT_EQ(carrot::levelFile("May", 1, 1, 1, {}), "");
    EXPECT_EQ(carrot::bankSizeFor(2), 20);
    EXPECT_EQ(carrot::bankSizeFor(3), 40);
}

TEST(CarrotData, UnitCategoryByMonthAndPictureSet) {
    long draw = 0;
    // Hands out 0, 1, 2 and so on in place of random numbers, so the categories are the same on
    // each run.
    auto next = [&draw] { return draw++; };
    EXPECT_EQ(carrot::unitCategory("January", 3, 1, next), 1);
    EXPECT_EQ(carrot::unitCategory("February", 1, 1, next), 2);
    // The checks are on ranges, because the exact category depends on how many draws came before.
    // For picture set 3, stage 1 stays within 1 to 3 and stage 2 within 2 to 4; picture set 2
    // gives 3 or 4.
    for (int i = 0; i < 6; ++i) {
        int stage1 = carrot::unitCategory("February", 3, 1, next);
        int later = carrot::unitCategory("February", 3, 2, next);
        EXPECT_TRUE(stage1 >= 1 && stage1 <= 3);
        EXPECT_TRUE(later >= 2 && later <= 4);
        int two = carrot::unitCategory("February", 2, 1, next);
        EXPECT_TRUE(two == 3 || two == 4);
    }
    EXPECT_EQ(carrot::unitCategory("March", 1, 1, next), 0);
}

}  // namespace
