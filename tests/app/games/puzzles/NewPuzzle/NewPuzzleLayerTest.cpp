/*
 * Plays the shape puzzle through its real layer: fingers drag copies of tray shapes onto spots
 * while simulated time runs the glides and the changes of stage. begin() starts a game from stage
 * keys, drop() makes one drag, and fillStage() repeats it until no spot is left. The game switches
 * touch off while a released copy glides, so a test has to advance about 0.6 s before its next
 * drag. Filled spots leave the game's list, so index 0 means the first spot still open.
 */
#include <string>
#include <utility>
#include <vector>

#include "../../DemoGameTest.h"
#include "../DamagedContent.h"
#include "../PuzzleSpots/SpotPictures.h"
#include "engine/Sprite.h"
#include "games/puzzles/NewPuzzle/NewPuzzleLayer.h"

namespace {

// May's shape puzzle content: stage0 (teaching) Circle and Triangle spots, stage1 Circle and
// Square, stage2 Star and Square, stage3 the item tray with Apple and Leaf; the first spot of
// each stage lies upper left on the picture, the second lower right.
class NewPuzzleTest : public DemoGameTest<NewPuzzleLayer> {
protected:
    NewPuzzleTest() : DemoGameTest("May") {}

    // The ids are joined by underscores, as in "1_2", and count must fit the number of ids or the
    // play ends at once. Teach set to "1" puts the teaching stage in front of them.
    NewPuzzleLayer* begin(const std::string& ids, const std::string& count, const std::string& teach,
                          const std::string& picSet = "1") {
        game = NewPuzzleLayer::create();
        runningScene()->addChild(game, 10);
        data = {{"GQuestIdx", ids}, {"StageNum", count}, {"RId", picSet}, {"Teach", teach}, {"GTpIdx", "1"}};
        game->loadInfoStartGame(data);
        step(1);
        return game;
    }

    // Types count from 1 and the tray from 0, so type 1 is piece 0.
    engine::Vec2 trayPoint(int type) {
        return testsupport::worldPointOf(game->getTrayPieces().at(static_cast<size_t>(type - 1)));
    }
    // The index runs over the open spots only: once the first is filled, index 0 gives the centre
    // of the next. Read a centre before the drop if it is needed afterwards.
    engine::Vec2 spotCentre(size_t i) { return game->getSpots().at(i)->getCenterPos(); }

    /// Drags a copy of tray shape `type` and lifts the finger at `to`.
    void drop(int type, const engine::Vec2& to) {
        // All touches happen without time passing, so on return an accepted or refused copy is
        // still gliding and touch is off.
        touchBegin(0, trayPoint(type));
        touchMove(0, (trayPoint(type) + to) / 2);
        touchMove(0, to);
        touchEnd(0, to);
    }

    /// Fills every spot of the stage shown with its own shape.
    void fillStage() {
        while (!game->getSpots().empty()) {
            PuzzleObject* spot = game->getSpots().at(0);
            drop(spot->getType(), spot->getCenterPos());
            // Longer than the glide, so the spot has left the list and touch is back on before the
            // next drop.
            advance(0.6);
        }
    }
    // Counts the copies that came to rest on a spot; a refused copy leaves none behind.
    int placed() { return static_cast<int>(testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "placedPiece"; }).size()); }
};

struct DropCase {
    const char* name;
    int type;         // tray shape dragged
    float dx, dy;     // release point: offset from spot 1's centre
    bool accepted;
};

