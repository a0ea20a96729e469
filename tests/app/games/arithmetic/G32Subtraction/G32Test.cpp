/*
 * Plays G32Layer on the test's own clock and checks what it shows, plays and scores. Most tests
 * start a question by its id, advance to a known moment of the round, then answer and read the
 * result back from the game's getters, the log and the count of sounds played. Question 1 carries
 * most of them, so its timing constants decide how far each advance goes. Separate groups cover
 * corrected and refused question data, taps on the animals, the teaching round with its skip, and
 * damaged pictures.
 */
#include <filesystem>
#include <string>

#include "games/arithmetic/AnswerPanel/AnswerPanelGameTest.h"
#include "StarLayer1.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonAnimationState.h"
#include "games/arithmetic/G32Subtraction/G32Layer.h"

namespace {

using Phase = engine::ui::Widget::TouchEventType;
using G32Test = AnswerPanelGameTest<G32Layer>;

// Question 1 is 5 - 2 = 3 with the wrong answers 2, 4 and 6: the normal panel unlocks at 17.1 s,
// the teaching one at T2 + 5.1 s with T1 = 13.5 + 0.6 x 5 and T2 = T1 + 13.5 + 0.6 x 2; a round
// ends 8 s after its answer.
constexpr double kNormalPanel = 17.1;
constexpr double kT1 = 16.5;
constexpr double kT2 = 31.2;

// The parameter is how many of the three rounds are answered right, from none to all three. A
// first right answer takes the score from 40 to 60, as the teaching test also shows.
class G32Score : public G32Test, public ::testing::WithParamInterface<int> {};
TEST_P(G32Score, EachRightDifferenceLightsAStarAndAddsTwenty) {
    start("1");
    playAndExpectScore(3, GetParam(), 8.0);
}
INSTANTIATE_TEST_SUITE_P(RightDifferences, G32Score, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "right"; });

// Four values of the play type must give the same panel and the same score, so the value may not
// change the game. The play is one round long, hence a single right answer finishes it.
class G32PlayType : public G32Test, public ::testing::WithParamInterface<const char*> {};
TEST_P(G32PlayType, EveryPlayTypePlaysTheSameGame) {
    start("1", "1", "0", GetParam());
    ASSERT_TRUE(waitForPanel());
    // A multiset keeps repeated numbers, so a panel that showed one answer twice would fail here.
    EXPECT_EQ(panelNumbers(), (std::multiset<int>{2, 3, 4, 6}));
    answer(true);
    // The limit of 9 s leaves a second over the 8 s that a round runs on after its answer.
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 9.0));
    EXPECT_EQ(game->getScore(), 60);
}
INSTANTIATE_TEST_SUITE_P(Types, G32PlayType, ::testing::Values("0", "1", "2", "9"),
                         [](const auto& info) { return std::string("type_") + info.param; });

// The clock stops at 9.5 s, 12.5 s, 16.9 s and 17.3 s. The last two lie 0.2 s either side of the
// unlock at 17.1 s, so a lock that opens early or late is caught.
TEST_F(G32Test, NormalRoundShowsTheAnswersAtTwelveAndTakesThemAfterSeventeen) {
    start("1");
    EXPECT_EQ(effectCount("g32_voice_story_1.mp3"), 1);
    advance(9.5);
    EXPECT_EQ(game->getMinuendLabel()->getString(), "5");
    // With 5 - 2, animal 0 is one of the two that leave and is already down, while animal 2 is the
    // first of the three that stay standing.
    EXPECT_EQ(game->getAnimal(0)->getName(), "down0");
    EXPECT_EQ(game->getAnimal(2)->getName(), "std1");
    advance(3.0);  // 12.5: the numbers show, still locked
    EXPECT_EQ(panelNumbers(), (std::multiset<int>{2, 3, 4, 6}));
    EXPECT_TRUE(game->isInputLocked());
    advance(kNormalPanel - 12.5 - 0.2);
    EXPECT_TRUE(game->isInputLocked());
    EXPECT_EQ(game->getSubtrahendLabel()->getString(), "2");
    advance(0.4);
    EXPECT_FALSE(game->isInputLocked());
    EXPECT_EQ(effectCount("g32_voice_question_3.mp3"), 1);
    // The floe has come in and the animals stand in columns of three left of its corner.
    EXPECT_EQ(game->getAnimalFloe()->getPosition(), engine::Vec2(352.f, 290.f));
    EXPECT_EQ(game->getAnimal(4)->getPosition(), engine::Vec2(-165.f, -15.f));
    answer(true);
    // Just past the 8 s end of the round, so the second round has begun and its story voice has
    // played again.
    advance(8.1);
    EXPECT_EQ(game->getRoundCounter(), 2);
    EXPECT_EQ(effectCount("g32_voice_story_1.mp3"), 2);
}

// The stage text offers the ids 0 and 5, and the test expects 5. An id of 0 must lose the first
// draw, because it equals the last id before anything was drawn.
TEST_F(G32Test, TheFirstDrawComparesWithZero) {
    start("0_5");
    EXPECT_EQ(game->getLastQuestionId(), 5);
}

