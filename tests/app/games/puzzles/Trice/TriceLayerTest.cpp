/*
 * Plays TriceLayer2 inside a running scene by tapping shapes and letting time pass. A test calls
 * begin() to start the play, toTouch() to wait until the shapes accept taps, and then taps and
 * waits through the deliveries, the judgement and the result. The outcome is read from the layer's
 * getters, the score in Global, the sounds played and the log. The later tests follow the teaching
 * round, its skip, a pause and damaged pictures.
 */
#include <string>
#include <utility>
#include <vector>

#include "../../DemoGameTest.h"
#include "../DamagedContent.h"
#include "../../PictureInk.h"
#include "../../TeachingHand.h"
#include "StarLayer1.h"
#include "engine/Sprite.h"
#include "games/puzzles/Trice/TriceLayer2.h"
#include "support/TestFiles.h"

namespace {

// May's answer box: stage1 a house (square, triangle; distractors circle, star), stage2 a
// snowman (two circles; triangle, star), stage3 a night sky (star, moon; square); two answers
// each. Fixture stages are written beside them in the temporary folder, which comes first.
class TriceTest : public DemoGameTest<TriceLayer2> {
protected:
    TriceTest() : DemoGameTest("May") {}

    // The ids are joined by underscores, as in "1_2_3", and playType goes in as GTpIdx. The layer
    // joins the scene before it gets its data. A second call only replaces the pointer, so a test
    // that loops has to remove the earlier layer itself.
    TriceLayer2* begin(const std::string& ids, const std::string& playType, const std::string& teach = "0") {
        game = TriceLayer2::create();
        runningScene()->addChild(game, 10);
        data = {{"GTpIdx", playType}, {"GQuestIdx", ids}, {"StageNum", "1"}, {"RId", "1"}, {"Teach", teach}};
        game->loadInfoStartGame(data);
        step(1);
        return game;
    }

    /// A stage file with these needed and distractor types over the names 0..3 and `max` answers.
    void writeStage(int id, int max, const std::vector<int>& need, const std::vector<int>& error) {
        auto list = [](const char* key, const std::vector<int>& types) {
            std::string out = std::string("<key>") + key + "</key><array>";
            for (int t : types) out += "<dict><key>puzType</key><string>" + std::to_string(t) + "</string></dict>";
            return out + "</array>";
        };
        // A failed ASSERT leaves this helper and not the test that called it, and it compiles only
        // because the function returns void. The pictures are borrowed from the house stage, so
        // fixture stages differ in their types and answer count alone.
        ASSERT_TRUE(testsupport::writeFile(
            tempDir() + "May/Trice/stage" + std::to_string(id) + ".plist",
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>maxPuzCount</key><string>" + std::to_string(max) +
                "</string><key>stageImage</key><string>g06_stage_house.png</string><key>sucImage</key>"
                "<string>g06_suc_house.png</string><key>ansPuzList</key><array><string>0</string><string>1</string>"
                "<string>2</string><string>3</string></array>" +
                list("puzzleList", need) + list("errorList", error) + "</dict></plist>"));
    }

    /// Up to the round's shapes at rest and touch on.
    void toTouch() { ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 10.0)); }

    void tapShape(size_t i) { tap(testsupport::worldPointOf(game->getShapes().at(i))); }
    /// Taps every shape of the picture that is not caught yet.
    void tapPicture() {
        // Skipping caught shapes lets the helper finish a round that is partly played. It gives a
        // win when the stage asks for as many answers as it has picture shapes.
        for (size_t i = 0; i < game->getShapes().size(); ++i)
            if (!game->getShapes().at(i)->isError && !game->getShapes().at(i)->isCaught) tapShape(i);
    }
};

TEST_F(TriceTest, OneRoundWithAnyOtherPlayTypeScoresItsWin) {
    begin("1", "2");
    EXPECT_EQ(game->getRoundCount(), 1);
    toTouch();
    EXPECT_EQ(game->getMaxPuzCount(), 2);
    tapPicture();
    // The stage asks for two answers, so the second tap closes touch at once, before either shape
    // has reached the board.
    EXPECT_FALSE(game->isTouchOn()) << "every answer is on its way";
    EXPECT_EQ(effectCount("Trice/music/click_right.mp3"), 2);
    // The caught types and the board's children are read after the flight of about a second, not
    // right after the taps.
    advance(1.05);
    EXPECT_EQ(game->getCaughtTypes().size(), 2u);
    EXPECT_EQ(game->getAnswerNode()->getChildrenCount(), 2u);
    ASSERT_TRUE(runUntil([this] { return game->isSettled(); }, 8.0));
    EXPECT_EQ(game->getRightCount(), 1);
    EXPECT_EQ(Global::getInstance()->gameScore, 100) << "a perfect play is not held at 60";
}

