/*
 * Plays the up-or-down game through touches and checks the column's places, the teaching script,
 * scores and waits, question pictures, skipping and the end on damaged content. Play type 1 is
 * answered by tapping an item of the column, play type 2 by tapping a numbered board. The
 * fixture's start() replaces the running game, and waitForTouch() has to succeed before an answer
 * can count. Tests that write round files do so before the game reaches the round that reads them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "games/choice/ChoiceFrame/ChoiceGameTest.h"
#include "games/choice/ChoiceFrame/QuestionWords.h"
#include "games/choice/UpAndDown/UpAndDownLayer.h"

namespace {

using engine::Vec2;
using testsupport::findByName;

class UpAndDownTest : public ChoiceGameTest {
protected:
    UpAndDownLayer* start(int playType, bool teach) { return start(stageData(playType, teach)); }
    UpAndDownLayer* start(std::map<std::string, std::string> data) {
        // Removes the previous game first, so tests can call start() repeatedly in a loop without
        // clearing up.
        if (game) game->removeFromParent();
        game = UpAndDownLayer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game, 10);
        game->loadInfoStartGame(data);
        return game;
    }
    // Returns the result instead of asserting, so that the ASSERT stands in the test itself and a
    // failure ends the test.
    bool waitForTouch() { return runUntil([this] { return game->isTouchEnabled(); }, 20.0); }
    // Neither waits for touch nor checks the index; the caller makes sure that touch is open and
    // the index lies in the column.
    void tapItem(int index) { tap(testsupport::worldPointOf(game->getBlankButtons()[index])); }
    // Comparing the match with right serves both searches. With 3 expected, board(true) gives the
    // board tagged kBoardTagOffset + 3 and board(false) the first one tagged otherwise; null means
    // there is none.
    engine::ui::Button* board(bool right) {
        for (engine::ui::Button* b : game->getAnswerBoards())
            if ((b->getTag() - ChoiceGameLayer::kBoardTagOffset == game->getExpectedAnswer()) == right) return b;
        return nullptr;
    }
    // The first item that is not right and may be chosen. It gives -1 when there is none, which
    // must not be passed on to tapItem().
    int wrongItem() {
        const auto& buttons = game->getBlankButtons();
        for (int i = 0; i < static_cast<int>(buttons.size()); ++i)
            if (i != game->getRightItem() && buttons[i]->getTag() < ChoiceGameLayer::kUntouchTagOffset) return i;
        return -1;
    }
    // Adds the game's folder. The inherited function of this name takes that folder as an extra
    // argument and is hidden by this one, hence the qualified call.
    void writeRoundFiles(int playType, int round, const std::string& body) {
        ChoiceGameTest::writeRoundFiles("UpAndDown/", playType, round, body);
    }

    UpAndDownLayer* game = nullptr;
};

TEST_F(UpAndDownTest, ColumnPlacesFollowThePlayTypeAndTheTeachingRound) {
    struct Case {
        int playType;
        bool teach;
        // teachingX is compared only when teach is set, so the zeros in the other cases carry no
        // meaning.
        float teachingX, scoredX;
    } cases[] = {{1, false, 0.f, 412.f}, {1, true, 512.f, 412.f}, {2, false, 0.f, 442.f}, {2, true, 442.f, 442.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.playType << " teach " << c.teach);
        start(c.playType, c.teach);
        EXPECT_EQ(game->getItemCount(), 6);
        EXPECT_EQ(findByName(scene, "skipButton") != nullptr, c.teach);
        if (c.teach) {
            EXPECT_FLOAT_EQ(game->getItems()[0]->getPositionX(), c.teachingX);
            // Lets the script run out by itself. Afterwards the column must stand at its scored
            // place, which in play type 1 means a move from 512 to 412.
            ASSERT_TRUE(runUntil([this] { return !game->isTeaching(); }, 20.0)) << "the script ends at 18 s";
            EXPECT_EQ(game->getScore(), 0);
        }
        EXPECT_EQ(game->getRoundNumber(), 1);
        EXPECT_FLOAT_EQ(game->getItems()[0]->getPositionX(), c.scoredX);
        // Item 0 is the top one at 520 and each next one stands 82 lower, which puts item 5 at 520
        // - 410 = 110.
        for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(game->getItems()[i]->getPositionY(), 520.f - 82.f * i);
    }
}

TEST_F(UpAndDownTest, TheTeachingRoundNeverOpensTouch) {
    start(1, true);
    // Here the wait is meant to run out: touch must stay closed for the full 17.5 s, just short of
    // the script's end at 18 s, so the teaching is still on in the checks below.
    ASSERT_FALSE(runUntil([this] { return game->isTouchEnabled(); }, 17.5));
    EXPECT_NE(findByName(scene, "teachingPointer"), nullptr);
    EXPECT_TRUE(game->isTeaching());
}

// The teaching pointer stands beside the item its step names and points at it: it lies left of
// the item, level with it, and its picture leans towards it (more of it drawn on the item's side).
TEST_F(UpAndDownTest, TheTeachingPointerPointsAtTheItemOfItsStep) {
    struct Case {
        int playType;
        double at;
        int item;
    } cases[] = {{1, 6.0, 0}, {1, 12.0, 5}, {2, 6.0, 0}, {2, 12.0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.playType << " at " << c.at);
        start(c.playType, true);
        advance(c.at);
        auto* pointer = dynamic_cast<engine::Sprite*>(findByName(scene, "teachingPointer"));
        ASSERT_NE(pointer, nullptr);
        const engine::Rect at = testsupport::drawnBox(pointer);
        const engine::Rect item = testsupport::drawnBox(game->getItems()[c.item]);
        // The pointer's right edge must end before the item begins, and its middle height must
        // fall between the item's lower and upper edges.
        EXPECT_LT(at.getMaxX(), item.getMinX());
        EXPECT_GT(at.getMidY(), item.getMinY());
        EXPECT_LT(at.getMidY(), item.getMaxY());
        const engine::Texture2D* texture = pointer->getTexture();
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        int near = 0, far = 0;
        // Counts the clearly visible pixels, alpha above 128, in the two halves of the picture.
        // The item is on the right, so the right half counts as near; in a picture of odd width
        // the middle column goes to far.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (texture->getPixel(x, y).a > 128) ++(2 * x >= w ? near : far);
        // Demands a clear lean and not a chance surplus: with 100 pixels in the far half, the near
        // half needs more than 125.
        EXPECT_GT(near, far + far / 4) << "drawn on the item's side " << near << ", on the other " << far;
    }
}

TEST_F(UpAndDownTest, PlayTypeOneScoresAndTimesItsRounds) {
    start(1, false);
    ASSERT_TRUE(waitForTouch());
    tapItem(wrongItem());  // wrong: screenshot 0.3 s later, next round 4 s after the tap
    EXPECT_FALSE(game->isTouchEnabled());
    // The checks add up from the tap: 0.25 and 0.35 s enclose the screenshot at 0.3 s, then 3.95
    // and 4.05 s enclose the next round at 4 s.
    advance(0.25);
    EXPECT_FALSE(screenshotSaved(1));
    advance(0.1);
    EXPECT_TRUE(screenshotSaved(1));
    advance(3.6);
    EXPECT_EQ(game->getRoundNumber(), 1);
    advance(0.1);
    EXPECT_EQ(game->getRoundNumber(), 2);

    ASSERT_TRUE(waitForTouch());
    tapItem(game->getRightItem());
    EXPECT_EQ(game->getScore(), 60);
    // A right answer takes 5 s to the next round, one more than a wrong one; 4.9 and 5.1 s enclose
    // it.
    advance(4.9);
    EXPECT_EQ(game->getRoundNumber(), 2);
    advance(0.2);
    EXPECT_EQ(game->getRoundNumber(), 3);

    ASSERT_TRUE(waitForTouch());
    tapItem(game->getRightItem());
    advance(5.9);
    EXPECT_FALSE(game->isFinished());
    advance(0.2);
    ASSERT_TRUE(game->isFinished()) << "the results come 6 s after the last tap";
    // Rounds 2 and 3 were right: 60 for the first right answer and 20 for the second.
    EXPECT_EQ(game->getScore(), 80);
    EXPECT_TRUE(played("UtilitiesMusic/sound_win.mp3"));
}

TEST_F(UpAndDownTest, AnItemThatMayNotBeChosenOnlyShakes) {
    // Places in the file count from 1: pos 2 makes index 1 the right item, and untouch 3 bars
    // index 2.
    writeRoundFiles(1, 1, roundBody(6, 2, {1, 2, 3}, {3}));
    start(1, false);
    ASSERT_TRUE(waitForTouch());
    tapItem(2);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(game->getRoundNumber(), 1);
    // The round is still open after the shake, and its first answer still earns the full 60.
    tapItem(1);
    EXPECT_EQ(game->getScore(), 60);
}

TEST_F(UpAndDownTest, QuestionPicturesMatchTheColumn) {
    // Play type 1, round 1, a variant above 0 shows the item just below the right one.
    writeRoundFiles(1, 1, roundBody(6, 3, {1, 2, 3}, {}));
    start(1, false);
    while (game->getDataVariant() == 0) start(1, false);
    ASSERT_TRUE(runUntil([this] { return !game->getQuestionPictures().empty(); }, 1.0));
    // With pos 3 the right item is at index 2 and the one below it at index 3, so the picture
    // number is taken from place 3.
    std::string expected = "item_" + std::to_string(game->getPictureOrder()[3]) + ".png";
    EXPECT_NE(game->getQuestionPictures()[0]->getPicturePath().find(expected), std::string::npos);

    // Play type 2, round 2 shows the item with k items below it.
    writeRoundFiles(2, 1, roundBody(6, 2, {1, 2, 3}, {}));
    writeRoundFiles(2, 2, roundBody(6, 2, {1, 2, 3}, {}));
    start(2, false);
    ASSERT_TRUE(waitForTouch());
    advance(0.1);
    tap(testsupport::worldPointOf(board(true)));
    ASSERT_TRUE(runUntil([this] { return game->getRoundNumber() == 2; }, 6.0));
    // The answer is 2, and in a column of six the item with two below it is at index 5 - 2 = 3.
    // The order is read again because this is another game than the one above.
    expected = "item_" + std::to_string(game->getPictureOrder()[3]) + ".png";
    EXPECT_NE(game->getQuestionPictures()[0]->getPicturePath().find(expected), std::string::npos);
}

// Every question of the demo content reads: each text picture carries words, the items or the word
// set on it leave them clear and all of it stands on the board, in every round and layout of both
// play types.
TEST_F(UpAndDownTest, EveryQuestionReadsClearOfTheItemsSetOnIt) {
    for (int playType : {1, 2}) {
        SCOPED_TRACE("play type " + std::to_string(playType));
        // The set reaches six when three rounds have been met both with variant 0 and with
        // another. Variants are drawn, so up to 60 games are played to meet them all.
        std::set<std::pair<int, bool>> asked;  // round, variant 0
        for (int played = 0; played < 60 && asked.size() < 6; ++played) {
            start(playType, false);
            for (int round = 1; round <= 3; ++round) {
                ASSERT_TRUE(waitForTouch()) << round;
                EXPECT_EQ(questionwords::unreadable(game, "g25_p1_text_"), std::vector<std::string>{})
                    << "round " << round << ", variant " << game->getDataVariant();
                EXPECT_EQ(questionwords::offTheBoard(game, "g25_p1_text_"), std::vector<std::string>{})
                    << "round " << round << ", variant " << game->getDataVariant();
                asked.insert({round, game->getDataVariant() == 0});
                if (playType == 1)
                    tapItem(game->getRightItem());
                else
                    tap(testsupport::worldPointOf(board(true)));
                ASSERT_TRUE(runUntil(
                    [this, round] { return game->getRoundNumber() > round || game->isFinished(); }, 10.0));
            }
        }
        // Fails if the games ran out before some pair was met, as its question would then have
        // gone unread.
        for (int round : {1, 2, 3})
            for (bool first : {true, false})
                EXPECT_TRUE(asked.count({round, first}))
                    << "round " << round << (first ? ", variant 0" : ", others");
    }
}

TEST_F(UpAndDownTest, PlayTypeTwoJudgesBoardsAndSwaysTheColumnOnAWrongOne) {
    start(2, false);
    ASSERT_TRUE(waitForTouch());
    expectBoardGlyphs(game->getAnswerBoards());
    // Item taps bounce one at a time and never answer.
    tapItem(0);
    tapItem(1);
    EXPECT_TRUE(game->isTouchEnabled());
    advance(0.5);
    // At rest an item has scale 0.5. Half a second after the two taps item 0 is still bouncing,
    // and item 1 has not moved.
    EXPECT_NE(game->getItems()[0]->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(game->getItems()[1]->getScaleX(), 0.5f) << "a second item waits for the first bounce";

    engine::ui::Button* wrong = board(false);
    ASSERT_NE(wrong, nullptr);
    // The resting place is stored before the wrong tap, since the sway shifts the column: 0.8 s
    // later it must be about 20 to the left.
    const float x0 = game->getItems()[0]->getPositionX();
    tap(testsupport::worldPointOf(wrong));
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_EQ(game->getScore(), 0);
    advance(0.8);
    EXPECT_NEAR(game->getItems()[0]->getPositionX(), x0 - 20.f, 0.5f);
    advance(1.0);
    EXPECT_FALSE(screenshotSaved(1)) << "play type 2 takes no screenshot";
}

TEST_F(UpAndDownTest, SkipStartsRoundOneAtOnceWithTheArrowsShown) {
    // The four moments all lie before the script's end at 18 s, so the round starts because of the
    // skip and not because the teaching is over.
    for (double at : {0.2, 6.0, 12.5, 16.0}) {
        SCOPED_TRACE(at);
        start(1, true);
        advance(at);
        ASSERT_TRUE(tapWidget("skipButton"));
        // A single step of a thirtieth of a second is all the game gets to leave the teaching and
        // remove button and pointer.
        advance(1.0 / 30);
        EXPECT_FALSE(game->isTeaching());
        EXPECT_EQ(game->getRoundNumber(), 1);
        EXPECT_EQ(findByName(scene, "skipButton"), nullptr);
        EXPECT_EQ(findByName(scene, "teachingPointer"), nullptr);
        ASSERT_TRUE(waitForTouch());
        tapItem(game->getRightItem());
        EXPECT_EQ(game->getScore(), 60);
    }
}

// In the count case the answers include 6, so the expected number is on a board and pos 6 itself
// is what gets refused.
TEST_F(UpAndDownTest, DataOutsideTheLayoutEndsTheGame) {
    struct Case {
        const char* name;
        int playType, round;
        std::string body;
        const char* logged;
    } cases[] = {
        {"five items", 1, 1, roundBody(5, 2, {1, 2, 3}, {}), "5 items"},
        {"untouch seven", 1, 1, roundBody(6, 2, {1, 2, 3}, {7}), "untouch item 7"},
        {"two boards", 2, 1, roundBody(6, 2, {1, 2}, {}), "\"answer\""},
        {"count past the column", 2, 1, roundBody(6, 6, {1, 2, 6}, {}), "pos 6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        writeRoundFiles(c.playType, c.round, c.body);
        start(c.playType, false);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged)) << c.name;
        // Puts a playable body back, so the next case and the round 3 check below meet just their
        // own damage.
        writeRoundFiles(c.playType, c.round, roundBody(6, 2, {1, 2, 3}, {}));
    }
    // Round 3 of play type 1 needs a place between two items.
    clearLog();
    // Pos 1 is the top item, which has no item above it, so it cannot lie between two; round 3
    // accepts 2 to 5.
    writeRoundFiles(1, 3, roundBody(6, 1, {1, 2, 3}, {}));
    start(1, false);
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(waitForTouch());
        tapItem(game->getRightItem());
        ASSERT_TRUE(runUntil([this] { return game->isFinished() || !game->isTouchEnabled(); }, 1.0));
        // A right answer leads on after 5 s, so 5.1 s reach the next round. The second pass
        // thereby brings the game into round 3, where the file is read and refused.
        advance(5.1);
    }
    EXPECT_TRUE(game->isEndingForDataFault());
    // The two right answers, 60 + 20, survive the fault.
    EXPECT_EQ(game->getScore(), 80);
    EXPECT_TRUE(logContains("pos 1 is outside 2..5"));
}

// A finger must reach every item and board, and the question shows on its board: damaged, the
// play ends.
TEST_F(UpAndDownTest, DamagedPicturesOfTheRoundEndThePlay) {
    // Play type 1 is tested with g25_p1_board_2.png and play type 2 with g25_p1_board_1.png; the
    // last two values of an entry are the play type and the teaching flag given to start().
    const std::string pictures = "September/UpAndDown/picture/";
    expectDataFaultEnds(
        {
            {{pictures + "g25_p1_board_2.png"}, Damage::Removed, 1, false},
            {{pictures + "g25_p1_board_2.png"}, Damage::Removed, 1, true},
            {{pictures + "g25_p1_board_1.png"}, Damage::Removed, 2, false},
            {{pictures + "g25_p1_board_1.png"}, Damage::Shrunk, 2, false},
            {{pictures + "blank.png"}, Damage::Shrunk, 1, false},
        },
        game, [this](const DamagedFiles& c) { start(c.playType, c.teach); });
}

}  // namespace