// One question line with the difference the game must play, the four numbers on its panel and the
// log text expected. An empty text stands for a line that needs no correction.
struct DrawCase {
    const char* name;
    const char* question;
    int difference;
    std::multiset<int> panel;
    const char* logged;
};
class G32Draw : public G32Test, public ::testing::WithParamInterface<DrawCase> {};
TEST_P(G32Draw, NoWrongButtonShowsTheDifference) {
    const DrawCase& c = GetParam();
    start(c.question);
    // The question must hold the corrected difference: for id 20 that is 6 - 2 = 4, not the 3
    // written in the data.
    EXPECT_EQ(game->getQuestion().difference, c.difference);
    expectPanel(c.difference, c.panel, c.logged);
}
INSTANTIATE_TEST_SUITE_P(
    Lines, G32Draw,
    ::testing::Values(DrawCase{"plain", "1", 3, {2, 3, 4, 6}, ""},
                      DrawCase{"differenceOffItsParts", "20", 4, {2, 4, 5, 6},
                               "question 20 gives the difference 3 for 6 - 2; 4 is played"},
                      DrawCase{"wrongEqualToTheDifference", "21", 4, {4, 5, 6, 7},
                               "question 21 offers the right answer 4 as a wrong one; 7 shown instead"}),
    [](const auto& info) { return std::string(info.param.name); });

// A question the game has to refuse, with a part of the log line that tells why.
struct FaultCase {
    const char* name;
    const char* question;
    const char* logged;
};
class G32Fault : public G32Test, public ::testing::WithParamInterface<FaultCase> {};
TEST_P(G32Fault, EndsThePlayWithTheScoreSoFar) {
    start(GetParam().question);
    // One second is far ahead of the panel at 17.1 s, so the fault has to be found as the round
    // starts and not when an answer is taken.
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 1.0));
    EXPECT_TRUE(logContains(GetParam().logged)) << GetParam().logged;
    EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
    // Ending on a data fault is not a lost game, so the failure sound must stay silent.
    EXPECT_EQ(effectCount("sound_fail.mp3"), 0);
}
INSTANTIATE_TEST_SUITE_P(Data, G32Fault,
                         ::testing::Values(FaultCase{"moreThanTheFloeHolds", "22", "a floe of 13 animals is outside 0..12"},
                                           FaultCase{"moreLeavingThanStanding", "23",
                                                     "4 animals cannot leave a floe of 3"},
                                           FaultCase{"unknownId", "77", "the question id is not in the bank"},
                                           FaultCase{"noQuestion", "", "the stage names no question"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer is judged at once, the counting is checked 2.6 s later and the emptied floe 7.6 s
// after the tap.
TEST_F(G32Test, AWrongAnswerCountsTheDifferenceAloudAndTheFloeClears) {
    start("1");
    ASSERT_TRUE(waitForPanel());
    engine::ui::Button* wrong = button(false);
    tap(testsupport::worldPointOf(wrong));
    EXPECT_EQ(effectCount("false2.mp3"), 1);
    EXPECT_EQ(game->getAnimal(3)->getCurrent()->animationName(), "cry0");
    advance(2.6);
    EXPECT_EQ(effectCount("g32_voice_wrong_1.mp3"), 1);
    EXPECT_EQ(effectCount("g32_voice_wrong_2.mp3"), 1);
    // The spoken number is the difference, 5 - 2 = 3.
    EXPECT_EQ(effectCount("sound_num_3.mp3"), 1);
    EXPECT_LT(wrong->getColor().g, 200);
    EXPECT_FLOAT_EQ(button(true)->getChildByName("answerLabel")->getScale(), 1.f);
    // Splashes heard so far are set aside, so that the three counted below belong to the animals
    // that were still on the floe.
    int splashes = effectCount("seasound.mp3");
    advance(5.0);  // 7.6 s after the answer: the three on the floe have jumped in and faded
    EXPECT_EQ(effectCount("seasound.mp3"), splashes + 3);
    // Animal 4 stayed and animal 0 left; both must have faded by now.
    EXPECT_EQ(game->getAnimal(4)->getOpacity(), 0);
    EXPECT_EQ(game->getAnimal(0)->getOpacity(), 0);
}

// At 10 s the panel is still locked, yet the animals answer to a touch. The callback is called
// directly with the child whose tag is the animal's index.
TEST_F(G32Test, AnAnimalTapIsTakenWhileLockedAndNotLogged) {
    start("1");
    advance(10.0);
    ASSERT_TRUE(game->isInputLocked());
    // The animation played depends on the animal's state: one that is down plays click1, a
    // standing one click0.
    for (auto [index, idle, tapped] : {std::tuple{0, "down0", "click1"}, std::tuple{3, "std1", "click0"}}) {
        engine::SkeletonAnimation* animal = game->getAnimal(index);
        ASSERT_EQ(animal->getName(), idle);
        game->clickBtnCallback(animal->getChildByTag(index), Phase::ENDED);
        EXPECT_EQ(animal->getCurrent()->animationName(), tapped);
    }
    EXPECT_EQ(effectCount("touch.mp3"), 2);
    EXPECT_FALSE(logContains("name = "));
}

// At 3.5 s animal 1 is still on its way. Its walk must not be replaced by a click animation,
// though the touch is heard.
TEST_F(G32Test, AWalkingAnimalTapOnlySounds) {
    start("1");
    advance(3.5);
    engine::SkeletonAnimation* animal = game->getAnimal(1);
    ASSERT_EQ(animal->getName(), "walk0");
    game->clickBtnCallback(animal->getChildByTag(1), Phase::ENDED);
    EXPECT_EQ(effectCount("touch.mp3"), 1);
    EXPECT_EQ(animal->getCurrent()->animationName(), "walk0");
}

// Each advance is the wanted moment less the time already reached. The stops are 10.6, 11.7, 17.9,
// 27.1, 36.2, 36.5 and 42.5 s, and the panel opens between the fifth and sixth, at 31.2 + 5.1 =
// 36.3 s.
TEST_F(G32Test, TeachingTimelineOnTheClock) {
    start("1", "1", "1");
    EXPECT_TRUE(testsupport::findByName(game, "skipButton")->isVisible());
    advance(10.6);
    EXPECT_NE(game->getAnimalFloe()->getChildByName("leftTip"), nullptr);
    EXPECT_EQ(effectCount("g32_voice_question_4.mp3"), 1);
    advance(1.1);  // 11.7: the hand taps the first animal
    EXPECT_TRUE(game->getCountingHand()->isVisible());
    EXPECT_EQ(game->getCountingHand()->getPosition(), game->getAnimal(0)->getPosition() + engine::Vec2(50.f, -50.f));
    advance(kT1 + 1.4 - 11.7);  // the first number has settled: the tip is gone
    EXPECT_EQ(game->getAnimalFloe()->getChildByName("leftTip"), nullptr);
    EXPECT_EQ(game->getMinuendLabel()->getString(), "5");
    advance(kT1 + 10.6 - (kT1 + 1.4));
    EXPECT_NE(game->getAnimalFloe()->getChildByName("rightTip"), nullptr);
    advance(kT2 + 5.0 - (kT1 + 10.6));
    EXPECT_TRUE(game->isInputLocked());
    advance(0.3);
    EXPECT_FALSE(game->isInputLocked());
    advance(6.0);
    EXPECT_FALSE(game->getTeachingHand()->isVisible());
    answer(true);
    // The right answer of the teaching round earns neither points nor a star; the score stays at
    // 40.
    EXPECT_EQ(game->getScore(), 40);
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 0);
    advance(5.1);
    EXPECT_EQ(effectCount("voice_gai_teach.mp3"), 1);
    advance(3.0);
    EXPECT_FALSE(game->isTeaching());
    // Counting starts after the teaching round, so the next round is number 1 and its right answer
    // brings 60.
    EXPECT_EQ(game->getRoundCounter(), 1);
    answer(true);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 9.0));
    EXPECT_EQ(game->getScore(), 60);
}