TEST_F(TriceTest, ThreeRoundsFillTheStarsOneByOne) {
    begin("1_2_3", "1");
    EXPECT_EQ(game->getRoundCount(), 3);
    for (int round = 0; round < 3; ++round) {
        toTouch();
        tapPicture();
        // The count goes up once per won round, so round 0 ends at 1. Waiting for it keeps the
        // next toTouch() from seeing the touch state of the round just played.
        ASSERT_TRUE(runUntil([this, round] { return game->getRightCount() == round + 1; }, 8.0)) << round;
    }
    ASSERT_TRUE(runUntil([this] { return game->isSettled(); }, 8.0));
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    // The star row is read a little after the play has settled, to give the last star time to
    // fill.
    advance(1.5);
    EXPECT_EQ(testsupport::findByType<StarLayer1>(game)->getCurrentStar(), 3);
}

TEST_F(TriceTest, ATapWhileTheShapesSlideInDoesNothing) {
    begin("1", "2");
    advance(2.0);  // the television opened; the shapes are sliding
    EXPECT_FALSE(game->isTouchOn());
    // The tap lands where the shape is at this moment, so the zero below comes from closed touch
    // and not from a miss.
    tapShape(0);
    EXPECT_EQ(game->getCaughtCount(), 0);
}

TEST_F(TriceTest, AFailedJudgementClearsTheWrongAnswerAndTheDistractorsPopBack) {
    // The shapes stand in file order, needed ones first: indexes 0 and 1 are type 0, index 2 is
    // type 1, index 3 is type 3 and index 4 is type 2.
    writeStage(7, 3, {0, 0, 1}, {3, 2});
    begin("7", "2");
    toTouch();
    // Deliver [0, 1, 3]: one of the picture's circles is left.
    tapShape(0);
    tapShape(2);
    tapShape(3);
    EXPECT_EQ(game->getCaughtCount(), 3);
    // About one second goes to the deliveries and the rest to the judgement. Against {0, 0, 1} the
    // caught [0, 1, 3] keeps 0 and 1 and loses the 3, so the count falls from 3 to 2.
    advance(2.1);  // the deliveries and the judgement
    EXPECT_EQ(game->getCaughtCount(), 2);
    EXPECT_EQ(game->getCaughtTypes(), (std::vector<int>{0, 1}));
    EXPECT_EQ(effectCount("Trice/music/click_error.mp3"), 1);
    EXPECT_FALSE(game->getShapes().at(3)->isCaught) << "the distractor pops back";
    EXPECT_FALSE(game->getShapes().at(4)->isCaught);
    EXPECT_TRUE(game->getShapes().at(0)->isCaught) << "a right answer stays";
    // Touch comes back some time after the judgement, and by then the rejected answer has left the
    // board as well.
    advance(1.5);
    EXPECT_TRUE(game->isTouchOn());
    EXPECT_EQ(game->getAnswerNode()->getChildrenCount(), 2u) << "the wrong answer is gone";
    // Index 1 is the circle left over. It fills the third place, and [0, 1, 0] matches {0, 0, 1}
    // because order does not count.
    tapShape(1);
    ASSERT_TRUE(runUntil([this] { return game->getRightCount() == 1; }, 5.0)) << "judged again over [0, 1, 0]";
}

TEST_F(TriceTest, ADistractorOfANeededTypeCountsAndStaysOnTheBoard) {
    // Type 0 is both needed (index 0) and a distractor (index 2), so the judgement by type and the
    // shape's own isError flag disagree about index 2.
    writeStage(8, 2, {0, 1}, {0, 2});
    begin("8", "2");
    toTouch();
    tapShape(2);  // the distractor of type 0
    tapShape(3);  // the distractor of type 2
    advance(2.1);
    // Of [0, 2] against {0, 1} the 0 is accepted although a distractor brought it, and the 2 is
    // thrown out.
    EXPECT_EQ(game->getCaughtTypes(), (std::vector<int>{0}));
    EXPECT_TRUE(game->getShapes().at(2)->isCaught) << "its answer is on the board: it is not reset";
    EXPECT_FALSE(game->getShapes().at(3)->isCaught);
    advance(1.5);
    // The missing type 1 completes [0, 1]; the picture's own shape of type 0 is never needed.
    tapShape(1);
    ASSERT_TRUE(runUntil([this] { return game->getRightCount() == 1; }, 5.0));
}

