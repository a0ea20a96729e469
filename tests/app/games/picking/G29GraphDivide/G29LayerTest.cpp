/*
 * Plays G29Layer through simulated touches and stepped time, then checks its score, round counter,
 * sounds, log lines and screenshots. A test hands stage data to start(), and the tests that play
 * on wait for a round's pieces and drag those named "right" and "wrong" onto the board. The game
 * pointer means the newest layer, so pieces taken from it go stale at the next start(). Several
 * checks add up elapsed time, including the wait hidden in dropOnBoard().
 */
#include <gtest/gtest.h>

#include "../PickingFrame/PickingGameTest.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/picking/G29GraphDivide/G29Layer.h"

namespace {

using engine::Vec2;

class G29LayerTest : public PickingGameTest {
protected:
    // startGame takes the pointer by reference: it removes the layer of an earlier call and stores
    // the new one in game. That lets a test call start() again for each case of a table.
    G29Layer* start(std::map<std::string, std::string> data) { return startGame(game, data); }
    G29Layer* start(int group, int rounds, bool teach) { return start(stageData(1, group, rounds, teach)); }
    // The counter alone is not enough, because the tests go on to drag pieces: a round is ready
    // once its number matches and at least one "right" piece exists.
    bool waitForRound(int n) { return runUntil([this, n] { return game->getRoundCounter() == n && !game->piecesNamed("right").empty(); }, 5.0); }
    Vec2 boardPoint() { return testsupport::worldPointOf(game->getBoard()); }
    Vec2 outside() { return game->getPlayArea()->convertToWorldSpace(Vec2(700.f, 560.f)); }
    void dropOnBoard(engine::ui::Button* piece) {
        drag(testsupport::worldPointOf(piece), boardPoint());
        // Outlasts a piece's flight, which the first test finds finished after 0.55 s, so callers
        // see the piece settled.
        advance(0.6);
    }
    /// Places every candidate piece, dropping the distractor on the board first when asked.
    void playRound(bool dropDistractor) {
        // The distractor has to go first: the last "right" piece ends the round, and a distractor
        // dropped after that no longer changes the score.
        if (dropDistractor)
            for (engine::ui::Button* odd : game->piecesNamed("wrong")) dropOnBoard(odd);
        for (engine::ui::Button* piece : game->piecesNamed("right")) dropOnBoard(piece);
    }

