/*
 * Plays the direction-card game through simulated touches and a stepped clock, then reads the
 * layer's state, the log and the sound counts. Each played test follows one path: level content
 * and queued draws are set up, start() loads a layer into the running scene, strokes are sent tile
 * by tile, and time is advanced to just before or after an expected event. The start-up lock makes
 * the order matter, because a stroke sent in the first 6 s changes nothing. Later groups rewrite
 * or damage the level files before the start, to check the judgement of a line and the end of a
 * play whose content cannot be used.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "games/routes/RouteTiles/RouteFixture.h"
#include "StarLayer1.h"
#include "engine/LabelAtlas.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/routes/DirectionLine/DirectionLineData.h"
#include "games/routes/DirectionLine/DirectionLineLayer.h"
#include "games/routes/RouteTiles/DirectionShape.h"
#include "support/TestFiles.h"

namespace {

using routetiles::Cell;

// The fixture stages: the character on (2,1), the way (2,2) (2,3) (3,3) (4,3), cards "right 2"
// and "down 2". The teaching level: start (2,0), the way of tiles 17 18 19 27 35.
const std::vector<Cell> kRightLine = {{2, 1}, {2, 2}, {2, 3}, {3, 3}, {4, 3}};
// Parts from kRightLine only after (2,3), where it goes on right to (2,4) and (2,5) instead of
// turning down. It also has four tiles after the start, so it finishes the line like the right one
// and differs only in the judgement.
const std::vector<Cell> kWrongLine = {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}};

// Shared base of the plain and the parameterised tests below. The helpers work on `game`, so
// start() or startPlaying() has to run before at(), stroke() or a direct use of `game`.
class DirectionTest : public RouteTest {
protected:
    // The stage is first moved into the fixture's `data`, and the layer loads from that member,
    // since `stage` is no longer usable after the move. Loading comes before the layer joins the
    // scene. The null check is an EXPECT because a gtest ASSERT cannot stand in a function that
    // returns a value.
    DirectionLineLayer* start(StageDataDic stage) {
        game = DirectionLineLayer::create();
        EXPECT_NE(game, nullptr);
        data = std::move(stage);
        game->loadInfoStartGame(data);
        runningScene()->addChild(game, 10);
        step(1);
        return game;
    }

    // Looks the tile up on every call, so after a stage change the point belongs to the board that
    // is then laid out.
    engine::Vec2 at(const Cell& c) { return testsupport::worldPointOf(game->tileAt(c.row, c.col)); }

    // One touch from press to release: down on the first cell, one move straight to each further
    // cell, up on the last. `cells` must hold at least one cell, as front() and back() are read
    // unchecked. The first cell is normally the character's tile or a tile already on the line.
    void stroke(const std::vector<Cell>& cells) {
        touchBegin(0, at(cells.front()));
        for (std::size_t i = 1; i < cells.size(); ++i) touchMove(0, at(cells[i]));
        touchEnd(0, at(cells.back()));
    }

    /// A stage game whose board takes touches (the 6 s start-up lock is over).
    void startPlaying() {
        // A failed ASSERT here leaves only this helper. The calling test would still run on, with
        // a board that ignores its strokes.
        start(stageData("1", "1"));
        advance(6.1);
        ASSERT_TRUE(game->isTouchEnabled());
    }

    // Null until start() has run. The fixture does not delete it; the layer is handed to the
    // running scene as a child.
    DirectionLineLayer* game = nullptr;
};

TEST_F(DirectionTest, LaysOutTheStageWithHiddenGemsAnswerTilesAndCards) {
    start(stageData("1", "1"));
    EXPECT_EQ(game->getLevelBank(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(game->getLevelPath(), "September/DirectionLine/list/1_1.plist");
    // 52 sprites for 48 tiles, while `hasItem` below is set on 47 of them, so this count is not
    // one sprite per flagged tile.
    EXPECT_EQ(game->getItemSprites().size(), 48u + 4u);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_EQ(game->getHand(), nullptr);
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col) {
            DirectionShape* tile = game->tileAt(row, col);
            ASSERT_NE(tile, nullptr);
            // Columns 0 and 7 exist as tiles and carry items, but they are fully transparent and
            // closed to the line. That leaves a visible board of 6 x 6.
            bool border = col == 0 || col == 7;
            EXPECT_EQ(tile->isCanBack, !border);
            EXPECT_EQ(tile->getOpacity(), border ? 0 : 255);
            EXPECT_EQ(tile->hasItem, !(row == 2 && col == 1));
            // The same four cells as kRightLine without its first one, the character's own tile.
            bool way = (row == 2 && (col == 2 || col == 3)) || (col == 3 && (row == 3 || row == 4));
            EXPECT_EQ(tile->isAnswerTile, way);
        }
    // Children come back as plain nodes, hence the cast, which gives null if the card's first
    // child is not a number label. Both cards of this stage count 2, so the text does not tell one
    // card from the other.
    auto* label = dynamic_cast<engine::LabelAtlas*>(game->getCard(1)->getChildren().at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "2");
    EXPECT_FALSE(game->getCharacter()->isFlippedX());
}

// With pictures of one size, spacing by a common size would pass as well, so the test mixes two.
// In column 5 a 110 wide tile sits 60 + 116 = 176 right of the board's middle, an 80 wide one 60 +
// 86 = 146.
TEST_F(DirectionTest, EachTileIsPlacedByItsOwnPictureSize) {
    // The second floor picture smaller than the 110 x 90 others; the draws give every variant.
    ASSERT_TRUE(testsupport::writePng(tempDir() + "September/DirectionLine/picture/g02_p1_floor_2.png", 80, 60,
                                      engine::Color4B(160, 200, 160, 255)));
    // Has to be queued before start(), which uses up the draws. Three draws come ahead of the 48
    // floor pictures, one for each tile, which then run 0, 1, 2, 0 and so on.
    pinned.queued = {0, 0, 0};
    for (int i = 0; i < 48; ++i) pinned.queued.push_back(i % 3);
    start(stageData("1", "1"));
    std::set<float> widths;
    for (int row = 0; row < 6; ++row)
        for (int col = 0; col < 8; ++col) {
            DirectionShape* tile = game->tileAt(row, col);
            ASSERT_NE(tile, nullptr);
            engine::Size board = tile->getParent()->getContentSize();
            engine::Size own = tile->getContentSize();
            widths.insert(own.width);
            EXPECT_FLOAT_EQ(tile->getPositionX(), board.width / 2 + 60.f + static_cast<float>(col - 4) * (own.width + 6.f))
                << row << "," << col;
            EXPECT_FLOAT_EQ(tile->getPositionY(), board.height / 2 + static_cast<float>(2 - row) * (own.height + 6.f) - 30.f);
        }
    // Proves that both sizes really were on the board; otherwise the position checks above would
    // have compared tiles of one size only.
    EXPECT_EQ(widths, (std::set<float>{80.f, 110.f}));
}

TEST_F(DirectionTest, TouchesDuringTheFirstSixSecondsChangeNothing) {
    start(stageData("1", "1"));
    advance(1.0);
    stroke({{2, 1}, {2, 2}});
    EXPECT_TRUE(game->getLine().empty());
    EXPECT_EQ(game->getFingerTrail()->getOpacity(), 0);
    // 1.0 + 4.2 = 5.2 s is still inside the lock, and the next second brings it to 6.2 s. The
    // early stroke must not have shortened or lengthened it.
    advance(4.2);
    EXPECT_FALSE(game->isTouchEnabled());
    advance(1.0);
    EXPECT_TRUE(game->isTouchEnabled());
    stroke({{2, 1}, {2, 2}});
    EXPECT_EQ(game->getLine().size(), 1u);
}

// `strokes` are separate touches on one board, sent in order. `length` is the number of tiles on
// the line afterwards, not counting the character's start tile, so a line that never left the
// start has 0.
struct LineCase {
    const char* name;
    std::vector<std::vector<Cell>> strokes;
    std::size_t length;
};
class DirectionDrawing : public DirectionTest, public ::testing::WithParamInterface<LineCase> {};
TEST_P(DirectionDrawing, FollowsTheDrawingRules) {
    startPlaying();
    for (const auto& s : GetParam().strokes) stroke(s);
    EXPECT_EQ(game->getLine().size(), GetParam().length);
    // Each tile on the line has one road piece, also after steps back and cuts, so pieces left
    // lying after a cut would show here.
    EXPECT_EQ(game->getRoadPieceCount(), GetParam().length);
}
// In "noCrossing" the line takes (1,1), (1,2) and (2,2); the move onto the start is then refused
// and 3 tiles stay. In "clearOntoTheStart" the same move from (2,2) undoes the only tile and
// leaves 0. "touchCutsBack" draws 3 tiles, and a new touch on (2,2) drops the two after it. The
// names become part of the test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, DirectionDrawing,
    ::testing::Values(LineCase{"extend", {{{2, 1}, {2, 2}, {1, 2}}}, 2},
                      LineCase{"stepBack", {{{2, 1}, {2, 2}, {1, 2}, {2, 2}}}, 1},
                      LineCase{"clearOntoTheStart", {{{2, 1}, {2, 2}, {2, 1}}}, 0},
                      LineCase{"noCrossing", {{{2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 1}}}, 3},
                      LineCase{"touchCutsBack", {{{2, 1}, {2, 2}, {1, 2}, {1, 3}}, {{2, 2}}}, 1},
                      LineCase{"borderColumnNeverJoins", {{{2, 1}, {2, 0}}}, 0},
                      LineCase{"diagonalIsNoStep", {{{2, 1}, {1, 2}}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectionTest, RightLineIsWalkedAndDigsAGem) {
    startPlaying();
    stroke(kRightLine);
    EXPECT_TRUE(game->isLineFinished());
    EXPECT_TRUE(game->isJudgedRight());
    EXPECT_EQ(effectCount("g02_sound_walk.mp3"), 1);
    // Three walk steps of 1 s, then 4.3 s of digging to the result.
    advance(7.2);
    // 3 is down, the direction of the last step from (3,3) to (4,3). At 7.2 s the dig is still 0.1
    // s short of its result, so the score has to be 0 here and 60 after the next 0.3 s.
    EXPECT_EQ(game->getFinalFacing(), 3);
    EXPECT_EQ(game->getScore(), 0);
    advance(0.3);
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_NE(testsupport::findByName(runningScene(), "foundGem"), nullptr);
    advance(5.5);
    EXPECT_EQ(game->getStageIndex(), 2);
    EXPECT_EQ(game->getStarBar()->getCurrentRightStar(), 1);
    EXPECT_EQ(game->getLevelPath(), "September/DirectionLine/list/1_2.plist");
}

TEST_F(DirectionTest, LineOffTheWayDigsRubbishAndTakesTheScreenshot) {
    startPlaying();
    stroke(kWrongLine);
    // Finished and judged are two separate answers: the line is full at four tiles, whether or not
    // they lie on the way.
    EXPECT_TRUE(game->isLineFinished());
    EXPECT_FALSE(game->isJudgedRight());
    // Past the 3 s of walking and 4.3 s of digging, so the find is on show. The screenshot is
    // looked for only after one more second.
    advance(8.5);
    EXPECT_NE(testsupport::findByName(runningScene(), "foundRubbish"), nullptr);
    EXPECT_EQ(effectCount("g02_voice_wrong_1.mp3"), 1);
    advance(1.0);
    EXPECT_TRUE(std::filesystem::exists(Global::screenShotPath(1)));
    EXPECT_EQ(game->getScore(), 0);
}

TEST_F(DirectionTest, ThreeStagesEndTheRoundWithTheirScore) {
    startPlaying();
    for (int stage = 0; stage < 3; ++stage) {
        // Polls for a fresh, empty board instead of counting seconds, so the loop does not depend
        // on how long a right or a wrong ending takes. In the first pass the condition already
        // holds.
        ASSERT_TRUE(runUntil([this] { return !game->isLineFinished() && game->getLine().empty(); }, 15.0));
        stroke(stage == 1 ? kWrongLine : kRightLine);
        advance(1.0);
    }
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 20.0));
    // One right stage alone gives 60, as the test of the right line shows, so two right ones out
    // of three are not simply added up to 120.
    EXPECT_EQ(game->getScore(), 80);
    EXPECT_EQ(Global::getInstance()->gameScore, 80);
    EXPECT_EQ(effectCount("sound_win.mp3"), 1);
    EXPECT_TRUE(logContains("--gameScore 80"));
}

TEST_F(DirectionTest, IdleVoiceEveryEighteenSecondsWithoutATouch) {
    start(stageData("1", "1"));
    advance(17.9);
    EXPECT_EQ(effectCount("g02_voice_teach_4.mp3"), 0);
    advance(0.3);
    EXPECT_EQ(effectCount("g02_voice_teach_4.mp3"), 1);
    advance(10.0);
    // The touch at about 28.2 s restarts the count. Without that the second voice would come at 36
    // s, and the check at 45.7 s would find two. Counted from the touch it is due at about 46.2 s,
    // just before the last check at 46.7 s.
    stroke({{2, 1}, {2, 2}});
    advance(17.5);
    EXPECT_EQ(effectCount("g02_voice_teach_4.mp3"), 1);
    advance(1.0);
    EXPECT_EQ(effectCount("g02_voice_teach_4.mp3"), 2);
}

// --- Teaching level -----------------------------------------------------------------------------

TEST_F(DirectionTest, TeachingLevelShowsTheHintHandAfterSevenSeconds) {
    start(stageData("1", "1", "1"));
    EXPECT_FALSE(game->isRealLevel());
    EXPECT_EQ(game->getLevelPath(), "September/DirectionLine/list/1_0.plist");
    ASSERT_NE(testsupport::findByName(game, "skipButton"), nullptr);
    // k counts row by row with 8 tiles to a row, so 19 is (2,3), 27 is (3,3) and 35 is (4,3).
    // Unlike a stage, the teaching board has items on the way only.
    for (int k = 0; k < 48; ++k) {
        bool way = k == 17 || k == 18 || k == 19 || k == 27 || k == 35;
        EXPECT_EQ(game->tileAt(k / 8, k % 8)->hasItem, way) << k;
    }
    // The start-up lock ends at 6 s, also on the teaching level before its first hint.
    advance(6.1);
    EXPECT_TRUE(game->isTouchEnabled());
    advance(1.0);
    EXPECT_EQ(game->getHand()->getOpacity(), 255);
    EXPECT_EQ(effectCount("g02_voice_teach_2.mp3"), 1);
    // 9.8 s after the start the hand has laid pieces on the first leg, tiles 17, 18 and 19. By
    // 10.6 s pieces and hand are gone again, and with no touch the hint's voice is heard a second
    // time by 13.2 s.
    advance(2.7);
    EXPECT_EQ(game->getHintPieceCount(), 3u);
    advance(0.8);
    EXPECT_EQ(game->getHintPieceCount(), 0u);
    EXPECT_EQ(game->getHand()->getOpacity(), 0);
    EXPECT_TRUE(game->isTouchEnabled());
    advance(2.6);
    EXPECT_EQ(effectCount("g02_voice_teach_2.mp3"), 2);
}

TEST_F(DirectionTest, TeachingLevelIsPlayedWithoutScoreThenStageOne) {
    start(stageData("1", "1", "1"));
    // Waits until the first hint is over, since the hint ends and the board takes touches shortly
    // before 10.6 s.
    advance(10.6);
    stroke({{2, 0}, {2, 1}, {2, 2}, {2, 3}});
    EXPECT_EQ(game->getLine().size(), 3u);
    // Tile 19 locks the board until the second hint has shown the way down.
    EXPECT_FALSE(game->isTouchEnabled());
    // 4 s later the second hint slides down from tile 19, laying pieces on 27 and, 0.5 s on, 35.
    advance(4.1);
    EXPECT_EQ(game->getHintPieceCount(), 1u);
    advance(0.5);
    EXPECT_EQ(game->getHintPieceCount(), 2u);
    EXPECT_EQ(game->getHand()->getOpacity(), 255);
    advance(2.0);
    EXPECT_EQ(effectCount("g02_voice_teach_3.mp3"), 1);
    EXPECT_TRUE(game->isTouchEnabled());
    // Starts on (2,3), the line's last tile, so the three tiles already drawn stay and (3,3) and
    // (4,3) join them, making the five tiles of the way.
    stroke({{2, 3}, {3, 3}, {4, 3}});
    EXPECT_TRUE(game->isLineFinished());
    EXPECT_TRUE(game->isJudgedRight());
    ASSERT_TRUE(runUntil([this] { return game->isRealLevel(); }, 20.0));
    EXPECT_EQ(effectCount("voice_gai_teach.mp3"), 1);
    EXPECT_EQ(game->getStageIndex(), 1);
    // The teaching round leaves no trace in the results: no points, no star, no screenshot, and
    // the stage count begins at 1.
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 0);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_EQ(game->getLevelPath(), "September/DirectionLine/list/1_1.plist");
    EXPECT_FALSE(std::filesystem::exists(Global::screenShotPath(1)));
}

TEST_F(DirectionTest, SkipStartsStageOneAtOnce) {
    start(stageData("1", "1", "1"));
    // 8 s falls in the middle of the first hint, so the skip has to break off a running hint and
    // still leave a board that takes touches at once, with no new 6 s lock.
    advance(8.0);
    tap(testsupport::worldPointOf(testsupport::findByName(game, "skipButton")));
    step(1);
    EXPECT_TRUE(game->isRealLevel());
    EXPECT_EQ(game->getStageIndex(), 1);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(game->getLevelPath(), "September/DirectionLine/list/1_1.plist");
    stroke(kRightLine);
    EXPECT_TRUE(game->isLineFinished());
}

TEST_F(DirectionTest, SkipDuringTheTeachingClosingChangesTheStageOnce) {
    start(stageData("1", "1", "1"));
    advance(10.6);
    stroke({{2, 0}, {2, 1}, {2, 2}, {2, 3}});
    // The same 4.1 + 0.5 + 2.0 s that the second hint takes in the test above; a stroke sent
    // earlier would meet a locked board.
    advance(6.6);
    stroke({{2, 3}, {3, 3}, {4, 3}});
    // Four walk steps and the dig: the closing starts 9.1 s later.
    advance(10.0);
    ASSERT_FALSE(game->isRealLevel());
    tap(testsupport::worldPointOf(testsupport::findByName(game, "skipButton")));
    step(1);
    EXPECT_TRUE(game->isRealLevel());
    // Long enough for a stage change still pending from the closing to take effect. The stage
    // index would not show stage 1 being laid twice, so the log is counted as well.
    advance(6.0);
    EXPECT_EQ(game->getStageIndex(), 1);
    EXPECT_EQ(logCount("关卡 1"), 2);
}

// --- Level faults -------------------------------------------------------------------------------

engine::ValueMap wayLevel() {
    using engine::Value;
    using engine::ValueMap;
    using engine::ValueVector;
    // The smallest playable level: the character on (2,1), a way of the single tile (2,2), cards
    // "right 1" and "down 0", facing right. The tests below change one entry at a time, so
    // whatever then differs comes from that entry.
    return {{"CarrotLocationArray", Value(ValueVector{cellValue(2, 2)})},
            {"RabbitLocationArray", Value(ValueVector{cellValue(2, 1)})},
            {"DirectionAndNum",
             Value(ValueVector{Value(ValueMap{{"direction", Value(2)}, {"num", Value(1)}}),
                               Value(ValueMap{{"direction", Value(3)}, {"num", Value(0)}})})},
            {"Direction", Value(ValueVector{Value(ValueMap{{"direction", Value(2)}})})}};
}

TEST_F(DirectionTest, OneTileWayDigsAtOnceFacingTheTile) {
    writeLevel("September/DirectionLine/list/1_1.plist", wayLevel());
    startPlaying();
    // Direction 2, right, mirrors the character, while the stage in the layout test shows it
    // unmirrored.
    EXPECT_TRUE(game->getCharacter()->isFlippedX());
    stroke({{2, 1}, {2, 2}});
    EXPECT_TRUE(game->isLineFinished());
    EXPECT_EQ(game->getFinalFacing(), 2);
    // The only tile of the way is the one to dig, so there is no walk step and the 4.3 s of
    // digging start at once.
    advance(4.5);
    EXPECT_EQ(game->getScore(), 60);
}

// The way of (2,2) (3,2) (3,3) (2,3) in file order: the judgement counts the line's tiles on it.
struct JudgeCase {
    const char* name;
    std::vector<Cell> line;
    bool right;
};
// Uses wayLevel() with a way of four tiles but leaves its cards at 1 and 0. The line still takes
// four tiles to finish, so its full length follows the way and not the cards' counts.
class DirectionJudgement : public DirectionTest, public ::testing::WithParamInterface<JudgeCase> {};
TEST_P(DirectionJudgement, RightExactlyWhenEveryLineTileIsOnTheWay) {
    engine::ValueMap level = wayLevel();
    level["CarrotLocationArray"] =
        engine::Value(engine::ValueVector{cellValue(2, 2), cellValue(3, 2), cellValue(3, 3), cellValue(2, 3)});
    writeLevel("September/DirectionLine/list/1_1.plist", level);
    startPlaying();
    stroke(GetParam().line);
    ASSERT_TRUE(game->isLineFinished());
    EXPECT_EQ(game->isJudgedRight(), GetParam().right);
}
// "otherOrder" visits the same four tiles in another order and is right. "lastTileOff" has three
// of its four on the way, "firstTileOff" only (2,2) and (2,3), and both are wrong.
INSTANTIATE_TEST_SUITE_P(
    Lines, DirectionJudgement,
    ::testing::Values(JudgeCase{"fileOrder", {{2, 1}, {2, 2}, {3, 2}, {3, 3}, {2, 3}}, true},
                      JudgeCase{"otherOrder", {{2, 1}, {2, 2}, {2, 3}, {3, 3}, {3, 2}}, true},
                      JudgeCase{"lastTileOff", {{2, 1}, {2, 2}, {3, 2}, {3, 3}, {3, 4}}, false},
                      JudgeCase{"firstTileOff", {{2, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// `key` names the entry of wayLevel() that `value` replaces, and `logged` is a part of the message
// expected for it.
struct FaultCase {
    const char* name;
    const char* key;
    engine::Value value;
    const char* logged;
};
class DirectionFault : public DirectionTest, public ::testing::WithParamInterface<FaultCase> {};
TEST_P(DirectionFault, RefusesTheLevelAndEndsTheRound) {
    engine::ValueMap level = wayLevel();
    level[GetParam().key] = GetParam().value;
    writeLevel("September/DirectionLine/list/1_1.plist", level);
    // start() and not startPlaying(), whose check for an unlocked board does not fit a play that
    // is ending.
    start(stageData("1", "1"));
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 1.0));
    EXPECT_TRUE(logContains(GetParam().logged)) << GetParam().logged;
    EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
}
using engine::Value;
using engine::ValueVector;
// Several values lie just past a limit: column 8 on a board with columns 0 to 7, direction 5 where
// 4 is the last. Cell (2,8) would be 2 * 8 + 8 = 24 as a tile number, which is the valid tile
// (3,0), so the column has to be checked by itself.
INSTANTIATE_TEST_SUITE_P(
    Content, DirectionFault,
    ::testing::Values(
        FaultCase{"emptyWay", "CarrotLocationArray", Value(ValueVector{}), "CarrotLocationArray is empty"},
        FaultCase{"wayOffTheBoard", "CarrotLocationArray", Value(ValueVector{cellValue(2, 8)}), "off the board"},
        FaultCase{"noStart", "RabbitLocationArray", Value(ValueVector{}), "RabbitLocationArray holds 0 cells"},
        FaultCase{"oneCard", "DirectionAndNum",
                  Value(ValueVector{Value(engine::ValueMap{{"direction", Value(2)}, {"num", Value(1)}})}),
                  "DirectionAndNum holds fewer than two cards"},
        FaultCase{"noFacing", "Direction", Value(ValueVector{}), "Direction is empty"},
        FaultCase{"cardWithoutADirection", "DirectionAndNum",
                  Value(ValueVector{Value(engine::ValueMap{{"direction", Value(5)}, {"num", Value(1)}}),
                                    Value(engine::ValueMap{{"direction", Value(3)}, {"num", Value(0)}})}),
                  "a card's direction 5 is outside 1..4"},
        FaultCase{"cardLongerThanTheBoard", "DirectionAndNum",
                  Value(ValueVector{Value(engine::ValueMap{{"direction", Value(2)}, {"num", Value(1)}}),
                                    Value(engine::ValueMap{{"direction", Value(3)}, {"num", Value(-2)}})}),
                  "a card's count -2 is outside 0..8"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectionTest, QuestionFamilyOutsideOneToThreeEndsTheRound) {
    start(stageData("1", "5"));
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 1.0));
    EXPECT_TRUE(logContains("GQuestIdx 5 is outside 1..3"));
}

TEST_F(DirectionTest, FamilyThreeIsDrawnOnceForEveryStage) {
    // The first three draws are used up before the family is chosen; the fourth, 1, picks the
    // second family, so the level comes from a "2_" file.
    pinned.queued = {0, 0, 0, 1};
    start(stageData("1", "3"));
    EXPECT_EQ(game->getQuestIndex(), 2);
    EXPECT_EQ(game->getLevelPath(), "September/DirectionLine/list/2_1.plist");
}

// Stages count from 1 into the bank: stage 2 takes bank[1] = 6, giving "2_6", and stage 3 takes
// bank[2] = 1, giving "1_1". The teaching level gives "1_0" even for family 2, and a family of 3,
// not yet drawn down to 1 or 2, gives an empty path.
TEST(DirectionLineData, LevelFiles) {
    std::vector<int> bank = {4, 6, 1};
    EXPECT_EQ(directionline::levelFile("May", true, 2, 1, bank), "May/DirectionLine/list/1_0.plist");
    EXPECT_EQ(directionline::levelFile("May", false, 2, 2, bank), "May/DirectionLine/list/2_6.plist");
    EXPECT_EQ(directionline::levelFile("May", false, 1, 3, bank), "May/DirectionLine/list/1_1.plist");
    EXPECT_EQ(directionline::levelFile("May", false, 3, 1, bank), "");
}

// A floor tile, a card or a facing of the character damaged: the play ends through the data-fault
// end, with no crash (a missing floor crashed the gems' placing) and no stuck board (tiles of
// 1 x 1, a walk whose turn has no walker), and no results.
TEST_F(DirectionTest, DamagedBoardContentEndsThePlayAsADataFault) {
    // The start is passed as a callable, so the content can be damaged before a layer reads it.
    expectDamageEndsThePlay<DirectionLineLayer>(
        {{Damage::Removed, "September/DirectionLine/picture/g02_p1_floor_1.png"},
         {Damage::Shrunk, "September/DirectionLine/picture/g02_p1_floor_1.png"},
         {Damage::Shrunk, "September/DirectionLine/picture/g02_p1_word_2.png"},
         {Damage::Shrunk, "September/DirectionLine/picture/g02_p1_num_1.png"},
         {Damage::Removed, "September/DirectionLine/spine/g02_p1_ani_npc_1.json"},
         {Damage::Removed, "September/DirectionLine/spine/g02_p1_ani_npc_2.atlas.txt"},
         {Damage::Removed, "September/DirectionLine/spine/g02_p1_ani_npc_3.json"}},
        [this] { return start(stageData("1", "1")); }, 1.0);
}

// A teaching level that cannot be played is passed over: the first stage is laid and played.
TEST_F(DirectionTest, ADamagedTeachingLevelIsPassedOverToTheFirstStage) {
    // Only the teaching file is removed. A stage's own level with unusable content ends the play,
    // whereas here the round goes on with stage 1, without a skip button and with its star bar in
    // place.
    damageContent(Damage::Removed, "September/DirectionLine/list/1_0.plist");
    start(stageData("1", "1", "1"));
    advance(6.1);
    EXPECT_TRUE(logContains("the teaching round is passed over"));
    EXPECT_FALSE(game->isEndingForDataFault());
    EXPECT_TRUE(game->isRealLevel());
    EXPECT_EQ(game->getLevelPath(), "September/DirectionLine/list/1_1.plist");
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_NE(game->getStarBar(), nullptr);
    ASSERT_TRUE(game->isTouchEnabled());
    stroke(kRightLine);
    EXPECT_TRUE(game->isLineFinished());
}

}  // namespace