TEST_F(TriceTest, NoMoreShapesAreCaughtThanAnswersAreAsked) {
    // Three needed shapes for two answers leave a correct shape free after the board is full, so
    // the third tap has something it could catch.
    writeStage(9, 2, {0, 1, 2}, {3});
    begin("9", "2");
    toTouch();
    tapShape(0);
    tapShape(1);
    EXPECT_FALSE(game->isTouchOn());
    game->setTouchState(true);  // as a resume during the deliveries would
    tapShape(2);
    // With touch forced on, the limit has to hold by the number already caught and not by the
    // touch state alone.
    EXPECT_EQ(game->getCaughtCount(), 2);
    advance(1.1);
    EXPECT_EQ(game->getCaughtTypes().size(), 2u);
}

TEST_F(TriceTest, StagesThatCannotBeWonEndThePlayWithALogLine) {
    // Stage 5 asks for no answers, stage 6 asks for three with two needed shapes, and for 40 this
    // test writes no file.
    writeStage(5, 0, {0, 1}, {});
    writeStage(6, 3, {0, 1}, {2});
    for (const char* id : {"5", "6", "40"}) {
        // Clearing the log for each id keeps a line from the id before from satisfying the check.
        clearLog();
        begin(id, "2");
        ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 3.0)) << id;
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << id;
        game->removeFromParent();
    }
}

TEST_F(TriceTest, TheTeachingRoundWaitsForTheTapOnItsShape) {
    begin("1", "2", "1");
    EXPECT_TRUE(game->isTeaching());
    ASSERT_NE(testsupport::findByName(game, "skipButton"), nullptr);
    // Step 2 is the first question, where the script stops until the shape is tapped.
    ASSERT_TRUE(runUntil([this] { return game->getStudyStep() == 2; }, 20.0));
    tap(testsupport::worldPointOf(game->getStudyTarget()));
    EXPECT_EQ(game->getStudyStep(), 2) << "touch comes a second after the hand";
    advance(1.05);
    EXPECT_TRUE(game->isTouchOn());
    // Touch is open by now, so this tap is refused for its place, 300 to the side, and not for its
    // time.
    tap(testsupport::worldPointOf(game->getStudyTarget()) + engine::Vec2(300, 0));
    EXPECT_EQ(game->getStudyStep(), 2) << "a tap beside the shape does nothing";
    tap(testsupport::worldPointOf(game->getStudyTarget()));
    // The right tap moves the script on and closes touch in the same moment, so a quick second tap
    // cannot answer the next question.
    EXPECT_EQ(game->getStudyStep(), 3);
    EXPECT_FALSE(game->isTouchOn());
    // Starts at 1 because question 0 was answered above. Touch is closed after each answer, so the
    // next time it is on belongs to the next question.
    for (int question = 1; question < 3; ++question) {
        ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 15.0)) << question;
        tap(testsupport::worldPointOf(game->getStudyTarget()));
    }
    ASSERT_TRUE(runUntil([this] { return !game->isTeaching(); }, 15.0));
    EXPECT_EQ(game->getStudyStep(), 12);
    EXPECT_EQ(effectCount("UtilitiesMusic/voice_gai_teach.mp3"), 1);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    // The play scene is looked for about two seconds after the teaching ends; until then
    // getAnswerNode() is not relied on.
    advance(2.1);
    EXPECT_NE(game->getAnswerNode(), nullptr) << "the play scene follows";
    toTouch();
    EXPECT_EQ(game->getMaxPuzCount(), 2);
}

// At each of the three teaching questions the shape to tap is in sight beside the television and
// the board, and the hand's fingertip is on it, leaving the shape's words readable.
TEST_F(TriceTest, TheTeachingHandPointsAtTheShapeToTapInSight) {
    begin("1", "2", "1");
    for (int question = 0; question < 3; ++question) {
        SCOPED_TRACE(question);
        ASSERT_TRUE(runUntil([this] { return game->isTouchOn(); }, 25.0));
        engine::Node* target = game->getStudyTarget();
        ASSERT_NE(target, nullptr);
        // The shapes' pictures, the television and the board.
        std::vector<std::pair<std::string, const engine::Node*>> seen;
        // Under each shape the child with tag 100 is its picture and the one with tag 150 is the
        // hand. Pictures are compared instead of whole shapes, so the hand, which is meant to lie
        // on its target, does not count as an overlap.
        for (engine::Node* shape : testsupport::findAll(runningScene(), [](engine::Node* n) {
                 return n->getName() == "studyTarget" || n->getName() == "studyShape";
             }))
            seen.emplace_back(shape->getName(), shape->getChildByTag(100));
        for (const char* name : {"studyTV", "studyBoard"})
            seen.emplace_back(name, testsupport::findByName(runningScene(), name));
        EXPECT_TRUE(pointsAt(target->getChildByTag(150), target->getChildByTag(100)));
        EXPECT_EQ(testsupport::layoutProblems(seen), std::vector<std::string>{});
        // The words are measured by their ink and the hand by its drawn box, so the hand may cover
        // empty parts of the picture but not the writing.
        const engine::Rect words = pictureink::inkBox(target->getChildByTag(100));
        const engine::Rect hand = testsupport::drawnBox(target->getChildByTag(150));
        // An empty ink box would let the overlap check below pass without proving anything.
        ASSERT_GT(words.size.width, 0.f) << "the shape shows no words";
        EXPECT_FALSE(hand.intersectsRect(words)) << "the hand (" << hand.getMinY() << ".." << hand.getMaxY()
                                                 << ") lies over the shape's words (" << words.getMinY() << ".."
                                                 << words.getMaxY() << ")";
        // Answering closes touch and leads to the next question, which the wait at the top of the
        // loop then finds.
        tap(testsupport::worldPointOf(target));
    }
}