// WithParamInterface is used instead of TestWithParam because NewPuzzleTest is already a gtest
// fixture, and a second Test base would make the class ambiguous.
class NewPuzzleDrop : public NewPuzzleTest, public ::testing::WithParamInterface<DropCase> {};
TEST_P(NewPuzzleDrop, TheReleasePointAndTheTypeDecide) {
    const DropCase& c = GetParam();
    begin("1", "1", "0");
    ASSERT_EQ(game->getSpots().size(), 2u);
    ASSERT_EQ(game->getSpots().at(0)->getType(), 1);
    // Kept now, because an accepted drop takes this spot out of the list that spotCentre reads.
    const engine::Vec2 centre = spotCentre(0);
    const engine::Vec2 release = centre + engine::Vec2(c.dx, c.dy);
    touchBegin(0, trayPoint(c.type));
    ASSERT_NE(game->getDragSprite(), nullptr);
    touchMove(0, release);
    touchEnd(0, release);
    EXPECT_FALSE(game->isTouchOn()) << "touch is off during the glide";
    // The copy's glide is over by 0.55 s, whether it went to the spot or back to the tray.
    advance(0.55);
    EXPECT_TRUE(game->isTouchOn());
    EXPECT_EQ(game->getSpots().size(), c.accepted ? 1u : 2u);
    EXPECT_EQ(placed(), c.accepted ? 1 : 0);
    EXPECT_EQ(game->getDragSprite(), nullptr);
    EXPECT_EQ(effectCount("NewPuzzle/music/attract.mp3"), c.accepted ? 1 : 0);
    if (c.accepted) {
        auto pieces = testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "placedPiece"; });
        ASSERT_FALSE(pieces.empty());
        EXPECT_NEAR(testsupport::worldPointOf(pieces.front()).x, centre.x, 0.5f) << "rests on the spot's centre";
        EXPECT_NEAR(testsupport::worldPointOf(pieces.front()).y, centre.y, 0.5f);
    }
}
// The outline decides, not the distance from the centre: (70, -70) is about 99 away and accepted,
// while (80, 0) is only 80 away and refused. Type 2 belongs to the stage's other spot and type 3
// to neither; both are refused even at the centre.
INSTANTIATE_TEST_SUITE_P(
    Drops, NewPuzzleDrop,
    ::testing::Values(DropCase{"RightShapeAtTheCentre", 1, 0, 0, true},
                      DropCase{"RightShapeNearTheOutlineEdge", 1, 70, -70, true},
                      DropCase{"RightShapeJustOutside", 1, 80, 0, false},
                      DropCase{"OtherShapeInside", 3, 0, 0, false},
                      DropCase{"ShapeOfTheOtherSpotInside", 2, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each spot of every stage shows the shadow of the shape that fits it, not its name alone.
TEST_F(NewPuzzleTest, EverySpotShowsTheShapeThatFitsIt) {
    // All four stage files are read, the teaching one included; a failure prints the unclear
    // spots.
    for (const std::string id : {"0", "1", "2", "3"})
        EXPECT_EQ(spotpictures::unclearSpots("May/NewPuzzle/stage" + id + ".plist", false), std::vector<std::string>{});
}

TEST_F(NewPuzzleTest, TheFingerNotTheCopyIsTested) {
    begin("1", "1", "0");
    const engine::Vec2 centre = spotCentre(0);
    // The finger takes the shape off its corner: the copy's centre ends far from the finger.
    const engine::Vec2 grab = trayPoint(1) + engine::Vec2(35, 35);
    touchBegin(0, grab);
    touchMove(0, centre);
    touchEnd(0, centre);
    advance(0.6);
    EXPECT_EQ(game->getSpots().size(), 1u) << "accepted where the finger was lifted";
}

TEST_F(NewPuzzleTest, TheTrayNeverEmptiesAndASecondFingerIsRefused) {
    begin("1", "1", "0");
    touchBegin(0, trayPoint(1));
    engine::Sprite* first = game->getDragSprite();
    // The first finger is still down, so this touch must neither start a drag nor replace the copy
    // being held.
    touchBegin(1, trayPoint(2));
    EXPECT_EQ(game->getDragSprite(), first) << "the second finger takes nothing";
    touchEnd(1, spotCentre(1));
    // Lifted over the tray, away from both spots, so the copy goes back and both spots stay open.
    touchEnd(0, trayPoint(1));
    advance(0.6);
    EXPECT_EQ(game->getSpots().size(), 2u);
    EXPECT_EQ(game->getTrayPieces().size(), 4u);
    drop(1, spotCentre(0));
    advance(0.6);
    drop(1, spotCentre(0));  // the same shape again, onto the square's spot: refused
    advance(0.6);
    EXPECT_EQ(game->getSpots().size(), 1u);
}

TEST_F(NewPuzzleTest, ACancelledTouchReturnsTheCopy) {
    begin("1", "1", "0");
    touchBegin(0, trayPoint(1));
    touchMove(0, spotCentre(0));
    // Cancelled right over the matching spot, where lifting the finger would have placed the
    // shape: a cancel must not count as a drop.
    touchCancel(0, spotCentre(0));
    advance(0.6);
    EXPECT_EQ(game->getDragSprite(), nullptr);
    EXPECT_TRUE(testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "dragCopy"; }).empty());
    EXPECT_EQ(game->getSpots().size(), 2u);
    EXPECT_TRUE(game->isTouchOn());
}

// Resuming switches touch on although the first copy is still gliding. The end of that glide must
// then finish only its own piece and not drop the copy taken meanwhile.
TEST_F(NewPuzzleTest, AResumeDuringAGlideLeavesTheNewDragAlone) {
    begin("1", "1", "0");
    drop(1, spotCentre(0));  // accepted: gliding with touch off
    advance(0.2);
    game->pauseCallBack();
    game->resumeCallBack();
    EXPECT_TRUE(game->isTouchOn());
    touchBegin(0, trayPoint(2));
    engine::Sprite* copy = game->getDragSprite();
    ASSERT_NE(copy, nullptr);
    // With the 0.2 s before the pause this makes 0.6 s, enough for the first glide to end while
    // the second copy is held.
    advance(0.4);  // the first glide ends
    EXPECT_EQ(game->getDragSprite(), copy);
    // The circle's spot is gone by now, so index 0 is the square's, which type 2 fits.
    const engine::Vec2 target = game->getSpots().at(0)->getCenterPos();
    touchMove(0, target);
    touchEnd(0, target);
    advance(0.6);
    EXPECT_TRUE(game->getSpots().empty()) << "the drag begun in the glide fills the second spot";
}

TEST_F(NewPuzzleTest, PausedTouchStaysOffUntilResume) {
    begin("1", "1", "0");
    game->pauseCallBack();
    // While paused, a request to turn touch on has no effect; only resuming brings it back.
    game->setTouchState(true);
    EXPECT_FALSE(game->isTouchOn());
    game->resumeCallBack();
    EXPECT_TRUE(game->isTouchOn());
}

// Teaching does not count as a stage: after it the index is 0, and the two regular stages in "1_2"
// still have to be filled before the game finishes with 100.
TEST_F(NewPuzzleTest, ATeachingStageThenEveryStageSettlesWithOneHundred) {
    begin("1_2", "2", "1");
    EXPECT_TRUE(game->isTeaching());
    EXPECT_EQ(effectCount("g19_voice_story_1.mp3"), 1);
    ASSERT_NE(testsupport::findByName(game, "teachHand"), nullptr);
    ASSERT_NE(testsupport::findByName(game, "skipButton"), nullptr);
    fillStage();
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(effectCount("voice_gai_teach.mp3"), 1);
    EXPECT_EQ(testsupport::findByName(game, "teachHand"), nullptr);
    advance(1.5);  // the success picture grows and waits
    EXPECT_EQ(game->getStageIndex(), 0) << "the first regular stage follows the teaching";
    for (int stage = 0; stage < 2; ++stage) {
        fillStage();
        // Covers the success picture that stands between one stage and the next.
        advance(1.6);
    }
    advance(0.2);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_EQ(effectCount("sound_win.mp3"), 1);
}

TEST_F(NewPuzzleTest, SkippingTheTeachingStartsTheFirstShuffledStage) {
    begin("2_1", "2", "1");
    // The order is shuffled, so the test asks which stage came first and cannot assume the order
    // of the ids.
    const std::string first = game->getStageIds().front();
    game->skipStudyCallBack();
    step(1);
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getStageIndex(), 0);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    ASSERT_EQ(game->getSpots().size(), 2u);
    // The first spot tells the stages apart: stage 1 opens with the circle, type 1, and stage 2
    // with the star, type 4.
    EXPECT_EQ(game->getSpots().at(0)->getType(), first == "1" ? 1 : 4);
}

