/*
 * Plays the magic box layer on a simulated clock and checks its scoring, pictures, timing, belt
 * and layout. A test starts the game from stage data, waits until the answers are out, taps a
 * board and advances the clock past the moment it wants to check. The boards' names carry the
 * state: they are "right" or "wrong" while answers are shown and "board" after these are cleared.
 * A tap makes the game busy until the next answers, so waiting for answers after a scored tap
 * leads into the next round.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../PickingFrame/PickingGameTest.h"
#include "engine/Director.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/picking/G22Magic/G22Layer2.h"

namespace {

using engine::Vec2;

class G22LayerTest : public PickingGameTest {
protected:
    // Sets the game member that the other helpers read, so it has to run before them.
    G22Layer2* start(std::map<std::string, std::string> data) { return startGame(game, data); }
    G22Layer2* start(int group, int rounds, bool teach) { return start(stageData(1, group, rounds, teach)); }
    // The counter is 0 until the first round begins, and a game that is not busy then must not be
    // taken for one that shows its answers.
    bool waitForAnswers() { return runUntil([this] { return game->getRoundCounter() > 0 && !game->isBusy(); }, 20.0); }
    // Asked for a wrong board, it returns the first one not named "right", which before the
    // answers is simply the first board. Asked for the right one at that time, it finds none and
    // returns null, so wait for the answers before tapping.
    engine::ui::Button* board(bool right) {
        for (engine::ui::Button* b : game->getAnswerBoards())
            if ((b->getName() == "right") == right) return b;
        return nullptr;
    }
    void tapBoard(bool right) { tap(testsupport::worldPointOf(board(right))); }
    // Null when no item is on the play area, which the tests use to see that it has ridden off.
    engine::Sprite* roundItem() {
        return dynamic_cast<engine::Sprite*>(game->getPlayArea()->getChildByTag(G22Layer2::kItemTag));
    }
    // Kind 0 is the item before the rule: item 3 enters as item_3_0.png and, under rule 2, leaves
    // the box as item_3_2.png.
    std::string item(int n, int kind) {
        return "January/G22Magic2/item_" + std::to_string(n) + "_" + std::to_string(kind) + ".png";
    }

    G22Layer2* game = nullptr;
};

// A play starts at 40 points and a right answer adds 20, so two right answers give 40 + 2 * 20 =
// 80. The fail sound belongs to 40, the win sound to 60 and above.
TEST_F(G22LayerTest, ScoredRoundsAddTwentyForEachRightBoard) {
    struct Case {
        const char* name;
        bool answers[3];
        int score;
        const char* sound;
    } cases[] = {
        {"none right", {false, false, false}, 40, "UtilitiesMusic/sound_fail.mp3"},
        {"one right", {true, false, false}, 60, "UtilitiesMusic/sound_win.mp3"},
        {"two right", {false, true, true}, 80, "UtilitiesMusic/sound_win.mp3"},
        {"all right", {true, true, true}, 100, "UtilitiesMusic/sound_win.mp3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sounds recorded in the case before would otherwise satisfy the check on the closing
        // sound.
        recorder->clear();
        start(3, 3, false);
        for (int round = 1; round <= 3; ++round) {
            ASSERT_TRUE(waitForAnswers());
            EXPECT_EQ(game->getRoundCounter(), round);
            tapBoard(c.answers[round - 1]);
            EXPECT_TRUE(game->isBusy()) << "one tap a round";
            // One frame must be enough for the screenshot of a wrong answer to be saved.
            step();
            EXPECT_EQ(screenshotSaved(round), !c.answers[round - 1]) << "a wrong answer's screenshot at once";
        }
        // The two advances enclose the 6.0 s limit: the play must still run shortly before it and
        // be over shortly after it.
        advance(5.9);
        EXPECT_FALSE(game->isFinished());
        advance(0.2);
        ASSERT_TRUE(game->isFinished()) << "the end comes 6.0 s after the last tap";
        EXPECT_EQ(Global::getInstance()->gameScore, c.score);
        EXPECT_TRUE(played(c.sound));
        // Screenshots left here would make the next case see a wrong answer in rounds it answered
        // right.
        removeScreenshots();
    }
}

TEST_F(G22LayerTest, TheBoardsShowTheRoundsFamilyAndTheRightKindOnTheRightBoard) {
    start(3, 3, false);
    for (int round = 1; round <= 3; ++round) {
        ASSERT_TRUE(waitForAnswers());
        // Rounds count from 1 and the lists from 0.
        const int kind = game->getRuleList()[static_cast<std::size_t>(round - 1)];
        const int current = game->getItemList()[static_cast<std::size_t>(round - 1)];
        ASSERT_EQ(game->getOptionList().size(), 3u);
        for (int i = 0; i < 3; ++i) {
            engine::ui::Button* b = game->getAnswerBoards()[static_cast<std::size_t>(i)];
            const int shown = game->getOptionList()[static_cast<std::size_t>(i)];
            EXPECT_EQ(shown < 4, kind < 4) << "kind " << shown << " is of the family of " << kind;
            EXPECT_EQ(b->getName() == "right", shown == kind);
            auto* answer = dynamic_cast<engine::Sprite*>(b->getChildByName("answerSprite"));
            ASSERT_NE(answer, nullptr);
            EXPECT_NE(answer->getPicturePath().find(item(current, shown)), std::string::npos);
        }
        auto* a = dynamic_cast<engine::Sprite*>(game->getMagicBox()->getChildByName("A"));
        // The sample in the box is item 0 in its plain form, but for kind 6 it starts from picture
        // 7.
        EXPECT_NE(a->getPicturePath().find(item(0, kind == 6 ? 7 : 0)), std::string::npos);
        EXPECT_TRUE(a->isVisible());
        // Round 2 is answered wrong, so the pictures are checked after a right answer and after a
        // wrong one.
        tapBoard(round != 2);
    }
}

TEST_F(G22LayerTest, AfterAWrongTapTheRightAnswerComesOutOfTheBox) {
    start(1, 3, false);
    ASSERT_TRUE(waitForAnswers());
    const int kind = game->getRuleList()[0];
    const int current = game->getItemList()[0];
    // The board is kept from before the tap because it loses the name "right" when the answers are
    // cleared, and a later lookup by name would find nothing.
    engine::ui::Button* rightBoard = board(true);
    engine::Node* rightAnswer = rightBoard->getChildByName("answerSprite");
    tapBoard(false);
    advance(0.15);
    EXPECT_GT(rightAnswer->getScale(), 1.0f) << "the right board's picture pulses";
    EXPECT_NE(roundItem()->getPicturePath().find(item(current, 0)), std::string::npos);
    advance(1.0);
    EXPECT_NE(roundItem()->getPicturePath().find(item(current, kind)), std::string::npos);
    // The advances add up from the tap: 0.15, 1.15, 4.55, 6.15 and 6.65 s. Each lands just after
    // the event it checks, so a changed delay in the layer shows up here.
    advance(3.4);
    EXPECT_EQ(rightBoard->getChildByName("answerSprite"), nullptr) << "answers cleared 4.5 s after the tap";
    EXPECT_EQ(rightBoard->getName(), "board") << "no role until the next answers";
    advance(1.6);
    EXPECT_EQ(roundItem(), nullptr) << "the item rode off";
    advance(0.5);
    EXPECT_EQ(game->getRoundCounter(), 2) << "the next round 6.6 s after the tap";
}

TEST_F(G22LayerTest, BoardsTakeNoTapBeforeTheAnswersButAlwaysSound) {
    start(2, 3, false);
    advance(1.0);
    tap(testsupport::worldPointOf(game->getAnswerBoards()[0]));
    EXPECT_FALSE(played("audio/button1.mp3")) << "the intro frame covers the boards";
    ASSERT_TRUE(runUntil([this] { return game->getRoundCounter() == 1; }, 4.0));
    // The round has begun and the intro frame is gone, but the answers are not out yet. The board
    // clicks, while neither the sounds of judging nor the score of 40 may react.
    advance(1.0);
    tap(testsupport::worldPointOf(game->getAnswerBoards()[1]));
    EXPECT_TRUE(played("audio/button1.mp3"));
    EXPECT_FALSE(played("audio/true5.mp3") || played("audio/false2.mp3"));
    EXPECT_EQ(game->getScore(), 40);
    ASSERT_TRUE(waitForAnswers());
    tapBoard(true);
    EXPECT_EQ(game->getScore(), 60);
}

TEST_F(G22LayerTest, TheTeachingRoundEndsOnlyOnTheRightBoardAndIsPlayedAgain) {
    start(1, 3, true);
    EXPECT_TRUE(runUntil([this] { return game->getRoundCounter() == 1; }, 4.0));
    // The teaching answers come 6.0 s after the item reached the box.
    ASSERT_TRUE(waitForAnswers());
    EXPECT_TRUE(game->isTeaching());
    // Remembered to show that the teaching round uses up nothing of the plan: the first scored
    // round has to bring the same item and kind again.
    const int firstKind = game->getRuleList()[0];
    const int firstItem = game->getItemList()[0];
    advance(5.1);
    ASSERT_NE(game->getTeachingHand(), nullptr);
    EXPECT_TRUE(game->getTeachingHand()->isVisible());
    EXPECT_EQ(game->getTeachingHand()->getPosition(), board(true)->getPosition() + Vec2(0.f, -100.f));

    // Unlike in a scored round, the wrong board leaves the game open for another tap and saves no
    // screenshot.
    tapBoard(false);
    EXPECT_FALSE(game->isBusy()) << "a wrong board only flashes the sign";
    EXPECT_TRUE(played("audio/false2.mp3"));
    EXPECT_FALSE(screenshotSaved(1));
    tapBoard(true);
    EXPECT_TRUE(game->isBusy());
    EXPECT_FALSE(game->getTeachingHand()->isVisible());
    EXPECT_EQ(game->getScore(), 40);
    EXPECT_TRUE(played("UtilitiesMusic/voice_gai_teach.mp3"));
    // This passes the 6.6 s from a tap to the next round, where the counter must read 1 again and
    // not 2.
    advance(6.7);
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getRoundCounter(), 1) << "the first scored round is round 1 of the plan";
    EXPECT_NE(roundItem()->getPicturePath().find(item(firstItem, 0)), std::string::npos);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(game->getRuleList()[0], firstKind);
}

TEST_F(G22LayerTest, ATeachingRoundOfAOneRoundSetEndsWithForty) {
    start(2, 1, true);
    ASSERT_TRUE(runUntil([this] { return !game->isBusy() && game->getRoundCounter() == 1; }, 20.0));
    tapBoard(true);
    // With one round in the set no scored round follows the teaching, so the play ends on its
    // starting 40 points with the fail sound.
    advance(6.1);
    ASSERT_TRUE(game->isFinished());
    EXPECT_EQ(Global::getInstance()->gameScore, 40);
    EXPECT_TRUE(played("UtilitiesMusic/sound_fail.mp3"));
}

TEST_F(G22LayerTest, TheBeltKeepsItsSpacingAndStopsWhereItStands) {
    start(1, 3, false);
    const float w = game->getSegmentWidth();
    const float left = 512.f - 2 * w;
    // Segments one width apart have the same remainder when their distance from the left end is
    // divided by the width. With a width of 334, distances of 400 and 734 both leave 66.
    auto phasesAgree = [&] {
        float phase = -1.f;
        for (engine::Sprite* s : game->getRoadSegments()) {
            const float d = s->getPositionX() - left;
            // Hidden segments and those resting at either end are passed over, as they are on
            // their way back to the start and out of step with the rest.
            if (!s->isVisible() || std::fabs(d - 4 * w) < 0.01f || d < 0.01f) continue;
            const float p = std::fmod(d, w);
            if (phase < 0) phase = p;
            // The 0.01 s jump back to the left end holds a segment that long: 2.6 points.
            if (std::fabs(p - phase) > 3.f && std::fabs(std::fabs(p - phase) - w) > 3.f) return false;
        }
        return true;
    };
    for (int i = 0; i < 12; ++i) {
        advance(0.37);
        EXPECT_TRUE(phasesAgree()) << "at " << i << ": " << game->getRoadSegments()[0]->getPositionX() << " "
                                   << game->getRoadSegments()[1]->getPositionX() << " "
                                   << game->getRoadSegments()[2]->getPositionX() << " "
                                   << game->getRoadSegments()[3]->getPositionX() << " "
                                   << game->getRoadSegments()[4]->getPositionX();
    }
    game->setRoadMove(false);
    std::vector<float> held;
    for (engine::Sprite* s : game->getRoadSegments()) held.push_back(s->getPositionX());
    advance(2.0);
    // Stopping must freeze the segments in place and not return them to their starting positions.
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_FLOAT_EQ(game->getRoadSegments()[i]->getPositionX(), held[i]);
    game->setRoadMove(true);
    advance(0.5);
    EXPECT_TRUE(phasesAgree());
    EXPECT_NE(game->getRoadSegments()[0]->getPositionX(), held[0]);
}

TEST_F(G22LayerTest, AnItemStartsItsRideOnASeam) {
    start(1, 3, false);
    ASSERT_TRUE(runUntil([this] { return game->getRoundCounter() == 1; }, 4.0));
    const float wait = game->getSynTimeDelta();
    EXPECT_GT(wait, 0.f);
    // Five segments share a cycle, so a fifth of it moves the belt by one width, and the item
    // never waits longer than that.
    EXPECT_LE(wait, G22Layer2::kCyclePeriod / 5 + 1e-4f);
}

TEST_F(G22LayerTest, APortraitViewNarrowsTheBelt) {
    engine::Director* director = engine::Director::getInstance();
    // The view is turned portrait before the start so that the layer is laid out for it. The play
    // area is centred: (768 - 640) / 2 = 64 and (1136 - 1024) / 2 = 56.
    director->setFrameSize(engine::Size(768.f, 1136.f));
    director->setDesignResolutionSize(768.f, 1136.f, engine::ResolutionPolicy::FIXED_WIDTH);
    start(1, 3, false);
    EXPECT_FLOAT_EQ(game->getSegmentWidth(), 242.f);
    EXPECT_EQ(game->getPlayArea()->getContentSize(), engine::Size(640.f, 1024.f));
    EXPECT_EQ(game->getPlayArea()->getPosition(), Vec2(64.f, 56.f));
    EXPECT_EQ(game->getMagicBox()->getPosition(), Vec2(320.f, 680.f));
    EXPECT_EQ(game->getRoadSegments()[0]->getPosition(), Vec2(320.f - 2 * 242.f, 365.f));
    EXPECT_EQ(game->getAnswerBoards()[2]->getPosition(), Vec2(680.f, 120.f));
}

TEST_F(G22LayerTest, StageDataOutsideThePlanEndsThePlayAtOnce) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> data;
        const char* logged;
    } cases[] = {
        {"rule group 0", stageData(1, 0, 3, false), "GQuestIdx 0"},
        {"rule group 4", stageData(1, 4, 3, false), "GQuestIdx 4"},
        {"four rounds", stageData(1, 1, 4, false), "StageNum 4"},
        {"no rounds", {{"GTpIdx", "1"}, {"GQuestIdx", "1"}, {"RId", "1"}, {"Teach", "0"}}, "StageNum 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The closing message is the same in all cases, so an earlier one must not count for this
        // case.
        clearLog();
        start(c.data);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
        // A sound stage reaches round 1 within 4 s, so a counter still at 0 shows that the play
        // never began.
        advance(4.0);
        EXPECT_EQ(game->getRoundCounter(), 0) << "no round is played";
    }
}

}  // namespace
