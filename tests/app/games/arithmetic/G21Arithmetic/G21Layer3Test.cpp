/*
 * Drives whole plays of the game on an empty scene, from a stage map to the final score, and
 * checks panels, scoring, teaching, skipping and damaged data. A test starts the game with a stage
 * map, waits until the input unlocks, then taps answer buttons found by name or by number. A round
 * takes three answers in order: left count, right count, total. Results are read from the game,
 * the star bar, the recorded sounds, the log and the screenshot files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "games/arithmetic/AnswerPanel/AnswerPanelDamage.h"
#include "StarLayer1.h"
#include "engine/LabelAtlas.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "games/arithmetic/G21Arithmetic/G21Layer3.h"

namespace {

using Phase = engine::ui::Widget::TouchEventType;

/// Game 21 on a plain scene (no month scene), started with a stage map.
class G21Test : public AnswerPanelDamageTest {
protected:
    // The base fixture is set up first; the empty scene must be running before start() adds the
    // game to it.
    void SetUp() override {
        AnswerPanelDamageTest::SetUp();
        runEmptyScene();
    }

    // A null game is reported with EXPECT, since ASSERT cannot be used in a function that returns
    // a value. The game joins the scene before it loads its stage, and the map is kept in the
    // fixture.
    G21Layer3* start(StageDataDic stage) {
        game = G21Layer3::create();
        EXPECT_NE(game, nullptr);
        runningScene()->addChild(game, 10);
        data = std::move(stage);
        game->loadInfoStartGame(data);
        return game;
    }

    // By default: question 3, play type 1, three counted rounds and no teaching round. All values
    // are strings, numbers included.
    static StageDataDic stageData(const std::string& questions = "3", const std::string& playType = "1",
                                  const std::string& rounds = "3", const std::string& teach = "0") {
        return {{"GTpIdx", playType}, {"GQuestIdx", questions}, {"StageNum", rounds}, {"RId", "1"},
                {"Teach", teach},     {"hadG", "0"},            {"WEnd", "0"}};
    }

    /// Runs frames until the answers unlock (the panel's last label has appeared).
    bool waitForPanel() { return runUntil([this] { return !game->isInputLocked() || game->isFinished(); }, 40.0); }

    // For a wrong answer this gives the first button not named "right". It returns null when no
    // button fits, so call it once the panel is there.
    engine::ui::Button* button(bool right) {
        for (engine::ui::Button* b : game->getAnswerButtons())
            if ((b->getName() == "right") == right) return b;
        return nullptr;
    }

    /// Waits for the panel and taps the right or a wrong answer.
    void answer(bool right) {
        ASSERT_TRUE(waitForPanel());
        tap(testsupport::worldPointOf(button(right)));
    }

    /// Plays one round: the two counts right, the total as told.
    void playRound(bool totalRight, bool countsRight = true) {
        // A failed wait leaves only answer(), not this method, so the later taps are still tried.
        // countsRight applies to both counts.
        answer(countsRight);
        answer(countsRight);
        answer(totalRight);
    }

    // Matches the end of the played path, so callers need no folder. The size check comes first
    // because the unsigned subtraction would wrap on a path shorter than the tail.
    int effectCount(const std::string& tail) {
        int count = 0;
        for (const std::string& path : testsupport::soundsPlayed(*recorder))
            if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) ++count;
        return count;
    }

    // Being a set, this drops repeated numbers: a panel showing one number twice gives a smaller
    // set than it has buttons.
    std::set<int> panelNumbers() {
        std::set<int> numbers;
        for (engine::ui::Button* b : game->getAnswerButtons())
            if (auto* label = dynamic_cast<engine::LabelAtlas*>(b->getChildByName("answerLabel")))
                numbers.insert(std::atoi(label->getString().c_str()));
        return numbers;
    }

    G21Layer3* game = nullptr;
    StageDataDic data;
};

class G21Score : public G21Test, public ::testing::WithParamInterface<int> {};
TEST_P(G21Score, EachRightTotalLightsAStarAndAddsTwenty) {
    int rights = GetParam();
    start(stageData());
    // The right totals come first: with 2 rights, rounds 0 and 1 are right and round 2 is wrong.
    for (int round = 0; round < 3; ++round) playRound(round < rights);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 20.0));
    // A play starts from 40, so 2 right totals give 40 + 20 * 2 = 80.
    EXPECT_EQ(game->getScore(), 40 + 20 * rights);
    EXPECT_EQ(Global::getInstance()->gameScore, 40 + 20 * rights);
    EXPECT_EQ(game->getStarBar()->getCurrentRightStar(), rights);
    // Each counted round uses up a star, right or wrong, so the bar stands at 3 in every case.
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 3);
    EXPECT_EQ(effectCount("sound_win.mp3"), rights >= 1 ? 1 : 0);
    EXPECT_EQ(effectCount("sound_fail.mp3"), rights == 0 ? 1 : 0);
    // A screenshot for every wrong total, numbered by its round.
    advance(1.0);
    // As the right rounds come first, 1 right total leaves pictures 2 and 3 and no picture 1.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(std::filesystem::exists(Global::screenShotPath(n)), n > rights) << "round " << n;
}
INSTANTIATE_TEST_SUITE_P(RightTotals, G21Score, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "right"; });

TEST_F(G21Test, ThePanelsAskForEachCountThenTheTotal) {
    start(stageData("3"));
    EXPECT_EQ(game->getAnswerPhase(), 1);
    EXPECT_EQ(game->getQuestion().leftCount, 3);
    ASSERT_TRUE(waitForPanel());
    // The left walk-in starts 2 s after the round start; the panel comes at 10.6 s.
    EXPECT_TRUE(panelNumbers().count(3));
    answer(true);
    ASSERT_TRUE(waitForPanel());
    EXPECT_EQ(game->getAnswerPhase(), 2);
    EXPECT_TRUE(panelNumbers().count(4));
    answer(true);
    ASSERT_TRUE(waitForPanel());
    EXPECT_EQ(game->getAnswerPhase(), 3);
    // The total's panel is compared whole, while the two count panels are only checked to contain
    // their right number.
    EXPECT_EQ(panelNumbers(), (std::set<int>{6, 7, 8, 9}));
}

TEST_F(G21Test, ATotalListedAmongItsWrongTotalsIsStillRight) {
    start(stageData("11", "1", "1"));
    answer(true);
    answer(true);
    ASSERT_TRUE(waitForPanel());
    ASSERT_EQ(game->getAnswerPhase(), 3);
    EXPECT_EQ(panelNumbers(), (std::set<int>{7, 8, 9, 10}));
    engine::ui::Button* seven = nullptr;
    // The button is found by the number it shows and not by its name, so the test proves that
    // tapping a 7 is judged right.
    for (engine::ui::Button* b : game->getAnswerButtons())
        if (auto* label = dynamic_cast<engine::LabelAtlas*>(b->getChildByName("answerLabel")))
            if (label->getString() == "7") seven = b;
    ASSERT_NE(seven, nullptr);
    tap(testsupport::worldPointOf(seven));
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 20.0));
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_TRUE(logContains("question 11 offers the right answer 7 as a wrong one"));
}

TEST_F(G21Test, CountPanelOfOneOffersTwoThreeAndFour) {
    start(stageData("4"));
    ASSERT_TRUE(waitForPanel());
    EXPECT_EQ(panelNumbers(), (std::set<int>{1, 2, 3, 4}));
}

TEST_F(G21Test, ASecondTapWhileJudgingIsIgnored) {
    start(stageData());
    ASSERT_TRUE(waitForPanel());
    engine::ui::Button* right = button(true);
    tap(testsupport::worldPointOf(right));
    // Counted after the first tap, so that tap's own sound is included and any further one shows
    // up as a difference.
    int touches = effectCount("touch.mp3");
    tap(testsupport::worldPointOf(right));
    tap(testsupport::worldPointOf(button(false)));
    EXPECT_EQ(effectCount("touch.mp3"), touches);
    EXPECT_EQ(effectCount("true5.mp3"), 1);
    advance(2.1);
    // Phase 2, not 3: the extra taps have not answered the next panel either.
    EXPECT_EQ(game->getAnswerPhase(), 2);
}

TEST_F(G21Test, FigureTapWhileLockedDoesNothing) {
    start(stageData());
    // At 3 s the friends are still walking in, well before the panel opens at 10.6 s, so the input
    // is locked.
    advance(3.0);
    ASSERT_TRUE(game->isInputLocked());
    int touches = effectCount("touch.mp3");
    // The callback is called directly, so it is the game's own lock that must refuse the tap, not
    // the touch handling before it.
    game->clickBtnCallback(game->getBoat()->getChildren().at(0), Phase::ENDED);
    EXPECT_EQ(effectCount("touch.mp3"), touches);
}

TEST_F(G21Test, PlayTypeTwoForfeitsTheRoundAfterAWrongCount) {
    start(stageData("3", "2", "1"));
    answer(false);
    EXPECT_FALSE(game->isRoundClean());
    // The wrong count does not end the round: the right count and the total are still asked.
    answer(true);
    answer(true);
    // Two sounds, for the right count and the total; the wrong left count adds none.
    EXPECT_EQ(effectCount("true5.mp3"), 2);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 20.0));
    // The total was right, yet the round earns no 20 points and no right star, and it is pictured
    // like a wrong one.
    EXPECT_EQ(game->getScore(), 40);
    EXPECT_EQ(game->getStarBar()->getCurrentRightStar(), 0);
    EXPECT_TRUE(std::filesystem::exists(Global::screenShotPath(1)));
}

TEST_F(G21Test, PlayTypeOneIgnoresAWrongCount) {
    start(stageData("3", "1", "1"));
    // Both counts are answered wrong and only the total right; under play type 1 that still earns
    // the 20 points.
    playRound(true, false);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 20.0));
    EXPECT_EQ(game->getScore(), 60);
}

TEST_F(G21Test, TeachingRoundIsNotScoredAndIsFollowedByTheCountedRounds) {
    start(stageData("3", "1", "1", "1"));
    EXPECT_TRUE(game->isTeaching());
    EXPECT_TRUE(testsupport::findByName(game, "skipButton")->isVisible());
    ASSERT_TRUE(waitForPanel());
    // The hand points at the right answer after 5 s.
    advance(5.1);
    EXPECT_TRUE(game->getTeachingHand()->isVisible());
    // The total is wrong on purpose: a scored round would leave a star and a picture behind.
    playRound(false);
    ASSERT_TRUE(runUntil([this] { return !game->isTeaching(); }, 20.0));
    EXPECT_EQ(game->getRoundCounter(), 1);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 0);
    EXPECT_EQ(game->getScore(), 40);
    EXPECT_FALSE(std::filesystem::exists(Global::screenShotPath(0)));
    playRound(true);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 20.0));
    EXPECT_EQ(game->getScore(), 60);
}

struct SkipCase {
    const char* name;
    // Seconds from the start of the play to the skip: 10.5 falls just before the panel opens at
    // 10.6, and 12.0 after it.
    double after;
};
class G21Skip : public G21Test, public ::testing::WithParamInterface<SkipCase> {};
TEST_P(G21Skip, StartsTheFirstCountedRound) {
    start(stageData("3", "1", "3", "1"));
    advance(GetParam().after);
    ASSERT_TRUE(game->isTeaching());
    tap(testsupport::worldPointOf(testsupport::findByName(game, "skipButton")));
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getRoundCounter(), 1);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    EXPECT_FALSE(game->getTeachingHand()->isVisible());
    EXPECT_EQ(game->getAnswerPhase(), 1);
    EXPECT_EQ(game->getBoat()->getChildByName("leftTip"), nullptr);
    EXPECT_EQ(game->getBoat()->getChildByName("rightTip"), nullptr);
    // The new round scores.
    playRound(true);
    // Long enough for anything still pending from the skipped round to show itself; the score must
    // stay at 40 + 20 for the one right total.
    advance(13.0);
    EXPECT_EQ(game->getScore(), 60);
}
INSTANTIATE_TEST_SUITE_P(Moments, G21Skip,
                         ::testing::Values(SkipCase{"actingOut", 1.0}, SkipCase{"signShown", 10.5},
                                           SkipCase{"waitingForAnswer", 12.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(G21Test, SkipDuringPhaseTwoRemovesTheRightSign) {
    start(stageData("3", "1", "3", "1"));
    answer(true);
    // The right sign appears only after the left count is answered, so the skip waits for it
    // instead of for a fixed time.
    ASSERT_TRUE(runUntil([this] { return game->getBoat()->getChildByName("rightTip") != nullptr; }, 20.0));
    tap(testsupport::worldPointOf(testsupport::findByName(game, "skipButton")));
    EXPECT_EQ(game->getBoat()->getChildByName("rightTip"), nullptr);
    EXPECT_EQ(game->getAnswerPhase(), 1);
}

struct FaultCase {
    const char* name;
    const char* questions;
    const char* playType;
    const char* logged;
};
class G21Fault : public G21Test, public ::testing::WithParamInterface<FaultCase> {};
TEST_P(G21Fault, EndsThePlayWithTheScoreSoFar) {
    start(stageData(GetParam().questions, GetParam().playType));
    // The fault must show within 1 s, before the first walk-in at 2 s.
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 1.0));
    // No round was played, so the score is still the starting 40.
    EXPECT_EQ(game->getScore(), 40);
    EXPECT_TRUE(logContains(GetParam().logged)) << GetParam().logged;
    EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
    EXPECT_EQ(effectCount("sound_fail.mp3"), 0);
}
INSTANTIATE_TEST_SUITE_P(
    Data, G21Fault,
    ::testing::Values(FaultCase{"noQuestion", "", "1", "the stage names no question"},
                      FaultCase{"unknownId", "77", "1", "the question id is not in the bank"},
                      FaultCase{"noVariants", "10", "1", "the question has no variants"},
                      FaultCase{"shortVariant", "6", "1", "the variant has too few fields"},
                      FaultCase{"countPastTheBoat", "8", "1", "a figure count of 13 is outside 0..12"},
                      FaultCase{"playTypeThree", "3", "3", "has no play type 3"},
                      FaultCase{"playTypeZero", "3", "0", "has no play type 0"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(G21Test, MissingQuestionBankEndsThePlay) {
    // The month gets a folder without a question bank. It must be made current before start(),
    // which loads the stage.
    std::filesystem::create_directories(tempDir() + "Smarch");
    Global::getInstance()->setCurMonthStr("Smarch");
    start(stageData());
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 1.0));
    EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
}

// An answer button or the number strip shrunk to 1 x 1: no answer a finger can tap or a child
// can read, so the play ends as damaged content.
TEST_F(G21Test, AnswersTooSmallToTapOrReadEndThePlay) {
    // The start is handed over as a callable and does not run here, so the helper decides when the
    // game is created.
    expectDamageEndsThePlay({{Damage::Shrunk, "September/G21Arithmetic/g21_answer_0.png"},
                             {Damage::Shrunk, "September/G21Arithmetic/g21_num_0.png"}},
                            [this] { return start(stageData()); });
}

}  // namespace