TEST_F(NewPuzzleTest, TheTeachingFileFollowsThePictureSet) {
    struct Case { const char* picSet; int firstType; int secondType; };
    for (Case c : {Case{"4", 1, 3}, Case{"2", 1, 2}}) {
        begin("2", "1", "1", c.picSet);
        ASSERT_EQ(game->getSpots().size(), 2u) << c.picSet;
        // The second spot tells the teaching files apart: type 3 for RId 4 and type 2 for RId 2.
        EXPECT_EQ(game->getSpots().at(1)->getType(), c.secondType) << "RId " << c.picSet;
        game->removeFromParent();
    }
}

// The hand is hidden, not removed: the same node must show again after a right drop, as the
// teaching stage still has its second spot to fill.
TEST_F(NewPuzzleTest, ATapBesideTheTrayDuringTeachingHidesTheHand) {
    begin("1", "1", "1");
    engine::Node* hand = testsupport::findByName(game, "teachHand");
    ASSERT_NE(hand, nullptr);
    tap(engine::Vec2(20, 20));
    EXPECT_FALSE(hand->isVisible());
    drop(1, spotCentre(0));
    advance(0.6);
    EXPECT_TRUE(hand->isVisible());
}

TEST_F(NewPuzzleTest, StageDataThatCannotBePlayedEndsThePlayWithALogLine) {
    struct Case { const char* ids; const char* count; };
    // In turn: one id where two stages are announced, an id that May has no stage for, and a count
    // of zero.
    for (Case c : {Case{"1", "2"}, Case{"9", "1"}, Case{"1", "0"}}) {
        clearLog();
        begin(c.ids, c.count, "0");
        step(2);
        EXPECT_TRUE(game->isFinished()) << c.ids << " " << c.count;
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << c.ids;
        game->removeFromParent();
    }
}

