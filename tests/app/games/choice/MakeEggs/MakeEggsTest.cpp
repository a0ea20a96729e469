/*
 * Plays the MakeEggs game through touches sent to its layer and checks scores, round timing, touch
 * locking, question pictures, the teaching round and the end on damaged content. The fixture's
 * start() creates the layer, adds it to the scene and hands it the stage data; answer() and
 * tapEgg() wait for the game to open touch before they tap. Time moves through advance() and
 * runUntil(), so the waits are measured on the test's clock. Tests that need special rounds write
 * the round files before the game reads that round.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/choice/ChoiceFrame/ChoiceGameTest.h"
#include "games/choice/ChoiceFrame/QuestionWords.h"
#include "games/choice/MakeEggs/MakeEggsLayer.h"

namespace {

using engine::Vec2;
using testsupport::findByName;
using TouchType = engine::ui::Widget::TouchEventType;

class MakeEggsTest : public ChoiceGameTest {
protected:

    // Turns the two settings into full stage data for the overload below, which a test calls
    // itself when the data has to be incomplete, as in the case without RId.
    MakeEggsLayer* start(int playType, bool teach) {
        return start(stageData(playType, teach));
    }
    // An earlier game stays in the scene, so a test that starts a second one first calls
    // removeFromParent() on the old layer. The null check is an EXPECT because gtest's ASSERT
    // macros work only in functions that return void.
    MakeEggsLayer* start(std::map<std::string, std::string> data) {
        game = MakeEggsLayer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game, 10);
        game->loadInfoStartGame(data);
        return game;
    }

    /// Waits for the round's question to open touch, then taps egg `index`.
    void tapEgg(int index) {
        // A failed ASSERT leaves this helper but not the calling test: no tap is made and the test
        // runs on to its own checks.
        ASSERT_TRUE(runUntil([this] { return game->isTouchEnabled(); }, 20.0)) << "round " << game->getRoundNumber();
        // Also catches a failed search in answer(), which then hands over an index equal to the
        // number of buttons, one past the last egg.
        ASSERT_LT(index, static_cast<int>(game->getBlankButtons().size()));
        tap(testsupport::worldPointOf(game->getBlankButtons()[index]));
    }
    /// A scored answer in play type 1: the right egg or the first other egg that counts.
    void answer(bool right) {
        // Waiting comes before getRightItem() so that the index belongs to the round that has just
        // opened and not to the one before it.
        ASSERT_TRUE(runUntil([this] { return game->isTouchEnabled(); }, 20.0));
        int index = game->getRightItem();
        if (!right) {
            const auto& buttons = game->getBlankButtons();
            // Stops at the first egg that is neither the right one nor tagged at or above
            // kUntouchTagOffset. With egg 0 right and egg 1 tagged as not counting, it ends at egg
            // 2.
            for (index = 0; index < static_cast<int>(buttons.size()); ++index)
                if (index != game->getRightItem() && buttons[index]->getTag() < ChoiceGameLayer::kUntouchTagOffset)
                    break;
        }
        tapEgg(index);
    }
    // Puts the game's folder in front. This two-argument version hides the inherited one of the
    // same name, so the call inside has to name ChoiceGameTest.
    void writeRound(const std::string& name, const std::string& body) {
        ChoiceGameTest::writeRound("MakeEggs/", name, body);
    }

    // The layer of the latest start(); the fixture does not delete it. gtest builds a new fixture
    // for each test, so it is null until the first start(), which is why loops test it before
    // removing the previous game.
    MakeEggsLayer* game = nullptr;
};

// The first right answer brings 60 and each further one 20, whichever rounds they fall in: right,
// wrong, right gives 60 + 20 = 80, and a single right answer in round 3 still gives 60.
TEST_F(MakeEggsTest, ScoresFollowTheRightRounds) {
    struct Case {
        const char* name;
        bool rounds[3];
        int score;
        const char* endSound;
    } cases[] = {
        {"all right", {true, true, true}, 100, "sound_win"},
        {"right wrong right", {true, false, true}, 80, "sound_win"},
        {"wrong wrong right", {false, false, true}, 60, "sound_win"},
        {"all wrong", {false, false, false}, 0, "sound_fail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (game) game->removeFromParent();
        // Forgets the sounds of the previous case; otherwise its sound_win could satisfy the check
        // at the end of this one.
        recorder->clear();
        start(1, false);
        for (int round = 0; round < 3; ++round) {
            EXPECT_EQ(game->getRoundNumber(), round + 1);
            answer(c.rounds[round]);
            // Looked at straight after the tap, with no time passed, so the lock has to come from
            // the touch itself and not from a later step.
            ASSERT_FALSE(game->isTouchEnabled()) << "an answer locks touch";
            // After round 3 there is no further round number to wait for; the loop ends and
            // isFinished() is awaited instead.
            if (round < 2) {
                ASSERT_TRUE(runUntil([&] { return game->getRoundNumber() == round + 2; }, 10.0));
            }
        }
        ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 10.0));
        EXPECT_EQ(game->getScore(), c.score);
        // The shared score is filled by the time the game has finished; a game ending on a data
        // fault is expected to show 0 there while its own score is 60.
        EXPECT_EQ(Global::getInstance()->gameScore, c.score);
        EXPECT_TRUE(played(std::string("UtilitiesMusic/") + c.endSound + ".mp3"));
    }
}

// Each wait is pinned from both sides, 0.1 s before and 0.1 s after the expected moment: 3.9 and
// 4.1 s for a wait of 4 s. Changing a delay in the game means changing both steps here.
TEST_F(MakeEggsTest, RoundsAdvanceAfterTheirWaitsAndWrongAnswersSaveTheirScreenshot) {
    start(1, false);
    answer(false);  // round 1 wrong: 2 s to clear, 2 s more to the next round
    // Read after answer() returns, because answer() first spends time waiting for touch and the
    // waits count from the tap.
    const double tapped = clock().monotonicSeconds();
    advance(3.9);
    EXPECT_EQ(game->getRoundNumber(), 1);
    advance(0.2);
    EXPECT_EQ(game->getRoundNumber(), 2);
    // Confirms that the two advances really moved the clock by 3.9 + 0.2 = 4.1 s, which the two
    // round checks above rely on.
    EXPECT_NEAR(clock().monotonicSeconds() - tapped, 4.1, 0.02);
    EXPECT_TRUE(screenshotSaved(1));

    // The steps of 4.9 and 0.2 s enclose the sum of 5 s. A right answer waits one second longer
    // than a wrong one in these first two rounds and leaves no screenshot.
    answer(true);  // round 2 right: 3 s, then 2 s
    advance(4.9);
    EXPECT_EQ(game->getRoundNumber(), 2);
    advance(0.2);
    EXPECT_EQ(game->getRoundNumber(), 3);
    EXPECT_FALSE(screenshotSaved(2));

    answer(false);  // round 3: 3 s, then 3 s, then the results
    advance(5.9);
    EXPECT_FALSE(game->isFinished());
    advance(0.2);
    EXPECT_TRUE(game->isFinished());
    EXPECT_TRUE(screenshotSaved(3));
    // Only round 2 was right, so the total is the 60 of a first right answer.
    EXPECT_EQ(game->getScore(), 60);
}

TEST_F(MakeEggsTest, TouchIsLockedUntilTheQuestionAndAfterTheAnswer) {
    start(1, false);
    advance(3.0);  // the eggs roll; the question is not spoken yet
    ASSERT_FALSE(game->isTouchEnabled());
    // Taps directly, since tapEgg() would wait until touch opens and so miss the locked time this
    // check is about.
    tap(testsupport::worldPointOf(game->getBlankButtons()[game->getRightItem()]));
    EXPECT_EQ(game->getRightCount(), 0);

    answer(true);
    EXPECT_EQ(game->getRightCount(), 1);
    // Again a direct tap: tapEgg() would wait for the next round, where a right tap does count.
    tap(testsupport::worldPointOf(game->getBlankButtons()[game->getRightItem()]));
    EXPECT_EQ(game->getRightCount(), 1) << "a second tap after the answer counts for nothing";
}

// Round files count eggs from 1 and the layer from 0: untouch 3 is the egg at index 2, and pos 1
// makes index 0 the right one.
TEST_F(MakeEggsTest, AnEggThatDoesNotCountOnlyWobbles) {
    writeRound("1_1_0", list("animal", {6}) + list("pos", {0, 1}) + list("answer", {1, 2, 3}) + list("untouch", {3}));
    // The game draws one of the six files of round 1, so they all get the same body and the draw
    // makes no difference.
    for (int n = 1; n < 6; ++n)
        writeRound("1_1_" + std::to_string(n),
                   list("animal", {6}) + list("pos", {0, 1}) + list("answer", {1, 2, 3}) + list("untouch", {3}));
    start(1, false);
    ASSERT_TRUE(runUntil([this] { return game->isTouchEnabled(); }, 20.0));
    EXPECT_GE(game->getBlankButtons()[2]->getTag(), ChoiceGameLayer::kUntouchTagOffset);
    // tapEgg() needs open touch each time, so the second and third taps also prove that the one
    // before did not lock the round.
    for (int i = 0; i < 3; ++i) tapEgg(2);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(game->getRoundNumber(), 1);
    // Two samples of the wobble: tilted 0.1 s after the last tap, upright again at 0.5 s.
    advance(0.1);
    EXPECT_NE(findByName(game, "egg2")->getRotation(), 0.f) << "the egg wobbles";
    advance(0.4);
    EXPECT_FLOAT_EQ(findByName(game, "egg2")->getRotation(), 0.f);
    tapEgg(0);
    EXPECT_EQ(game->getRightCount(), 1);
}

TEST_F(MakeEggsTest, QuestionPicturesShowTheEggsOfTheRow) {
    // Round 1, file 3 with pos [x, 4]: the board shows the picture of egg 4 and egg 3 is right.
    for (int n = 0; n < 6; ++n)
        writeRound("1_1_" + std::to_string(n),
                   list("animal", {6}) + list("pos", {0, 4}) + list("answer", {1, 2, 3}) + list("untouch", {}));
    // The files are written before this start, because round 1 is read when the game starts.
    start(1, false);
    while (game->getFileNumber() == 0) {  // file 0 asks by place alone; draw another game
        game->removeFromParent();
        start(1, false);
    }
    // The pictures arrive some time after the start, so the list has to be filled before its first
    // entry is read.
    ASSERT_TRUE(runUntil([this] { return !game->getQuestionPictures().empty(); }, 5.0));
    // getPictureOrder() gives the picture number used at a place in the row. If place 4 holds
    // number 2, the path must contain egg_2.png; the search is for a part of the path because
    // folder and prefix stand before it.
    const std::string expected = "egg_" + std::to_string(game->getPictureOrder()[4]) + ".png";
    const std::string& shown = game->getQuestionPictures()[0]->getPicturePath();
    EXPECT_NE(shown.find(expected), std::string::npos) << shown;
    EXPECT_EQ(game->getRightItem(), 3);
}

// Every question of the demo content reads: each text picture carries words, the eggs or the word
// set on it leave them clear and all of it stands on the board, in every round, for files 0 (by name) and the others (beside a
// shown egg), in both play types.
TEST_F(MakeEggsTest, EveryQuestionReadsClearOfTheEggsSetOnIt) {
    // Which file a round uses is drawn, so games are replayed until three rounds times two kinds
    // of file, six pairs, have been seen, or 60 games have passed. Answering right moves each game
    // on through its rounds.
    for (int playType : {1, 2}) {
        SCOPED_TRACE("play type " + std::to_string(playType));
        std::set<std::pair<int, bool>> asked;  // round, file 0
        for (int played = 0; played < 60 && asked.size() < 6; ++played) {
            if (game) game->removeFromParent();
            start(playType, false);
            for (int round = 1; round <= 3; ++round) {
                ASSERT_TRUE(runUntil([this] { return game->isTouchEnabled(); }, 30.0)) << round;
                EXPECT_EQ(questionwords::unreadable(game, "g24_p1_text_"), std::vector<std::string>{})
                    << "round " << round << ", file " << game->getFileNumber();
                EXPECT_EQ(questionwords::offTheBoard(game, "g24_p1_text_"), std::vector<std::string>{})
                    << "round " << round << ", file " << game->getFileNumber();
                asked.insert({round, game->getFileNumber() == 0});
                if (playType == 1) {
                    tapEgg(game->getRightItem());
                } else {
                    // In play type 2 the answer is a number on a board, so the board has to be
                    // looked up by the expected answer; tapping an egg would not end the round.
                    engine::ui::Button* right = boardShowing(game->getAnswerBoards(), game->getExpectedAnswer());
                    ASSERT_NE(right, nullptr);
                    tap(testsupport::worldPointOf(right));
                }
                // The round number must have moved on before the next pass reads the question, or
                // the same round would be entered under the wrong number.
                ASSERT_TRUE(runUntil(
                    [this, round] { return game->getRoundNumber() > round || game->isFinished(); }, 10.0));
            }
        }
        // The 60 games could run out before a pair turns up, which would leave its question unread
        // without notice. Both kinds are demanded for rounds 1 and 2; round 3 is read in the games
        // but not demanded here.
        for (int round : {1, 2}) {
            EXPECT_TRUE(asked.count({round, true})) << "round " << round << " by name";
            EXPECT_TRUE(asked.count({round, false})) << "round " << round << " beside an egg";
        }
    }
}

// A question that names the place asks for the egg there: the front one is the first egg, as the
// teaching hand shows it, the back one the last.
TEST_F(MakeEggsTest, TheFrontAndTheBackQuestionsAskForTheFirstAndTheLastEgg) {
    struct Case {
        const char* file;
        int rightEgg;
    };
    // Reads the plist files themselves without starting a game. The second entry of pos counts
    // from 1, so the back question needs a 6 there: 6 - 1 = 5, the last of six eggs.
    for (const Case& c : {Case{"1_0", 0}, Case{"1_1_0", 0}, Case{"1_2_0", 5}}) {
        const engine::ValueMap round = engine::FileUtils::getInstance()->getValueMapFromFile(
            std::string("September/MakeEggs/list/") + c.file + ".plist");
        // Must stop the test when pos is missing, because at() on a missing key throws.
        ASSERT_TRUE(round.count("pos")) << c.file;
        EXPECT_EQ(round.at("pos").asValueVector().at(1).asInt() - 1, c.rightEgg) << c.file;
    }
}

TEST_F(MakeEggsTest, PlayTypeTwoAnswersOnABoardWhenTheTouchEnds) {
    start(2, true);  // play type 2 has no teaching round
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(findByName(scene, "skipButton"), nullptr);
    ASSERT_TRUE(runUntil([this] { return game->isTouchEnabled(); }, 20.0));
    engine::ui::Button* right = nullptr;
    engine::ui::Button* wrong = nullptr;
    // A board's tag is kBoardTagOffset plus the number it shows. The conditional picks the
    // variable to assign, so with several wrong boards the last one stays in wrong.
    for (engine::ui::Button* board : game->getAnswerBoards())
        (board->getTag() - ChoiceGameLayer::kBoardTagOffset == game->getExpectedAnswer() ? right : wrong) = board;
    ASSERT_NE(right, nullptr);
    ASSERT_NE(wrong, nullptr);
    advance(2.0);  // the boards are up
    expectBoardGlyphs(game->getAnswerBoards());

    // A touch that leaves the board is cancelled and answers nothing.
    touchBegin(0, testsupport::worldPointOf(right));
    // The finger goes down on the right board but lifts near the corner. If the game judged at the
    // touch's beginning, this would already lock touch.
    touchMove(0, Vec2(5.f, 5.f));
    touchEnd(0, Vec2(5.f, 5.f));
    EXPECT_TRUE(game->isTouchEnabled());
    // Egg taps only play their reaction.
    tapEgg(0);
    EXPECT_TRUE(game->isTouchEnabled());

    tap(testsupport::worldPointOf(right));
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_EQ(game->getScore(), 60);
    ASSERT_TRUE(runUntil([this] { return game->getRoundNumber() == 2; }, 6.0));

    ASSERT_TRUE(runUntil([this] { return game->isTouchEnabled(); }, 20.0));
    advance(2.0);
    // Looks up the boards again, as round 2 has its own expected answer and a board that was wrong
    // in round 1 may show it.
    for (engine::ui::Button* board : game->getAnswerBoards())
        if (board->getTag() - ChoiceGameLayer::kBoardTagOffset != game->getExpectedAnswer()) wrong = board;
    tap(testsupport::worldPointOf(wrong));
    EXPECT_EQ(game->getScore(), 60);
    advance(0.1);
    EXPECT_TRUE(screenshotSaved(2));
}

TEST_F(MakeEggsTest, TeachingHandCountsOnlyTheEggItShowsThenRoundOneStarts) {
    start(1, true);
    EXPECT_TRUE(game->isTeaching());
    EXPECT_EQ(game->getEggCount(), 3);
    ASSERT_NE(findByName(scene, "skipButton"), nullptr);
    // Touch is due at 15.8 + 2.5 = 18.3 s. At 15 s it must still be closed, and the 5 s allowed
    // next reach to 20 s.
    advance(15.0);
    EXPECT_FALSE(game->isTouchEnabled()) << "the hand comes at 15.8 s and touch 2.5 s later";
    ASSERT_TRUE(runUntil([this] { return game->isTouchEnabled(); }, 5.0));
    EXPECT_NE(findByName(scene, "teachingHand"), nullptr);

    tapEgg(1);  // not the egg the hand shows
    EXPECT_EQ(game->getTeachStep(), 0);
    // The hand asks for egg 0, then 2, then 1. The row has three eggs, and a tap on another egg
    // than the shown one leaves the step as it was, as the tap on egg 1 proved.
    for (int egg : {0, 2, 1}) {
        tapEgg(egg);
        EXPECT_GT(game->getTeachStep(), 0);
    }
    EXPECT_EQ(game->getTeachStep(), 3);
    ASSERT_TRUE(runUntil([this] { return !game->isTeaching(); }, 6.0));
    EXPECT_EQ(game->getRoundNumber(), 1);
    // Three counted taps in the teaching leave the score at 0, and the scored round then sets out
    // six eggs instead of three.
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(findByName(scene, "skipButton"), nullptr);
    EXPECT_FALSE(screenshotSaved(1));
    EXPECT_EQ(game->getEggCount(), 6);
}

TEST_F(MakeEggsTest, SkipEndsTheTeachingAtAnyMoment) {
    // The moments fall before the hand (0.5 and 7 s), between hand and touch (17 s, as they come
    // at 15.8 and 18.3 s) and after touch has opened (25 s).
    for (double at : {0.5, 7.0, 17.0, 25.0}) {
        SCOPED_TRACE(at);
        if (game) game->removeFromParent();
        start(1, true);
        advance(at);
        if (at > 20.0) {
            tapEgg(0);  // mid-teaching, after the first counted tap
            advance(1.0);
        }
        ASSERT_TRUE(tapWidget("skipButton"));
        recorder->clear();
        // Half a second is far less than the rest of the script, so a teaching round that merely
        // ran to its end would fail here.
        ASSERT_TRUE(runUntil([this] { return !game->isTeaching(); }, 0.5));
        EXPECT_EQ(game->getRoundNumber(), 1);
        EXPECT_EQ(findByName(scene, "skipButton"), nullptr);
        EXPECT_EQ(findByName(scene, "teachingHand"), nullptr);
        // Round 1 plays as usual.
        answer(true);
        // 60 is the value of a first right answer, so nothing tapped during the teaching was
        // scored.
        EXPECT_EQ(game->getScore(), 60);
    }
}

// Each case breaks one rule and names a piece of the log text that proves this rule was the
// reason. For the right egg, pos 5 becomes index 4, past a row of three; untouch 5 is logged as
// written, past a row of four. The cases about answers run in play type 2, where boards show them.
TEST_F(MakeEggsTest, ContentFaultsEndTheGameWithTheScoreSoFar) {
    struct Case {
        const char* name;
        std::string round;  // the body of every round 1 file ("" leaves the files alone)
        std::map<std::string, std::string> stage;
        const char* logged;
    } cases[] = {
        {"stage without RId", "", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"Teach", "0"}}, "\"RId\""},
        {"short pos", list("animal", {6}) + list("pos", {1}) + list("answer", {1, 2, 3}) + list("untouch", {}),
         stageData(1, false), "\"pos\""},
        {"no untouch", list("animal", {6}) + list("pos", {0, 2}) + list("answer", {1, 2, 3}), stageData(1, false),
         "\"untouch\""},
        {"seven eggs", list("animal", {7}) + list("pos", {0, 2}) + list("answer", {1, 2, 3}) + list("untouch", {}),
         stageData(1, false), "7 eggs"},
        {"untouch past the row", list("animal", {4}) + list("pos", {0, 2}) + list("answer", {1, 2, 3}) + list("untouch", {5}),
         stageData(1, false), "untouch egg 5"},
        {"right egg past the row", list("animal", {3}) + list("pos", {0, 5}) + list("answer", {1, 2, 3}) + list("untouch", {}),
         stageData(1, false), "right egg 4"},
        {"two answers", list("animal", {6}) + list("pos", {0, 2}) + list("answer", {1, 2}) + list("untouch", {}),
         stageData(2, false), "\"answer\""},
        {"a zero on a board", list("animal", {6}) + list("pos", {0, 2}) + list("answer", {2, 10, 3}) + list("untouch", {}),
         stageData(2, false), "answer 10 holds a digit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (game) game->removeFromParent();
        // Without this, the text logged by an earlier case could satisfy the search of this one.
        clearLog();
        if (!c.round.empty()) {
            // Both play types and all six files of round 1 are overwritten, so neither the draw
            // nor files left by an earlier case can change the result.
            for (int type = 1; type <= 2; ++type)
                for (int n = 0; n < 6; ++n) writeRound(std::to_string(type) + "_1_" + std::to_string(n), c.round);
            // Drops what the engine remembers of earlier file lookups before the new files are
            // read.
            engine::FileUtils::getInstance()->purgeCachedEntries();
        }
        start(c.stage);
        // No time passes between start() and this check: the fault has to be found while the first
        // round is loaded.
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_EQ(game->getScore(), 0);
        EXPECT_TRUE(logContains("data fault")) << c.name;
        EXPECT_TRUE(logContains(c.logged)) << c.name;
        advance(1.0);  // nothing runs on after the end
    }
}

// Round 2 is read when it begins, so files damaged after the tap in round 1 still reach it. They
// hold animal alone, without pos, answer and untouch.
TEST_F(MakeEggsTest, AFaultInALaterRoundKeepsTheScoreSoFar) {
    start(1, false);
    answer(true);
    // Every round 2 file is now damaged.
    for (int n = 0; n < 6; ++n) writeRound("1_2_" + std::to_string(n), list("animal", {6}));
    engine::FileUtils::getInstance()->purgeCachedEntries();
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 10.0));
    EXPECT_EQ(game->getScore(), 60);
    // At the moment the fault is noticed the shared score is still 0, although the layer already
    // holds 60.
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
}

// A finger must reach every egg and board, and the question shows on its board: damaged, the
// play ends (a teaching round passed over meets the same pictures in its first scored round).
TEST_F(MakeEggsTest, DamagedPicturesOfTheRoundEndThePlay) {
    const std::string pictures = "September/MakeEggs/picture/";
    // An entry holds the pictures to damage together, the kind of damage, the play type and
    // whether to teach; the last two are what the closing lambda hands to start().
    expectDataFaultEnds(
        {
            {{pictures + "g24_p1_board_2.png"}, Damage::Removed, 1, false},
            {{pictures + "blank.png"}, Damage::Removed, 1, false},
            {{pictures + "blank.png"}, Damage::Shrunk, 1, false},
            {{pictures + "blank.png"}, Damage::Shrunk, 1, true},
            {{pictures + "g24_p1_egg_0.png", pictures + "g24_p1_egg_1.png"}, Damage::Removed, 1, false},
            {{pictures + "g24_p1_board_1.png"}, Damage::Shrunk, 2, false},
        },
        game, [this](const DamagedFiles& c) { start(c.playType, c.teach); });
}

}  // namespace
