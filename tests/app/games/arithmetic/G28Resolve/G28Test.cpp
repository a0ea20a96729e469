/*
 * Tests game 28 from its question parser up to whole plays: scores, panels, teaching, skipping and
 * damaged content. The first test calls the parsing functions directly; the others write a small
 * question bank, start the layer on an empty scene, move the clock with advance() or runUntil()
 * and tap the answer buttons. The bank is written before start(), because the layer under test
 * takes its questions from it. A full round takes three answers, for the whole, the left part and
 * the right part, and the panel stays locked between them, so answer() waits for the unlock before
 * it taps.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "games/arithmetic/AnswerPanel/AnswerPanelDamage.h"
#include "engine/FileUtils.h"
#include "engine/LabelAtlas.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/arithmetic/G28Resolve/G28Data.h"
#include "games/arithmetic/G28Resolve/G28Layer1.h"

namespace {

TEST(G28Data, VariantsAreRepairedOrRefused) {
    // The fields are the whole, the left part, the right part and then the wrong values for the
    // right part. In {9, 2, 3, 1, 4, 6} the stated 9 disagrees with 2 + 3, so 5 is expected along
    // with one note. {5, 2, 3, 3, 4, 6} lists the right part 3 among the wrong values; the reader
    // keeps it and adds no note.
    struct Case {
        std::vector<int> fields;
        bool ok;
        int whole;
        std::vector<int> choices;
        std::size_t notes;
    } cases[] = {
        {{5, 2, 3, 1, 4, 6}, true, 5, {1, 4, 6}, 0},
        {{9, 2, 3, 1, 4, 6}, true, 5, {1, 4, 6}, 1},     // the parts hold
        {{5, 2, 3, 3, 4, 6}, true, 5, {3, 4, 6}, 0},     // the panel keeps the right part apart
        {{7, 3, 4, 4, 4, 5}, true, 7, {4, 4, 5}, 0},
        {{5, 2, 3, 1, 4}, false, 0, {}, 0},              // short
        {{13, 13, 0, 1, 2, 3}, false, 0, {}, 0},         // more figures than the floe holds
        {{1, -1, 2, 1, 3, 4}, false, 0, {}, 0},
    };
    for (const Case& c : cases) {
        g28::Question q;
        std::string why;
        std::vector<std::string> notes;
        EXPECT_EQ(g28::readQuestion(c.fields, q, why, notes), c.ok) << why;
        // A refused line has no question values to compare, so its remaining columns are
        // placeholders.
        if (!c.ok) continue;
        EXPECT_EQ(q.whole, c.whole);
        EXPECT_EQ(q.rightChoices, c.choices);
        EXPECT_EQ(notes.size(), c.notes);
    }
    // The distance shrinks in steps of 55 as the count grows. The first step is pinned exactly
    // between 3 and 4; the later ones are only known to lie between 4 and 9 and between 9 and 12.
    EXPECT_EQ(g28::floeDistance(0), 165);
    EXPECT_EQ(g28::floeDistance(3), 165);
    EXPECT_EQ(g28::floeDistance(4), 110);
    EXPECT_EQ(g28::floeDistance(9), 55);
    EXPECT_EQ(g28::floeDistance(12), 0);
}

/// Game 28 on a plain scene (no month scene).
class G28Test : public AnswerPanelDamageTest {
protected:
    // The month set here is also the folder name writeBank() uses, so the two have to change
    // together.
    void SetUp() override {
        AnswerPanelDamageTest::SetUp();
        runEmptyScene();
        Global::getInstance()->getCurMonthStr() = "September";
    }

    // By default a play has no teaching, three rounds and question 1. The new layer replaces the
    // one in game without removing it from the scene, so a test that starts several plays removes
    // the earlier layer first.
    G28Layer1* start(const std::string& playType, const std::string& teach = "0", const std::string& rounds = "3",
                     const std::string& questions = "1") {
        game = G28Layer1::create();
        EXPECT_NE(game, nullptr);
        runningScene()->addChild(game, 10);
        data = {{"GTpIdx", playType}, {"GQuestIdx", questions}, {"StageNum", rounds}, {"RId", "1"},
                {"Teach", teach},     {"hadG", "0"},            {"WEnd", "0"}};
        game->loadInfoStartGame(data);
        return game;
    }
    /// A bank of one question (id 1, and id 0 for teaching) with one variant, by default the same.
    void writeBank(const std::string& variant, const std::string& teachingVariant = "") {
        const std::string dir = tempDir() + "September/G28Resolve/";
        engine::FileUtils::getInstance()->createDirectory(dir);
        // The stream is a temporary that closes at the end of this statement, so the whole bank is
        // on disk before the cache is purged and a play starts.
        std::ofstream(dir + "type_3.plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>0</key><array><string>"
            << (teachingVariant.empty() ? variant : teachingVariant) << "</string></array><key>1</key><array><string>"
            << variant << "</string></array></dict></plist>\n";
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // Also returns true when the play has finished, so the wait doesn't run its full 40 s on a
    // play that will show no more panels. A true result alone therefore doesn't prove that a panel
    // is open; answer() checks isFinished() as well.
    bool waitForPanel() { return runUntil([this] { return !game->isInputLocked() || game->isFinished(); }, 40.0); }
    // Only the button with the right answer is named "right". With false, this gives the first
    // button of any other name; with no match it gives null.
    engine::ui::Button* button(bool right) {
        for (engine::ui::Button* b : game->getAnswerButtons())
            if ((b->getName() == "right") == right) return b;
        return nullptr;
    }
    // A failed ASSERT leaves only this helper, not the calling test, so later failures in the same
    // test may just follow from the first one reported here.
    void answer(bool right) {
        ASSERT_TRUE(waitForPanel());
        ASSERT_FALSE(game->isFinished());
        tap(testsupport::worldPointOf(button(right)));
    }
    // The set folds equal numbers together, so a size of 4 shows that four buttons carry four
    // different numbers. Buttons without a number label are skipped.
    std::set<int> panelNumbers() {
        std::set<int> numbers;
        for (engine::ui::Button* b : game->getAnswerButtons())
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(b->getChildByName("answerLabel")))
                numbers.insert(std::atoi(label->getString().c_str()));
        return numbers;
    }
    bool screenshotSaved(int n) const {
        return std::ifstream(tempDir() + "ScreenShot" + std::to_string(n) + ".png").good();
    }

    G28Layer1* game = nullptr;
    StageDataDic data;
};

TEST_F(G28Test, TheOpeningWaitsSevenSecondsAndTheFirstPanelAsksForTheWhole) {
    writeBank("5_2_3_1_4_6");
    start("1");
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr) << "no skip button without teaching";
    // 6.9 s and then 7.1 s bracket the seven-second opening: no round may have begun at the first
    // moment, and round 1 must have begun at the second.
    advance(6.9);
    EXPECT_EQ(game->getRoundCounter(), 0);
    advance(0.2);
    EXPECT_EQ(game->getRoundCounter(), 1);
    EXPECT_EQ(game->getAnswerPhase(), 1);
    ASSERT_TRUE(waitForPanel());
    // The whole's panel: 5 and three values from 2..8, none below 1, none repeated.
    std::set<int> shown = panelNumbers();
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_TRUE(shown.count(5));
    for (int v : shown) {
        EXPECT_GE(v, 2);
        EXPECT_LE(v, 8);
    }
}

TEST_F(G28Test, ThreePhasesThenTheNumberBond) {
    writeBank("5_2_3_1_4_6");
    start("1");
    answer(true);
    ASSERT_TRUE(runUntil([this] { return game->getAnswerPhase() == 2; }, 5.0));
    advance(3.5);  // the floes part 1 s into the phase, 2 s long
    // The floes come to rest 165 to either side of x = 512, at 347 and 677. That is the distance
    // floeDistance() gives at 0 and at 3, and the parts here are 2 and 3.
    EXPECT_FLOAT_EQ(game->getLeftFloe()->getPositionX(), 512.f - 165.f);
    EXPECT_FLOAT_EQ(game->getRightFloe()->getPositionX(), 512.f + 165.f);
    answer(true);
    ASSERT_TRUE(runUntil([this] { return game->getAnswerPhase() == 3; }, 5.0));
    ASSERT_TRUE(waitForPanel());
    // The right part's panel uses the variant's wrong choices.
    EXPECT_EQ(panelNumbers(), (std::set<int>{1, 3, 4, 6}));
    answer(true);
    // A play stands at 40 before any round is won, and this round adds 20. The score is read
    // straight after the third tap, before the number bond has played out.
    EXPECT_EQ(game->getScore(), 60);
    ASSERT_TRUE(runUntil([this] { return game->getRoundCounter() == 2; }, 15.0));
}

// The score goes from 40 to 60 for a won round and stays at 40 for a lost one, and only a lost
// round leaves a screenshot. The first row answers the whole and the left part wrongly and still
// wins, while in play type 2 either of those mistakes loses the round.
TEST_F(G28Test, ScoresByPlayType) {
    struct Case {
        const char* playType;
        bool whole, left, right;
        int score;
        bool screenshot;
    } cases[] = {
        {"1", false, false, true, 60, false},  // play type 1: only the third answer counts
        {"2", true, true, true, 60, false},
        {"2", false, true, true, 40, true},    // a wrong whole forfeits the round in play type 2
        {"2", true, false, true, 40, true},
        {"1", true, true, false, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playType << c.whole << c.left << c.right);
        if (game) game->removeFromParent();
        // A picture left by an earlier row would satisfy a later row that expects one, or fail a
        // row that expects none.
        std::filesystem::remove(tempDir() + "ScreenShot1.png");
        writeBank("5_2_3_1_4_6");
        start(c.playType, "0", "1");
        answer(c.whole);
        answer(c.left);
        if (std::string(c.playType) == "2") {
            ASSERT_TRUE(runUntil([this] { return game->getAnswerPhase() == 3; }, 5.0));
            advance(0.2);
            EXPECT_EQ(game->getLeftCloud()->getOpacity(), 255) << "clouds cover the figures";
        }
        answer(c.right);
        EXPECT_EQ(game->getScore(), c.score);
        advance(0.6);
        EXPECT_EQ(screenshotSaved(1), c.screenshot);
        ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 15.0));
    }
}

TEST_F(G28Test, TeachingRoundPlaysQuestionZeroAndCountsNothing) {
    writeBank("5_2_3_1_4_6");
    start("1", "1", "1");
    ASSERT_NE(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_TRUE(testsupport::findByName(game, "skipButton")->isVisible());
    advance(7.1);
    EXPECT_TRUE(game->isTeaching());
    EXPECT_EQ(game->getLastQuestionId(), 0);
    // With play type 1 a wrong whole costs nothing, so these three answers would win a counted
    // round and give 60. The score of 40 below therefore shows that the teaching round adds
    // nothing, not that it was lost.
    answer(false);
    answer(true);
    answer(true);
    EXPECT_EQ(game->getScore(), 40);
    ASSERT_TRUE(runUntil([this] { return !game->isTeaching(); }, 20.0));
    EXPECT_EQ(game->getRoundCounter(), 1);
    EXPECT_FALSE(screenshotSaved(1));
    answer(true);
    answer(true);
    answer(true);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 20.0));
    EXPECT_EQ(game->getScore(), 60);
}

// A teaching question that cannot be played is passed over: the counted rounds play as usual.
TEST_F(G28Test, ADamagedTeachingQuestionIsPassedOverToTheFirstCountedRound) {
    // The first variant consists of numbers but holds too many figures; the second has a field
    // that is no number. The counted question stays playable in both passes.
    for (const char* teachingVariant : {"13_13_0_1_2_3", "5_x"}) {
        SCOPED_TRACE(teachingVariant);
        if (game) game->removeFromParent();
        // Without this, the message logged in the first pass would end the second pass's wait at
        // once.
        clearLog();
        writeBank("5_2_3_1_4_6", teachingVariant);
        start("1", "1", "1");
        ASSERT_TRUE(runUntil([this] { return logContains("the teaching round is passed over"); }, 10.0));
        advance(0.1);
        EXPECT_FALSE(game->isEndingForDataFault());
        EXPECT_FALSE(game->isTeaching());
        EXPECT_EQ(game->getRoundCounter(), 1);
        EXPECT_EQ(game->getLastQuestionId(), 1);
        // The one counted round of the stage, its three steps right.
        for (int step = 0; step < 3; ++step) answer(true);
        ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 20.0));
        EXPECT_EQ(game->getScore(), 60);
    }
}

TEST_F(G28Test, SkipDuringTheOpeningStartsTheFirstCountedRoundAtOnce) {
    writeBank("5_2_3_1_4_6");
    start("1", "1");
    // Two seconds is well inside the seven-second opening. The test advances no further time after
    // the tap, so round 1 can't have come from the opening running out.
    advance(2.0);
    ASSERT_TRUE(tapWidget("skipButton"));
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getRoundCounter(), 1);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
}

TEST_F(G28Test, DataFaultsEndThePlayWithTheScoreSoFar) {
    // Three kinds of fault: too many figures, too few fields, and a field that is no number.
    // Question 0 gets the same variant, but teaching is off, so the fault is met at the first
    // counted round.
    for (const char* variant : {"13_13_0_1_2_3", "5_2_3", "5_x"}) {
        SCOPED_TRACE(variant);
        if (game) game->removeFromParent();
        clearLog();
        writeBank(variant);
        start("1");
        advance(7.2);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_EQ(game->getScore(), 40);
    }
}

TEST_F(G28Test, AWrongChoiceEqualToTheRightPartIsReplaced) {
    writeBank("5_2_3_3_4_6");
    start("1");
    answer(true);
    answer(true);
    ASSERT_TRUE(runUntil([this] { return game->getAnswerPhase() == 3; }, 5.0));
    ASSERT_TRUE(waitForPanel());
    // The variant's wrong values are 3, 4 and 6, and 3 is also the right part. A 5 takes its
    // place, so the four numbers stay distinct.
    EXPECT_EQ(panelNumbers(), (std::set<int>{3, 4, 5, 6}));
    // Counts the buttons named "right"; exactly one may take the answer, whatever the labels show.
    int named = 0;
    for (engine::ui::Button* b : game->getAnswerButtons()) named += b->getName() == "right";
    EXPECT_EQ(named, 1);
    EXPECT_TRUE(logContains("offers the right answer 3 as a wrong one"));
}

TEST_F(G28Test, FigureTapsWorkWhileLocked) {
    writeBank("5_2_3_1_4_6");
    start("1");
    ASSERT_TRUE(runUntil([this] { return game->getAnswerPhase() == 1; }, 8.0));
    advance(6.5);  // the figures stand
    ASSERT_TRUE(game->isInputLocked());
    // The tap target is a child of the figure it belongs to, so the skeleton is reached through
    // its parent.
    engine::Node* tapButton = testsupport::findByName(runningScene(), "LEFT");
    ASSERT_NE(tapButton, nullptr);
    auto* figure = dynamic_cast<engine::SkeletonAnimation*>(tapButton->getParent());
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getName(), "std");
    tap(testsupport::worldPointOf(tapButton));
    ASSERT_NE(figure->getCurrent(0), nullptr);
    EXPECT_EQ(figure->getCurrent(0)->animationName(), "click");
    EXPECT_TRUE(logContains("name = std"));
}

// An answer button or a number strip shrunk to 1 x 1: no answer a finger can tap or a child can
// read, so the play ends as damaged content.
TEST_F(G28Test, AnswersTooSmallToTapOrReadEndThePlay) {
    writeBank("5_2_3_1_4_6");
    expectDamageEndsThePlay({{Damage::Shrunk, "September/G28Resolve/g28_answer.png"},
                             {Damage::Shrunk, "September/G28Resolve/g28_num_1.png"},
                             {Damage::Shrunk, "September/G28Resolve/g28_num_2.png"}},
                            [this] { return start("1"); });
}

}  // namespace