// A month package with one file removed or one picture shrunk to 1 x 1, as a child may meet it.
using NewPuzzleDamaged = WithDamagedContent<NewPuzzleTest>;

TEST_F(NewPuzzleDamaged, APictureTheStageNeedsEndsThePlayAndNoTouchReachesIt) {
    // Shrinking the stage picture is caught through its spots: their places, laid out for the full
    // picture, fall outside 1 x 1.
    for (const DamageCase& c : {DamageCase{Damage::Removed, "May/NewPuzzle/g19_type1_shape_1_2.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/NewPuzzle/g19_type1_shape_1_1.png", "smaller than the 40 x 40"},
                                DamageCase{Damage::Removed, "May/NewPuzzle/g19_stage1.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/NewPuzzle/g19_stage1.png", "lies off the 1 x 1 stage picture"}}) {
        SCOPED_TRACE(describe(c));
        damage(c);
        begin("1", "1", "0");
        // Known after the first step, before a finger could touch the tray.
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.says));
        // A finger on what the tray holds takes no copy (one made from a picture that did not
        // load crashed).
        for (engine::Sprite* piece : game->getTrayPieces()) {
            touchBegin(0, testsupport::worldPointOf(piece));
            touchEnd(0, testsupport::worldPointOf(piece));
        }
        EXPECT_EQ(game->getDragSprite(), nullptr);
        step(2);
        game->removeFromParent();
    }
}

// Damage to the teaching stage alone is no reason to end the play: the game logs it, goes straight
// to stage 1 and can still be won with 100. Compare the test above, where a regular stage is
// damaged.
TEST_F(NewPuzzleDamaged, DamagedTeachingContentPassesOverToTheFirstStage) {
    for (const auto& [kind, file] : {std::pair{Damage::Removed, "May/NewPuzzle/stage0.plist"},
                                     std::pair{Damage::Shrunk, "May/NewPuzzle/g19_stage0.png"}}) {
        SCOPED_TRACE(file);
        damage(kind, file);
        begin("1", "1", "1");
        step(2);
        EXPECT_FALSE(game->isEndingForDataFault());
        EXPECT_FALSE(game->isTeaching());
        EXPECT_TRUE(logContains("the teaching round is passed over"));
        ASSERT_EQ(game->getSpots().size(), 2u) << "stage 1 is laid";
        fillStage();
        // Time for the success picture and the settling after the only stage.
        advance(1.8);
        EXPECT_TRUE(game->isFinished());
        EXPECT_EQ(Global::getInstance()->gameScore, 100);
        game->removeFromParent();
    }
}

}  // namespace