// The parameter is the moment of the skip: near the start, while the hand taps the first animal
// under the left tip, with the right tip up, and after the teaching panel has opened at 36.3 s.
class G32Skip : public G32Test, public ::testing::WithParamInterface<double> {};
TEST_P(G32Skip, StartsTheFirstCountedRound) {
    start("1", "1", "1");
    advance(GetParam());
    ASSERT_TRUE(game->isTeaching());
    tap(testsupport::worldPointOf(testsupport::findByName(game, "skipButton")));
    // Checked without advancing the clock: the skip must leave teaching and clear the hand and
    // both tips at once, or they would stay in the counted round.
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getRoundCounter(), 1);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    EXPECT_FALSE(game->getCountingHand()->isVisible());
    EXPECT_EQ(game->getAnimalFloe()->getChildByName("leftTip"), nullptr);
    EXPECT_EQ(game->getAnimalFloe()->getChildByName("rightTip"), nullptr);
    answer(true);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 9.0));
    EXPECT_EQ(game->getScore(), 60);
}
// Test names may not contain a dot, so the moment is written in tenths of a second.
INSTANTIATE_TEST_SUITE_P(Moments, G32Skip, ::testing::Values(1.0, 11.7, 27.5, 37.0),
                         [](const auto& info) { return "at" + std::to_string(static_cast<int>(info.param * 10)); });

// An answer button or the number strip shrunk to 1 x 1: no answer a finger can tap or a child
// can read, so the play ends as damaged content.
TEST_F(G32Test, AnswersTooSmallToTapOrReadEndThePlay) {
    expectDamageEndsThePlay({{Damage::Shrunk, "September/G32Subtraction/g32_answer_0.png"},
                             {Damage::Shrunk, "September/G32Subtraction/g32_num_0.png"}},
                            [this] { return start("1"); });
}

}  // namespace
