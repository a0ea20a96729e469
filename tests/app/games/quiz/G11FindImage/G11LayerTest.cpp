/*
 * Plays whole stages of the picture, clock and shape quiz through its buttons on a simulated
 * clock. A stage opens for 5 s, then each question shows its items one by one, unlocks input,
 * takes as many taps as it has answers and hands over 3 s later. Questions are random, so the
 * tests read the drawn ids from the layer and tap right or wrong items by id. Scores start at 40
 * and gain 20 for each question answered fully right. A teaching question counts as number 0 and
 * earns nothing, and bad stage values or damaged pictures end the play with a log line.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/LabelAtlas.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/quiz/G11FindImage/G11Layer.h"
#include "games/quiz/QuizFrame/QuizGameFixture.h"
#include "support/LayoutCheck.h"
#include "../../../ScreenDamage.h"

namespace {

using engine::ui::Button;

class G11LayerTest : public QuizGameTest {
protected:
    // Builds the stage map as strings, the form the layer loads, and passes it to the other
    // overload. Unless told otherwise a stage has three questions and no teaching.
    G11Layer* start(int playType, int questIdx, int stageNum = 3, bool teach = false) {
        std::map<std::string, std::string> stage = {{"GTpIdx", std::to_string(playType)},
                                                    {"GQuestIdx", std::to_string(questIdx)},
                                                    {"StageNum", std::to_string(stageNum)},
                                                    {"RId", "1"},
                                                    {"Teach", teach ? "1" : "0"}};
        return start(stage);
    }
    G11Layer* start(std::map<std::string, std::string> stage) {
        // Removing the previous layer lets a test start one case after another in the same scene.
        // Pointers taken from the old layer must not be used after this.
        if (game) game->removeFromParent();
        game = G11Layer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game);
        game->loadInfoStartGame(stage);
        return game;
    }
    // Polls the lock rather than waiting a fixed time, because the wait depends on the number of
    // items. It returns false on a timeout, so callers assert it.
    bool waitForInput(double seconds = 10.0) {
        return runUntil([this] { return !game->isInputLocked(); }, seconds);
    }
    // Goes through a real tap at the item's position, so the lock and the item's touch state both
    // take part in the result.
    void tapItem(int id) {
        Button* item = game->itemOf(id);
        ASSERT_NE(item, nullptr) << "item " << id;
        tap(testsupport::worldPointOf(item));
    }
    int answer(std::size_t j) const { return game->getQuestion().answerIds.at(j); }
    // Finds the first item that is not an answer. It returns -1 if every item is one, as in a
    // teaching question with its single clock.
    int other() const {
        for (int id : game->getQuestion().itemIds)
            if (std::find(game->getQuestion().answerIds.begin(), game->getQuestion().answerIds.end(), id) ==
                game->getQuestion().answerIds.end())
                return id;
        return -1;
    }

    G11Layer* game = nullptr;
};

TEST_F(G11LayerTest, OnlyTheClockTypesHaveATeachingQuestion) {
    struct Case {
        int playType;
        bool teach, skipShown;
        int items;
    } cases[] = {{1, true, false, 5}, {3, true, false, 5},  {4, true, true, 1},
                 {5, true, true, 1},  {4, false, false, 3}, {6, true, false, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.playType << " teach " << c.teach);
        start(c.playType, 1, 3, c.teach);
        // The button is looked up before its visibility is read, so a layer without a skip button
        // counts as not showing one.
        EXPECT_EQ(testsupport::findByName(game, "skipButton") != nullptr && testsupport::findByName(game, "skipButton")->isVisible(), c.skipShown);
        // Waits of 4.9 s and then 0.2 s bracket the 5 s opening: question 1 must not have started
        // at 4.9 s and must have at 5.1 s. The start tests below use the same kind of bracket.
        advance(4.9);
        EXPECT_EQ(game->getQuestionNum(), 0) << "the first question waits 5 s";
        advance(0.2);
        EXPECT_EQ(game->getQuestionNum(), 1);
        EXPECT_EQ(game->getCounts().items, c.items);
        EXPECT_EQ(game->isTeaching(), c.skipShown);
    }
}

TEST_F(G11LayerTest, ItemsAppearOneByOneBeforeInputOpens) {
    start(1, 2);
    advance(5.05);
    ASSERT_EQ(game->getCounts().items, 10);
    EXPECT_TRUE(game->isInputLocked());
    // The answer's button already exists while the items are still appearing, so this tap reaches
    // a real item and tests the lock itself.
    tapItem(answer(0));
    EXPECT_EQ(game->getQuestion().answerIds.size(), 3u);
    EXPECT_NE(game->itemOf(answer(0))->isTouchEnabled(), false) << "a tap while locked is ignored";
    // Ten items, 0.2 s apart, then the bubble in 0.2 s: input opens 2.2 s into the question.
    advance(2.0);
    EXPECT_TRUE(game->isInputLocked());
    advance(0.3);
    EXPECT_FALSE(game->isInputLocked());
    for (int id : game->getQuestion().itemIds) EXPECT_EQ(game->itemOf(id)->getOpacity(), 255) << id;
}

TEST_F(G11LayerTest, QuestionsScoreAndEndTheStage) {
    // Right, wrong (first of three taps), right: 40 + 20 + 20 = 80.
    start(2, 2);
    ASSERT_TRUE(waitForInput());
    // All three answers are needed for the 20 points, which take the score from 40 to 60. The last
    // tap also locks input, so nothing more can be tapped before the next question.
    for (std::size_t j = 0; j < 3; ++j) tapItem(answer(j));
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_TRUE(game->isInputLocked());
    EXPECT_TRUE(played("G11FindImage/audio/sound_game_answercorrect.mp3"));
    EXPECT_EQ(game->getNpc()->getCurrent(0)->animationName(), "happy");
    advance(2.9);
    EXPECT_EQ(game->getQuestionNum(), 1);
    advance(0.2);
    EXPECT_EQ(game->getQuestionNum(), 2);

    ASSERT_TRUE(waitForInput());
    int wrong = other();
    // The question allows three taps, right or wrong. This one uses up the first and rules out the
    // points, but input stays open for the other two.
    tapItem(wrong);
    EXPECT_FALSE(game->isInputLocked()) << "two more taps are still to come";
    // The marking is animated, so the colour and the cross are read only after 0.6 s. The item
    // also stops taking touches, so the same mistake cannot use up a second tap.
    advance(0.6);
    Button* item = game->itemOf(wrong);
    EXPECT_FALSE(item->isTouchEnabled());
    EXPECT_EQ(item->getColor().r, 166);
    EXPECT_NE(item->getChildByName("cross"), nullptr);
    tapItem(answer(0));
    tapItem(answer(1));
    EXPECT_TRUE(game->isInputLocked());
    // Two right taps after a wrong one earn no part of the 20 points, so the score stays at 60.
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_EQ(game->getNpc()->getCurrent(0)->animationName(), "cry");
    advance(1.1);
    EXPECT_TRUE(screenshotSaved(2)) << "numbered by the question";

    // A question answered wrong is not repeated: the stage goes on to question 3 just as after a
    // right one.
    ASSERT_TRUE(waitForInput(5.0));
    EXPECT_EQ(game->getQuestionNum(), 3);
    for (std::size_t j = 0; j < 3; ++j) tapItem(answer(j));
    EXPECT_EQ(game->getScore(), 80);
    advance(2.9);
    EXPECT_FALSE(game->isFinished());
    advance(0.2);
    EXPECT_TRUE(game->isFinished());
    EXPECT_TRUE(played("UtilitiesMusic/sound_win.mp3"));
    EXPECT_EQ(Global::getInstance()->gameScore, 80);
}

TEST_F(G11LayerTest, ARightPictureFadesItsCardAndAnItemCountsOnce) {
    start(1, 2);
    ASSERT_TRUE(waitForInput());
    ASSERT_EQ(game->getQuestion().answerIds.size(), 3u) << "a question of three to find";
    // The cards show what to look for and are not buttons to press. The first of them belongs to
    // the first answer, so it is the one that must fade when answer(0) is found.
    Button* card = game->getAnswerButtons().at(0);
    advance(0.25);
    EXPECT_EQ(card->getOpacity(), 220) << "the card shows once the last item has appeared";
    EXPECT_FALSE(card->isTouchEnabled());
    tapItem(answer(0));
    // The found item is closed to touches only from the next frame, so one step has to pass before
    // the second tap.
    step();
    tapItem(answer(0));  // a frame later the item found is closed: this tap is no second find
    EXPECT_FALSE(game->isInputLocked());
    tapItem(answer(1));
    EXPECT_FALSE(game->isInputLocked()) << "one still to find: the first item counted once";
    advance(0.6);
    EXPECT_EQ(card->getOpacity(), 0);
    EXPECT_NE(game->itemOf(answer(0))->getChildByName("tick"), nullptr);
    engine::Node* burst = game->getPlayArea()->getChildByName("starBurst");
    ASSERT_NE(burst, nullptr);
    // Left in place once played, the burst leaves nothing over the items.
    advance(1.0);
    // The burst node stays a child of the play area after its animation, so the check is on what
    // it still draws, not on whether it is gone.
    EXPECT_EQ(testsupport::drawnBox(burst).size.width, 0.f);
    tapItem(answer(2));
    EXPECT_TRUE(game->isInputLocked());
    EXPECT_EQ(game->getScore(), 60);
}

TEST_F(G11LayerTest, ClocksShowTheirTimes) {
    struct Case {
        int playType, questIdx;
    } cases[] = {{4, 3}, {5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playType);
        // The third questions of both clock types have eight items, the largest clock count, so
        // more times are compared in one start.
        start(c.playType, c.questIdx);
        ASSERT_TRUE(waitForInput());
        const G11Question& q = game->getQuestion();
        ASSERT_EQ(q.itemIds.size(), 8u);
        for (std::size_t i = 0; i < q.itemIds.size(); ++i) {
            Button* item = game->itemOf(q.itemIds[i]);
            // The times run parallel to the item ids: entry i of clockTimeIdx belongs to item i,
            // not to the item whose id is i.
            const G11ClockTime& time = G11ClockTimes[q.clockTimeIdx[i]];
            if (c.playType == 4) {
                EXPECT_FLOAT_EQ(item->getChildByName("hourHand")->getRotation(), g11::hourHandRotation(time));
                EXPECT_FLOAT_EQ(item->getChildByName("minuteHand")->getRotation(),
                                g11::minuteHandRotation(time));
            } else {
                auto* label = dynamic_cast<engine::LabelAtlas*>(item->getChildByName("clockText"));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->getString(), g11::clockText(time));
                // The blank between hours and minutes has no cell in the digit strip: it is skipped.
                engine::Rect cell;
                EXPECT_FALSE(label->cellRectFor(U' ', cell));
                EXPECT_TRUE(label->cellRectFor(U'9', cell));
            }
        }
    }
}

TEST_F(G11LayerTest, TheTeachingQuestionEarnsNothingAndHandsOver) {
    start(4, 2, 3, true);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(game->getCounts().items, 1);
    engine::SkeletonAnimation* hand = game->getTeachHand();
    // The lambda copies the pointer, which stays valid because the layer is not restarted in this
    // test. The hand comes up only after a pause with no answer, hence the wait of up to 5.5 s.
    ASSERT_TRUE(runUntil([hand] { return hand->isVisible(); }, 5.5));
    tapItem(answer(0));
    EXPECT_FALSE(hand->isVisible());
    // The right tap leaves the score at its starting 40. The question number also stays 0 until
    // the 3 s pause is over, so the three scored questions are still to come.
    EXPECT_EQ(game->getScore(), 40);
    EXPECT_TRUE(played("UtilitiesMusic/voice_gai_teach.mp3"));
    EXPECT_EQ(game->getQuestionNum(), 0);
    advance(3.1);
    EXPECT_EQ(game->getQuestionNum(), 1);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    // The counts are worked out afresh for the scored question: type 4 with index 2 has six
    // clocks, against one in teaching.
    EXPECT_EQ(game->getCounts().items, 6);
    // Ten seconds is longer than the pause that brought the hand up the first time, so a timer
    // left running would show it again.
    advance(10.0);
    EXPECT_FALSE(hand->isVisible()) << "the hand's loop does not start again";
}

TEST_F(G11LayerTest, SkipStartsQuestionOneWithInputLockedUntilItsItemsShow) {
    struct Case {
        const char* name;
        double skipAt;
        bool answerTeaching;
    } cases[] = {{"during the opening", 2.0, false},
                 {"from the open teaching question", 6.0, false},
                 {"in the 3 s after the teaching question", 1.0, true}};
    // The three cases skip at different moments: before the 5 s opening is over, with the teaching
    // question open, and after its answer while the next start is pending. Each must arrive at
    // question 1 in the same state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(5, 1, 3, true);
        if (c.answerTeaching) {
            ASSERT_TRUE(waitForInput());
            tapItem(answer(0));
            ASSERT_EQ(game->getQuestionNum(), 0);
        }
        advance(c.skipAt);
        ASSERT_TRUE(tapWidget("skipButton"));
        EXPECT_EQ(game->getQuestionNum(), 1);
        EXPECT_FALSE(game->isTeaching());
        EXPECT_EQ(game->getCounts().items, 3);
        EXPECT_TRUE(game->isInputLocked());
        // answer(0) now reads the new question, since the skip has already replaced the teaching
        // one. Its item exists but is still appearing.
        tapItem(answer(0));
        EXPECT_EQ(game->getScore(), 40) << "the new items are not tappable while they appear";
        // After an answered teaching question the usual handover falls due 3 s after the tap,
        // which is 2 s after this skip. Left pending, it would start another question within this
        // wait.
        advance(3.0);
        EXPECT_EQ(game->getQuestionNum(), 1) << "the pending start was cancelled";
        ASSERT_TRUE(waitForInput());
        // Type 5 with index 1 has one answer, so a single right tap completes the question and
        // brings 40 to 60.
        tapItem(answer(0));
        EXPECT_EQ(game->getScore(), 60);
    }
}

// With a StageNum of 1 the teaching question is the whole stage. There is no question 1 to hand
// over to, so the play finishes after the 3 s pause with the starting 40 and the failure sound.
TEST_F(G11LayerTest, AStageOfOneTeachingQuestionEndsWithFortyAndNoSkip) {
    start(4, 1, 1, true);
    advance(5.1);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible()) << "a skip would cancel the end";
    ASSERT_TRUE(waitForInput());
    tapItem(answer(0));
    advance(3.1);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(Global::getInstance()->gameScore, 40);
    EXPECT_TRUE(played("UtilitiesMusic/sound_fail.mp3"));
}

TEST_F(G11LayerTest, StagesOutsideTheQuestionTableEndAtOnce) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> stage;
    } cases[] = {
        {"GQuestIdx 3 for pictures", {{"GTpIdx", "1"}, {"GQuestIdx", "3"}, {"StageNum", "3"}, {"RId", "1"}}},
        {"GQuestIdx 7 for clocks",
         {{"GTpIdx", "5"}, {"GQuestIdx", "7"}, {"StageNum", "3"}, {"RId", "1"}, {"Teach", "1"}}},
        {"play type 9", {{"GTpIdx", "9"}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"}}},
        {"no GQuestIdx", {{"GTpIdx", "6"}, {"StageNum", "3"}, {"RId", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        start(c.stage);
        // The fault must show within 0.1 s, long before the 5 s opening ends, so no question is
        // drawn from a missing table row.
        advance(0.1);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains("is not in the question table; the play ends, the stage's record stays as it was"));
        EXPECT_EQ(game->getQuestionNum(), 0);
    }
    // The log is cleared at the start of each case, so this line relies on the case without a
    // GQuestIdx staying last in the table.
    EXPECT_TRUE(logContains("picture quiz: the stage has no \"GQuestIdx\""));
}

TEST_F(G11LayerTest, TheRoomOpensBehindItsIntroFrame) {
    start(3, 1);
    EXPECT_NE(game->getPlayArea()->getChildByName("introFrame"), nullptr);
    // The frame is gone after 3.1 s, but the first question still waits for the full 5 s: 3.1 +
    // 2.0 = 5.1.
    advance(3.1);
    EXPECT_EQ(game->getPlayArea()->getChildByName("introFrame"), nullptr);
    advance(2.0);
    EXPECT_EQ(game->getQuestionNum(), 1);
}

// A clock is a clear tap area under its face: shrunk to 1 x 1 it took no finger and the question
// waited for ever. It is damaged content now, in the teaching question as in the scored ones.
TEST_F(G11LayerTest, AClockTapAreaTooSmallEndsThePlay) {
    struct Case {
        int playType;
        bool teach;
    } cases[] = {{4, false}, {5, false}, {4, true}};
    ContentDamage content(tempDir(), {kDemoPackages, QuizGameTest::kDemoTree, kFixtureTree});
    content.apply(Damage::Shrunk, {"February/G11FindImage/blank.png"});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.playType) + (c.teach ? " teaching" : ""));
        clearLog();
        start(c.playType, 1, 3, c.teach);
        // The clocks are built when the first question starts at 5 s, so the damage is noticed
        // only then and not while the stage loads.
        advance(5.2);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains("\"February/G11FindImage/blank.png\" is 1 x 1, smaller than the 48 x 48 it is used at"));
        // Teaching adds a line of its own, because a faulty teaching round is passed over first.
        // The scored question needs the same picture, so the play ends there as well.
        EXPECT_EQ(logContains("the teaching round is passed over"), c.teach);
    }
}

// Each right question adds 20 to the 40 a stage starts at: more than three questions made scores
// above 100. A "StageNum" past the score table is a data fault.
TEST_F(G11LayerTest, AStageNumPastTheScoreTableEndsAtOnce) {
    // 0 and 4 lie just outside the allowed range on either side, and 6 lies well past it. Three
    // questions reach 40 + 3 * 20 = 100; a fourth would make 120.
    for (int stageNum : {0, 4, 6}) {
        SCOPED_TRACE(stageNum);
        clearLog();
        start(1, 1, stageNum);
        advance(0.1);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains("\"StageNum\" " + std::to_string(stageNum) +
                                " is outside the 1 to 3 questions the score table has"));
        EXPECT_EQ(game->getQuestionNum(), 0);
    }
}

}  // namespace
