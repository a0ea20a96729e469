/*
 * Drives the inside-or-outside game through its scene, by taps and simulated time, and checks its
 * rounds, timing, score, teaching and handling of bad content. A test calls start, waits for touch
 * to open, taps an item or an answer board, then advances the clock to just before and just after
 * an expected event. Some tests play the demo content as it is; others first overwrite the round
 * files with writeAll, which must happen before start because the game reads them as it loads.
 * Play type 1 is answered by tapping a copy of the asked item, play type 2 by tapping a number
 * board.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/choice/ChoiceFrame/ChoiceGameTest.h"
#include "games/choice/ChoiceFrame/QuestionWords.h"
#include "games/choice/InsideAndOutside/InsideAndOutsideData.h"
#include "games/choice/InsideAndOutside/InsideAndOutsideLayer.h"

namespace {

using engine::Vec2;
using testsupport::findByName;

// In play type 1 a button's tag tells the two copies of a thing apart: the inside copy has the
// thing's number and the outside copy that number plus 100, so thing 3 gives tags 3 and 103. The
// helpers below rely on this rule.
class InsideAndOutsideTest : public ChoiceGameTest {
protected:
    // Can be called several times in one test. The previous game leaves the scene first, so that
    // searches by name from the scene, such as the one for the skip button, cannot find its nodes.
    InsideAndOutsideLayer* start(int playType, bool teach) {
        if (game) game->removeFromParent();
        game = InsideAndOutsideLayer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game, 10);
        auto data = stageData(playType, teach);
        game->loadInfoStartGame(data);
        return game;
    }
    // Returns false after 20 s of game time instead of waiting for ever, so callers must check the
    // result. A scored round opens touch at 6 s, well inside the limit.
    bool waitForTouch() { return runUntil([this] { return game->isTouchEnabled(); }, 20.0); }
    /// The blank button of the item with the tag (play type 1), or of item index `tag` (2).
    engine::ui::Button* buttonTagged(int tag) {
        // The first match wins, so the result is clear only while no two items of the round share
        // a tag.
        for (engine::ui::Button* b : game->getBlankButtons())
            if (b->getTag() == tag) return b;
        // A null result means the round has no such copy; callers check for it before they tap.
        return nullptr;
    }
    // Taps the right or the wrong copy for the current round. It returns void because gtest's
    // ASSERT macros leave the function without a value when they fail.
    void answerTypeOne(bool right) {
        ASSERT_TRUE(waitForTouch());
        // Read after touch has opened, so that it describes the round now being played and not the
        // one before.
        const InsideOutsideRound& round = game->getRound();
        const int asked = round.pos[0];
        const bool inside = round.answer[0] == 1;
        // The inside copy is tapped when "right" and "inside" agree. With thing 3 asked for
        // inside, a right answer taps 3 and a wrong one 103; asked for outside, a right answer
        // taps 103 and a wrong one 3.
        engine::ui::Button* b = buttonTagged(right == inside ? asked : asked + 100);
        ASSERT_NE(b, nullptr);
        tap(testsupport::worldPointOf(b));
    }
    /// Writes every round file of a play type (the teaching file too) with one body.
    void writeAll(int playType, const std::string& body) {
        // The game draws its files from numbers 1 to 20, so all of them get the same body and the
        // test does not depend on the draw. File 0 of the play type is the teaching round: play
        // type 2 writes 0_2 and 2_1 to 2_20.
        writeRound("InsideAndOutSide/", "0_" + std::to_string(playType), body);
        for (int n = 1; n <= 20; ++n)
            writeRound("InsideAndOutSide/", std::to_string(playType) + "_" + std::to_string(n), body);
    }
    static std::string ints(const char* key, std::initializer_list<int> values) { return list(key, values); }

    // Null until the first start, which is why start checks it before removing the old game.
    InsideAndOutsideLayer* game = nullptr;
};

TEST_F(InsideAndOutsideTest, ThreeDistinctFilesAndAFreshInsideOrderEachRound) {
    start(1, false);
    std::vector<int> bank = game->getQuestionBank();
    ASSERT_EQ(bank.size(), 3u);
    for (int n : bank) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 20);
    }
    // Sorting comes first because std::unique only finds equal neighbours; it returns the end when
    // the three numbers differ.
    std::sort(bank.begin(), bank.end());
    EXPECT_EQ(std::unique(bank.begin(), bank.end()), bank.end());
    // The order is shuffled, so the check is that the sorted slots are 0, 1, 2 and so on: no slot
    // is missing or used twice.
    std::vector<int> slots = game->getInsideSlots();
    std::sort(slots.begin(), slots.end());
    for (int i = 0; i < static_cast<int>(slots.size()); ++i) EXPECT_EQ(slots[i], i);
    // Outside items take the fixed places in data order.
    const InsideOutsideRound& round = game->getRound();
    // The items list holds the inside items first, so the count of inside items is the index of
    // the first outside one.
    const engine::Sprite* firstOutside = game->getItems()[round.inside.size()];
    EXPECT_EQ(firstOutside->getPosition(), Vec2(75.f, 240.f));
}

// Each pair of advances brackets one event. After a right tap at T, 3.9 s is too early for the
// star, 4.1 s has it, and 8.0 s is in the next round. One right answer scores 60, and two right
// with one wrong end at 80.
TEST_F(InsideAndOutsideTest, PlayTypeOneFollowsTheTimelineAndTheInsideOrOutsideRule) {
    start(1, false);
    EXPECT_EQ(findByName(scene, "skipButton"), nullptr);
    advance(5.9);
    EXPECT_FALSE(game->isTouchEnabled()) << "touch opens 6 s into a scored round";
    answerTypeOne(true);
    EXPECT_FALSE(game->isTouchEnabled());
    advance(3.9);
    EXPECT_EQ(game->getScore(), 0) << "the star comes 4 s after the tap";
    advance(0.2);
    EXPECT_EQ(game->getScore(), 60);
    advance(3.9);  // the next round at T + 8 s
    EXPECT_EQ(game->getRoundNumber(), 2);

    // A wrong answer moves on sooner than a right one: 1.05 s after the tap the screenshot for
    // round 2 is saved, and by 5.05 s round 3 has begun.
    answerTypeOne(false);  // the other copy
    advance(1.05);
    EXPECT_TRUE(screenshotSaved(2));
    advance(4.0);  // next round at T + 5 s
    EXPECT_EQ(game->getRoundNumber(), 3);

    answerTypeOne(true);
    advance(8.9);
    EXPECT_FALSE(game->isFinished());
    advance(0.2);
    EXPECT_TRUE(game->isFinished()) << "results at T + 9 s";
    EXPECT_EQ(game->getScore(), 80);
}

// Every question of the demo content reads: each text picture carries words and the thing or
// the counter set on it leaves them clear, in every round of both play types.
TEST_F(InsideAndOutsideTest, EveryQuestionReadsClearOfThePictureSetOnIt) {
    for (int playType : {1, 2}) {
        SCOPED_TRACE("play type " + std::to_string(playType));
        start(playType, false);
        for (int round = 1; round <= 3; ++round) {
            ASSERT_TRUE(waitForTouch()) << round;
            EXPECT_EQ(questionwords::unreadable(game, "g26_p1_text_"), std::vector<std::string>{})
                << "round " << round;
            if (playType == 1) {
                answerTypeOne(true);
            } else {
                // Play type 2 has no copies to choose between, so the board is found by the answer
                // the game expects.
                engine::ui::Button* right = boardShowing(game->getAnswerBoards(), game->getExpectedAnswer());
                ASSERT_NE(right, nullptr);
                tap(testsupport::worldPointOf(right));
            }
            // The round number does not rise after the third round, so the end of the game also
            // ends the wait. The 12 s limit leaves room for the 8 s to a next round and the 9 s to
            // the results in play type 1.
            ASSERT_TRUE(runUntil(
                [this, round] { return game->getRoundNumber() > round || game->isFinished(); }, 12.0));
        }
    }
}

// In every demo round that asks for a thing inside or outside, the thing has one copy inside and
// one outside, and no other item outside carries the inside copy's number (its tap would count as
// the inside one).
TEST_F(InsideAndOutsideTest, TheAskedThingHasOneCopyInsideAndOneOutside) {
    // Reads all twenty scored files directly, since a played game would draw only three of them.
    for (int n = 1; n <= 20; ++n) {
        const std::string file = "September/InsideAndOutSide/list/1_" + std::to_string(n) + ".plist";
        const engine::ValueMap round = engine::FileUtils::getInstance()->getValueMapFromFile(file);
        ASSERT_TRUE(round.count("pos") && round.count("animalInside") && round.count("animalOutside"))
            << file;
        const int asked = round.at("pos").asValueVector().at(0).asInt();
        auto copies = [&round](const char* key, int number) {
            int count = 0;
            for (const engine::Value& v : round.at(key).asValueVector()) count += v.asInt() == number ? 1 : 0;
            return count;
        };
        // For thing 3 the file must list 3 once inside, 103 once outside, and 3 nowhere outside.
        EXPECT_EQ(copies("animalInside", asked), 1) << file;
        EXPECT_EQ(copies("animalOutside", asked + 100), 1) << file;
        EXPECT_EQ(copies("animalOutside", asked), 0) << file;
    }
}

TEST_F(InsideAndOutsideTest, PlayTypeTwoCountersBounceAndTheRightCountersJump) {
    // Of the four groups, only the yellow counters inside number three: there are 2 green inside,
    // and 1 green and 1 yellow outside. The expected answer 3 can therefore be tied to the
    // counters that jump.
    writeAll(2, "<key>animalInside</key><array><dict><key>green</key><integer>2</integer><key>yellow</key>"
                "<integer>3</integer></dict></array><key>animalOutside</key><array><dict><key>green</key>"
                "<integer>1</integer><key>yellow</key><integer>1</integer></dict></array>" +
                    ints("pos", {3}) + ints("answer", {2, 3, 4}) + ints("word", {5}));
    start(2, false);
    ASSERT_TRUE(waitForTouch());
    expectBoardGlyphs(game->getAnswerBoards());
    EXPECT_EQ(game->getExpectedAnswer(), 3);
    // The second tap comes while the first counter still bounces and is ignored, so just one click
    // sound is recorded below.
    tap(testsupport::worldPointOf(game->getBlankButtons()[0]));
    tap(testsupport::worldPointOf(game->getBlankButtons()[1]));
    EXPECT_TRUE(game->isTouchEnabled()) << "counters never answer";
    EXPECT_TRUE(played("g26_sound_click.mp3"));
    const std::vector<std::string> effects = testsupport::soundsPlayed(*recorder);
    EXPECT_EQ(std::count_if(effects.begin(), effects.end(),
                            [](const std::string& e) { return e.find("g26_sound_click") != std::string::npos; }),
              1)
        << "a counter waits for the one that bounces";
    engine::ui::Button* right = nullptr;
    for (engine::ui::Button* b : game->getAnswerBoards())
        if (b->getTag() == 43) right = b;
    ASSERT_NE(right, nullptr);
    // Heights are noted before the answer, so that a counter in mid-jump shows up as a changed
    // height.
    std::vector<float> before;
    for (engine::Sprite* item : game->getItems()) before.push_back(item->getPositionY());
    tap(testsupport::worldPointOf(right));
    advance(0.2);  // mid-jump
    for (std::size_t i = 0; i < game->getItems().size(); ++i) {
        const bool yellowInside = game->getItems()[i]->getName() == "inYellow";
        // Tests both directions: yellow counters inside must have moved and all the others must
        // not.
        EXPECT_EQ(game->getItems()[i]->getPositionY() != before[i], yellowInside) << i;
    }
    // With the 0.2 s above this makes 4.1 s after the tap, just past the star.
    advance(3.9);
    EXPECT_EQ(game->getScore(), 60);
}

TEST_F(InsideAndOutsideTest, TeachingRunsFifteenSecondsWithTheHandAndNoTouch) {
    start(2, true);
    ASSERT_NE(findByName(scene, "skipButton"), nullptr);
    advance(4.1);
    EXPECT_NE(findByName(scene, "teachingHand"), nullptr);
    EXPECT_FALSE(game->isTouchEnabled());
    // Brings the clock to 14.9 s, still teaching; the next 0.2 s passes the 15 s mark and opens
    // scored round 1.
    advance(10.8);
    EXPECT_TRUE(game->isTeaching());
    advance(0.2);
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getRoundNumber(), 1);
    EXPECT_EQ(findByName(scene, "skipButton"), nullptr);
}

TEST_F(InsideAndOutsideTest, SkipBeforeTheHandExistsStillStartsRoundOne) {
    // One skip comes early, before the hand is there, and one in the middle of the teaching round.
    // Answering round one afterwards shows that the skip left a game that can be played.
    for (double at : {0.5, 9.0}) {
        start(1, true);
        advance(at);
        ASSERT_TRUE(tapWidget("skipButton"));
        advance(1.0 / 30);
        EXPECT_FALSE(game->isTeaching());
        EXPECT_EQ(game->getRoundNumber(), 1);
        answerTypeOne(true);
        EXPECT_FALSE(game->isTouchEnabled());
    }
}

TEST_F(InsideAndOutsideTest, RoundFileFaults) {
    // Valid counter data for the case with two answers, so that the number of answers is the only
    // reason to refuse it.
    const std::string counters =
        "<key>animalInside</key><array><dict><key>green</key><integer>1</integer><key>yellow</key><integer>1</integer>"
        "</dict></array><key>animalOutside</key><array><dict><key>green</key><integer>1</integer><key>yellow</key>"
        "<integer>1</integer></dict></array>";
    struct Case {
        const char* name;
        int playType;
        std::string body;
        const char* logged;
    } cases[] = {
        {"no item", 1, ints("animalInside", {}) + ints("animalOutside", {}) + ints("pos", {3}) + ints("answer", {1}),
         "no item"},
        {"seven outside", 1,
         ints("animalInside", {3}) + ints("animalOutside", {103, 4, 5, 6, 7, 8, 9}) + ints("pos", {3}) +
             ints("answer", {1}),
         "7 outside"},
        {"counters without a map", 2,
         ints("animalInside", {3}) + ints("animalOutside", {1}) + ints("pos", {1}) + ints("answer", {1, 2, 3}) +
             ints("word", {5}),
         "counter map"},
        {"two answers", 2, counters + ints("pos", {1}) + ints("answer", {1, 2}) + ints("word", {5}), "three answers"},
        {"no pos", 1, ints("animalInside", {3}) + ints("animalOutside", {103}) + ints("answer", {1}), "\"pos\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a message from an earlier case could satisfy the log check of a later one.
        clearLog();
        writeAll(c.playType, c.body);
        start(c.playType, false);
        // Checked with no time advanced: the fault is found while the game starts.
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged)) << c.name;
    }
    // A teaching file of one item cannot show the hand's two: the teaching round is passed over
    // to the first scored round, which plays.
    clearLog();
    // The same one-item body goes into the teaching file and the scored files, which shows that
    // one item is too few for the hand but enough for a scored round.
    writeAll(1, ints("animalInside", {3}) + ints("animalOutside", {}) + ints("pos", {3}) + ints("answer", {1}));
    start(1, true);
    EXPECT_TRUE(logContains("two items; the file holds one; the teaching round is passed over"));
    step(2);
    EXPECT_FALSE(game->isEndingForDataFault());
    EXPECT_FALSE(game->isTeaching());
}

// The machine's front holds the question board and the number boards, and a finger must reach
// every item: damaged, the play ends.
TEST_F(InsideAndOutsideTest, DamagedPicturesOfTheRoundEndThePlay) {
    const std::string pictures = "September/InsideAndOutSide/picture/";
    // The last two values of a row are the play type and whether to start with teaching, handed to
    // start by the lambda. The missing question board is tried in both a scored and a teaching
    // start.
    expectDataFaultEnds(
        {
            {{pictures + "g26_p1_machine_2.png"}, Damage::Removed, 1, false},
            {{pictures + "g26_p1_board_2.png"}, Damage::Removed, 1, false},
            {{pictures + "g26_p1_board_2.png"}, Damage::Removed, 1, true},
            {{pictures + "blank.png"}, Damage::Removed, 1, false},
            {{pictures + "blank.png"}, Damage::Shrunk, 2, false},
            {{pictures + "g26_p1_board_1.png"}, Damage::Shrunk, 2, false},
        },
        game, [this](const DamagedFiles& c) { start(c.playType, c.teach); });
}

}  // namespace