TEST_F(TriceTest, TheSkipLeadsStraightToThePlay) {
    begin("1", "2", "1");
    ASSERT_TRUE(runUntil([this] { return game->getStudyStep() == 2; }, 20.0));
    recorder->clear();
    ASSERT_TRUE(tapWidget("skipButton"));
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getStudyTarget(), nullptr);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_NE(game->getAnswerNode(), nullptr);
    // Thirty seconds would be enough for a step still scheduled to move the script past 2. The
    // play itself does not settle, since no shape is tapped.
    advance(30.0);
    EXPECT_EQ(game->getStudyStep(), 2) << "no step of the script runs on";
    EXPECT_FALSE(game->isSettled());
}

TEST_F(TriceTest, APauseDuringTheTeachingTapWaitGivesTouchBackOnResume) {
    begin("1", "2", "1");
    ASSERT_TRUE(runUntil([this] { return game->getStudyStep() == 2; }, 20.0));
    // Touch has to be open before the pause, or the check after the resume would not show that it
    // was given back.
    advance(1.05);
    ASSERT_TRUE(game->isTouchOn());
    game->pauseCallBack();
    EXPECT_FALSE(game->isTouchOn());
    game->resumeCallBack();
    EXPECT_TRUE(game->isTouchOn());
    // The question is still waiting after the pause: the tap on its shape counts as before.
    tap(testsupport::worldPointOf(game->getStudyTarget()));
    EXPECT_EQ(game->getStudyStep(), 3);
}

// A month package with one file removed or one picture shrunk to 1 x 1, as a child may meet it.
using TriceDamaged = WithDamagedContent<TriceTest>;

TEST_F(TriceDamaged, APictureTheRoundShowsEndsThePlay) {
    // The least size depends on the use: 40 x 40 for a shape that is tapped, 16 x 16 for the stage
    // picture.
    for (const DamageCase& c : {DamageCase{Damage::Removed, "May/Trice/g06_item_shape_1.png", "is missing"},
                                DamageCase{Damage::Shrunk, "May/Trice/g06_item_shape_2.png", "is 1 x 1, smaller than the 40 x 40"},
                                DamageCase{Damage::Shrunk, "May/Trice/g06_stage_house.png", "is 1 x 1, smaller than the 16 x 16"}}) {
        SCOPED_TRACE(describe(c));
        damage(c);
        begin("1", "2");
        ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 6.0));
        EXPECT_TRUE(logContains(std::string("\"") + c.file + "\" " + c.says));
        EXPECT_FALSE(game->isTouchOn());
        // The ended play runs two more steps before its layer is removed and the next case begins.
        step(2);
        game->removeFromParent();
    }
}

TEST_F(TriceDamaged, DamagedTeachingPicturesPassOverToTheScoredRound) {
    // These files lie in the study folder and serve the teaching alone, so the scored round can
    // still be played, unlike in the test above.
    for (const auto& [kind, file] : {std::pair{Damage::Removed, "May/Trice/study/g06_item_shape_5.png"},
                                     std::pair{Damage::Shrunk, "May/Trice/study/g06_item_shape_6.png"}}) {
        SCOPED_TRACE(file);
        damage(kind, file);
        begin("1", "2", "1");
        step(2);
        EXPECT_FALSE(game->isTeaching());
        EXPECT_FALSE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains("the teaching round is passed over"));
        toTouch();
        tapPicture();
        ASSERT_TRUE(runUntil([this] { return game->isSettled(); }, 8.0));
        // A full score shows that the passed-over teaching costs the child nothing.
        EXPECT_EQ(Global::getInstance()->gameScore, 100);
        game->removeFromParent();
    }
}

}  // namespace