    G29Layer* game = nullptr;
};

TEST_F(G29LayerTest, PiecesDroppedOnTheBoardFlyToTheirOwnSpots) {
    start(2, 3, false);
    ASSERT_TRUE(waitForRound(1));
    const std::vector<engine::ui::Button*> pieces = game->piecesNamed("right");
    ASSERT_GE(pieces.size(), 4u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        // Dropped near the board's left edge, whatever the spot.
        drag(testsupport::worldPointOf(pieces[i]), game->getPlayArea()->convertToWorldSpace(Vec2(60.f, 10.f)));
        // Touch is off at the release already, before the flight has begun, so a piece on its way
        // cannot be picked up again.
        EXPECT_FALSE(pieces[i]->isTouchEnabled());
        advance(0.55);
        EXPECT_EQ(pieces[i]->getPosition(), game->figureSpot(static_cast<int>(i)));
        EXPECT_EQ(pieces[i]->getLocalZOrder(), pieces[i]->getTag());
        EXPECT_EQ(pieces[i]->getOpacity(), 200) << "the piece keeps the opacity of the drop";
    }
    EXPECT_TRUE(played("audio/sound_game_answercorrect.mp3"));
    EXPECT_EQ(game->getScore(), 60);
    // Judged at the last drop, 0.55 s ago.
    advance(1.35);
    EXPECT_EQ(game->getRoundCounter(), 1);
    advance(0.2);
    EXPECT_EQ(game->getRoundCounter(), 2) << "the next round 2.0 s after the judgement";
}

TEST_F(G29LayerTest, ADropIsJudgedWhereTheTouchEnded) {
    start(1, 3, false);
    ASSERT_TRUE(waitForRound(1));
    struct Case {
        const char* name;
        bool moveOverBoard, endOnBoard, placed;
    } cases[] = {
        {"moved over the board, lifted outside", true, false, false},
        {"moved outside, lifted on the board", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases use the same piece: the first sends it home still touchable, the second
        // places it. The placing case has to stay last, or the touch check below would fail.
        engine::ui::Button* piece = game->piecesNamed("right").back();
        ASSERT_TRUE(piece->isTouchEnabled());
        const Vec2 home = piece->getPosition();
        // drag() lifts where its last move ended, so the touches are sent one by one to let the
        // last move and the release disagree.
        touchBegin(1, testsupport::worldPointOf(piece));
        step();
        touchMove(1, c.moveOverBoard ? boardPoint() : outside());
        step();
        touchEnd(1, c.endOnBoard ? boardPoint() : outside());
        EXPECT_EQ(!piece->isTouchEnabled(), c.placed);
        if (!c.placed) {
            EXPECT_EQ(piece->getPosition(), home) << "back where the drag began";
            EXPECT_EQ(piece->getOpacity(), 255);
        }
        advance(0.6);
    }
    // A tap without a move on a candidate leaves it where it lies.
    engine::ui::Button* piece = game->piecesNamed("right").front();
    const Vec2 home = piece->getPosition();
    tap(testsupport::worldPointOf(piece));
    EXPECT_EQ(piece->getPosition(), home);
    EXPECT_TRUE(piece->isTouchEnabled());
}

TEST_F(G29LayerTest, TheDistractorOnTheBoardMakesTheRoundWrong) {
    // dropOdd[i] spoils round i + 1. {true, false, true} wins round 2 alone and ends at 60, still
    // with the win sound, while 40 brings the fail sound.
    struct Case {
        const char* name;
        bool dropOdd[3];
        int score;
        const char* end;
    } cases[] = {
        {"all right", {false, false, false}, 100, "UtilitiesMusic/sound_win.mp3"},
        {"one right", {true, false, true}, 60, "UtilitiesMusic/sound_win.mp3"},
        {"none right", {true, true, true}, 40, "UtilitiesMusic/sound_fail.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // played() searches everything recorded since the last clear, so the win sound of an
        // earlier case would otherwise satisfy this one.
        recorder->clear();
        start(1, 3, false);
        for (int round = 1; round <= 3; ++round) {
            ASSERT_TRUE(waitForRound(round));
            playRound(c.dropOdd[round - 1]);
            EXPECT_EQ(screenshotSaved(round), c.dropOdd[round - 1]);
        }
        EXPECT_EQ(game->getScore(), c.score);
        // A touch on the distractor after the round is over judges nothing again (the last
        // drop was 0.6 s ago, this one takes 0.68 s more).
        for (engine::ui::Button* odd : game->piecesNamed("wrong")) dropOnBoard(odd);
        EXPECT_EQ(game->getScore(), c.score);
        // 0.6 + 0.68 + 1.6 = 2.88 s since the judgement, then 3.08 s: the two checks stand on
        // either side of the 3.0 s. A change to the timing of drag() or dropOnBoard() shifts these
        // sums.
        advance(1.6);
        EXPECT_FALSE(game->isFinished());
        advance(0.2);
        ASSERT_TRUE(game->isFinished()) << "the end 3.0 s after the last judgement";
        EXPECT_EQ(Global::getInstance()->gameScore, c.score);
        EXPECT_TRUE(played(c.end));
        // The files outlive a case. Left over from "one right", numbers 1 and 3 would let "none
        // right" pass without saving them.
        removeScreenshots();
    }
}

TEST_F(G29LayerTest, TheDistractorFadesAndTheRoundGoesOn) {
    start(3, 3, false);
    ASSERT_TRUE(waitForRound(1));
    engine::ui::Button* odd = game->piecesNamed("wrong").front();
    dropOnBoard(odd);
    EXPECT_FALSE(odd->isTouchEnabled());
    EXPECT_EQ(odd->getOpacity(), 0);
    EXPECT_TRUE(played("audio/sound_game_answerwrong.mp3"));
    EXPECT_EQ(game->getRoundCounter(), 1);
    // The distractor does not count as placed, so the round still waits for its right pieces.
    EXPECT_EQ(game->getPlacedCount(), 0);
}

TEST_F(G29LayerTest, TheTeachingRoundShowsTheHandsAndJudgesNothing) {
    start(1, 3, true);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible()) << "hidden during the intro";
    ASSERT_TRUE(waitForRound(1));
    EXPECT_TRUE(testsupport::findByName(game, "skipButton")->isVisible());
    EXPECT_EQ(game->getQuestion(), 0);
    EXPECT_TRUE(game->piecesNamed("wrong").empty());
    engine::SkeletonAnimation* handA = game->getHand(0);
    engine::SkeletonAnimation* handB = game->getHand(1);
    advance(5.1);
    EXPECT_TRUE(handA->isVisible());
    EXPECT_FALSE(handB->isVisible()) << "hand B waits for hand A's demonstration to end";

    // Piece 1 first: hand B's loop ends, hand A goes on.
    std::vector<engine::ui::Button*> pieces = game->piecesNamed("right");
    dropOnBoard(pieces[1]);
    EXPECT_FALSE(handB->isVisible());
    EXPECT_EQ(handB->getNumberOfRunningActions(), 0u);
    EXPECT_GT(handA->getNumberOfRunningActions(), 0u);
    dropOnBoard(pieces[0]);
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getScore(), 40);
    EXPECT_FALSE(screenshotSaved(1));
    EXPECT_TRUE(played("UtilitiesMusic/voice_gai_teach.mp3"));
    EXPECT_FALSE(played("audio/g29_voice_correct_1.mp3"));
    // The teaching round and the first scored round both show counter 1; the question number, 0
    // while teaching, tells them apart.
    ASSERT_TRUE(waitForRound(1));
    EXPECT_NE(game->getQuestion(), 0);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
}

TEST_F(G29LayerTest, NoHandShowsWhileAPieceIsDragged) {
    start(1, 3, true);
    ASSERT_TRUE(waitForRound(1));
    engine::ui::Button* piece = game->piecesNamed("right").front();
    touchBegin(1, testsupport::worldPointOf(piece));
    // Longer than the 5.1 s after which the test above finds hand A showing, so it is the held
    // finger that keeps the hand away.
    advance(6.0);
    EXPECT_FALSE(game->getHand(0)->isVisible());
    touchEnd(1, outside());
}

TEST_F(G29LayerTest, SkipStartsRoundOneOnceWheneverItComes) {
    // After the teaching round, a three-round set has the start of round 1 pending and a one-round
    // set has the end of the play pending. A skip has to cancel whichever is waiting.
    struct Case {
        const char* name;
        int rounds;
        bool afterTeaching;
    } cases[] = {
        {"during the teaching round", 3, false},
        {"in the two seconds after it", 3, true},
        {"before the end of a one-round set", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(1, c.rounds, true);
        ASSERT_TRUE(waitForRound(1));
        if (c.afterTeaching) {
            for (engine::ui::Button* piece : game->piecesNamed("right")) dropOnBoard(piece);
            advance(0.5);
            EXPECT_EQ(game->getQuestion(), 0) << "still the teaching pieces";
        }
        ASSERT_TRUE(tapWidget("skipButton"));
        EXPECT_FALSE(game->isTeaching());
        EXPECT_EQ(game->getRoundCounter(), 1);
        EXPECT_NE(game->getQuestion(), 0);
        EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
        EXPECT_FALSE(game->getHand(0)->isVisible());
        const engine::ui::Button* first = game->piecesNamed("right").front();
        // Outlasts both the 2.0 s before a next round and the 3.0 s before the end, so anything
        // left pending would show by now, as a rebuilt front piece or a finished game.
        advance(3.5);
        EXPECT_EQ(game->getRoundCounter(), 1) << "the pending round start gave way";
        EXPECT_EQ(game->piecesNamed("right").front(), first);
        EXPECT_FALSE(game->isFinished()) << "the pending end gave way";
        EXPECT_EQ(game->getScore(), 40);
    }
}

TEST_F(G29LayerTest, ATeachingRoundOfAOneRoundSetEndsWithForty) {
    start(1, 1, true);
    ASSERT_TRUE(waitForRound(1));
    for (engine::ui::Button* piece : game->piecesNamed("right")) dropOnBoard(piece);
    // The teaching round uses up a one-round set: 0.6 s in the last drop and 3.1 s here pass the
    // 3.0 s wait for the end, and 40 is the score with no round won.
    advance(3.1);
    ASSERT_TRUE(game->isFinished());
    EXPECT_EQ(Global::getInstance()->gameScore, 40);
    EXPECT_TRUE(played("UtilitiesMusic/sound_fail.mp3"));
}

TEST_F(G29LayerTest, StageDataPastTheQuestionOrderEndsThePlay) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> data;
        const char* logged;
    } cases[] = {
        {"four rounds", stageData(1, 1, 4, false), "StageNum 4"},
        {"group 0", stageData(1, 0, 3, true), "GQuestIdx 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        start(c.data);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
        // Long enough for a round to have started; the counter stays 0 even for group 0, which
        // asks for a teaching round.
        advance(4.0);
        EXPECT_EQ(game->getRoundCounter(), 0);
    }
}

// The board takes the drops and the pieces are dragged: one of them damaged (a picture of 1 x 1
// shows nothing a finger can find) ends the play, before the first round or after rounds won.
TEST_F(G29LayerTest, ADamagedBoardOrPieceEndsThePlay) {
    const DamagedFile cases[] = {
        {"board of 1 x 1", "January/G29GraphDivide/g29_p1_board_0.png", true,
         "\"January/G29GraphDivide/g29_p1_board_0.png\" is 1 x 1, smaller than the 40 x 40 it is used at"},
        {"board that is no picture", "January/G29GraphDivide/g29_p1_board_0.png", false,
         "\"January/G29GraphDivide/g29_p1_board_0.png\" does not read as a picture"},
        // Piece 5 is in three of group 1's four questions: the second round at the latest.
        {"piece of 1 x 1", "January/G29GraphDivide/g29_item_5.png", true,
         "\"January/G29GraphDivide/g29_item_5.png\" is 1 x 1, smaller than the 40 x 40 it is used at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        recorder->clear();
        // Has to come before start(). It also empties the file and texture caches, so the layer
        // cannot be served a good copy loaded by an earlier case.
        damageFile(c.file, c.onePixel);
        start(1, 3, false);
        // The fault may come at once or after a round is won, so rounds are played properly until
        // it does. waitForRound() would not do, as it does not accept a play that ends before its
        // pieces appear.
        for (int round = 1; round <= 3 && !game->isEndingForDataFault(); ++round) {
            ASSERT_TRUE(runUntil([&] { return game->isEndingForDataFault() || (game->getRoundCounter() == round &&
                                                                               !game->piecesNamed("right").empty()); },
                                 8.0));
            if (!game->isEndingForDataFault()) playRound(false);
        }
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_FALSE(game->isFinished()) << "no results for a play ended on damaged content";
        EXPECT_FALSE(played("UtilitiesMusic/sound_win.mp3"));
        // A board left damaged would end the later piece case before piece 5 was reached.
        mendFile(c.file);
    }
}

// The teaching round's figure is made of pieces 0 and 2; group 1's questions never use piece 2.
TEST_F(G29LayerTest, ADamagedTeachingPieceGivesWayToTheScoredRounds) {
    for (bool onePixel : {true, false}) {
        SCOPED_TRACE(onePixel ? "1 x 1" : "no picture");
        clearLog();
        recorder->clear();
        damageFile("January/G29GraphDivide/g29_item_2.png", onePixel);
        start(1, 3, true);
        ASSERT_TRUE(runUntil([this] { return !game->isTeaching() || game->isEndingForDataFault(); }, 8.0));
        EXPECT_FALSE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains("the teaching round is passed over"));
        // The scored rounds still count from 1 and all three can be won, so the missed teaching
        // costs no points.
        for (int round = 1; round <= 3; ++round) {
            ASSERT_TRUE(waitForRound(round));
            playRound(false);
        }
        ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 5.0));
        EXPECT_EQ(Global::getInstance()->gameScore, 100);
        mendFile("January/G29GraphDivide/g29_item_2.png");
    }
}

}  // namespace
