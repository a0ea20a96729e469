/*
 * Plays the addition game against the clock and checks its panel, score, sounds, figures, teaching
 * round and skip button. Tests pick a question by its id, start a play and advance to known
 * moments of the round; the panel times below set most of these moments. A round runs from the
 * story and the counting to the unlocked panel, then to the answer, and the next round or the end
 * follows 12 s later. Parameterised suites repeat one play over several scores, play types,
 * questions, tap times or skip times.
 */
#include <filesystem>
#include <string>

#include "games/arithmetic/AnswerPanel/AnswerPanelGameTest.h"
#include "StarLayer1.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonAnimationState.h"
#include "games/arithmetic/AnswerPanel/GroupSlotTable.h"
#include "games/arithmetic/G31Addition/G31Layer.h"

namespace {

using Phase = engine::ui::Widget::TouchEventType;
using G31Test = AnswerPanelGameTest<G31Layer>;

// Question 1 is 2 + 1 = 3 with the wrong sums 2, 4 and 5: the normal panel unlocks at
// 20 + 0.2 x 3 + 0.1 s, the teaching panel at 34 + 0.8 x 3 + 0.1 s; a round ends 12 s after its answer.
constexpr double kNormalPanel = 20.7;
// For the sum 3 this is 34 + 2.4 + 0.1. Both panel times depend on the sum, so they hold for
// question 1 but not for a question with another sum.
constexpr double kTeachingPanel = 36.5;

// The parameter is how many of the three rounds are answered rightly, from none to all.
class G31Score : public G31Test, public ::testing::WithParamInterface<int> {};
TEST_P(G31Score, EachRightSumLightsAStarAndAddsTwenty) {
    start("1");
    playAndExpectScore(3, GetParam(), 12.0);
}
INSTANTIATE_TEST_SUITE_P(RightSums, G31Score, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "right"; });

class G31PlayType : public G31Test, public ::testing::WithParamInterface<const char*> {};
TEST_P(G31PlayType, EveryPlayTypePlaysTheSameGame) {
    // The arguments are the question ids, the rounds, the teaching flag and the play type. Even a
    // type that is no number has to play the same game.
    start("1", "1", "0", GetParam());
    ASSERT_TRUE(waitForPanel());
    // A multiset keeps repeated numbers, so a panel showing one value twice would fail here.
    EXPECT_EQ(panelNumbers(), (std::multiset<int>{2, 3, 4, 5}));
    answer(true);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 13.0));
    EXPECT_EQ(game->getScore(), 60);
}
INSTANTIATE_TEST_SUITE_P(Types, G31PlayType, ::testing::Values("0", "1", "2", "9", "text"),
                         [](const auto& info) { return std::string("type_") + info.param; });

TEST_F(G31Test, NormalRoundWritesTheSignAndUnlocksThePanelAfterTheQuestion) {
    start("1");
    EXPECT_EQ(effectCount("g31_voice_story_1.mp3"), 1);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    // The checks at 20.4 s and 20.9 s bracket the unlock at 20.7 s.
    advance(kNormalPanel - 0.3);
    EXPECT_TRUE(game->isInputLocked());
    EXPECT_EQ(game->getLeftCountLabel()->getString(), "2");
    EXPECT_EQ(game->getRightCountLabel()->getString(), "1");
    EXPECT_EQ(effectCount("g31_voice_question_2.mp3"), 1);
    advance(0.5);
    EXPECT_FALSE(game->isInputLocked());
    // The left figures stand on their places of a group of two, the right one mirrored.
    EXPECT_EQ(game->getFigure(false, 1)->getPosition(), groupslots::place(2, 1));
    EXPECT_EQ(game->getFigure(true, 0)->getPosition(), groupslots::place(1, 0, true));
    EXPECT_EQ(game->getFigure(false, 0)->getName(), "std1");
    // The story line plays once a play, not at every round start.
    answer(true);
    // Just past the 12 s that a round lasts after its answer, so round 2 has begun.
    advance(12.1);
    EXPECT_EQ(game->getRoundCounter(), 2);
    EXPECT_EQ(effectCount("g31_voice_story_1.mp3"), 1);
}

// A question isn't drawn twice running while another is available, and before the first draw 0
// counts as the last one. With the ids 0 and 5, the first round therefore has to take 5 and the
// second 0.
TEST_F(G31Test, TheFirstDrawComparesWithZero) {
    start("0_5");
    EXPECT_EQ(game->getLastQuestionId(), 5);
    answer(true);
    advance(12.1);
    EXPECT_EQ(game->getLastQuestionId(), 0);
}

// With 0 as the only id there is nothing else to draw, so the rule against repeats must not block
// the play.
TEST_F(G31Test, ASingleIdZeroPlaysEveryRound) {
    start("0", "2");
    EXPECT_EQ(game->getLastQuestionId(), 0);
    answer(true);
    advance(12.1);
    EXPECT_EQ(game->getLastQuestionId(), 0);
    EXPECT_EQ(game->getRoundCounter(), 2);
}

// The sum is the one played, which may differ from the stated one, and the panel holds the right
// sum along with the wrong ones. An empty logged text means the row expects no particular message.
struct DrawCase {
    const char* name;
    const char* question;
    int sum;
    std::multiset<int> panel;
    const char* logged;
};
class G31Draw : public G31Test, public ::testing::WithParamInterface<DrawCase> {};
TEST_P(G31Draw, NoWrongButtonShowsTheSum) {
    const DrawCase& c = GetParam();
    start(c.question);
    EXPECT_EQ(game->getQuestion().sumCount, c.sum);
    expectPanel(c.sum, c.panel, c.logged);
}
// Question 20 states 9 for 3 + 4, so 7 is played beside 5, 6 and 8. Question 21 offers its own sum
// 7 as a wrong value, and 10 is shown in its place.
INSTANTIATE_TEST_SUITE_P(
    Lines, G31Draw,
    ::testing::Values(DrawCase{"plain", "1", 3, {2, 3, 4, 5}, ""},
                      DrawCase{"sumOffItsParts", "20", 7, {5, 6, 7, 8},
                               "question 20 gives the sum 9 for 3 + 4; 7 is played"},
                      DrawCase{"wrongEqualToTheSum", "21", 7, {7, 8, 9, 10},
                               "question 21 offers the right answer 7 as a wrong one; 10 shown instead"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(G31Test, AnEmptyAndAFullGroup) {
    start("22");
    ASSERT_TRUE(waitForPanel());
    EXPECT_EQ(game->getLeftCountLabel()->getString(), "0");
    // An empty group still has its twelve figure objects; they are hidden rather than absent.
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(game->getFigure(false, i)->isVisible());
    clearLog();
    start("23");
    ASSERT_TRUE(waitForPanel());
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(game->getFigure(true, i)->getPosition(), groupslots::place(12, i, true)) << i;
        EXPECT_TRUE(game->getFigure(true, i)->isVisible());
    }
}

TEST_F(G31Test, MoreFiguresThanTheBoatHoldsEndThePlay) {
    start("24");
    // The fault has to show within a second, long before a panel could unlock.
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 1.0));
    EXPECT_TRUE(logContains("a figure count of 13 is outside 0..12"));
    EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
}

TEST_F(G31Test, AWrongSumGraysTheButtonCountsAloudAndStillFliesTheSumOntoTheSign) {
    start("1");
    ASSERT_TRUE(waitForPanel());
    engine::ui::Button* wrong = button(false);
    engine::Node* sumLabel = button(true)->getChildByName("answerLabel");
    // The right button's label is watched although the wrong button is tapped, since the sum flies
    // to the sign after a mistake too.
    engine::Vec2 before = sumLabel->getPosition();
    tap(testsupport::worldPointOf(wrong));
    EXPECT_EQ(effectCount("false2.mp3"), 1);
    EXPECT_EQ(game->getFigure(false, 0)->getCurrent()->animationName(), "cry1");
    advance(0.6);
    // The waits add up to 0.6, 1.6 and 2.6 s after the tap, and one more voice is due by each:
    // first the two wrong-answer lines, then the spoken sum 3.
    EXPECT_EQ(effectCount("g31_voice_wrong_1.mp3"), 1);
    EXPECT_EQ(effectCount("g31_voice_wrong_2.mp3"), 0);
    advance(1.0);
    EXPECT_EQ(effectCount("g31_voice_wrong_2.mp3"), 1);
    advance(1.0);
    EXPECT_EQ(effectCount("sound_num_3.mp3"), 1);
    EXPECT_LT(wrong->getColor().g, 200);
    EXPECT_NE(sumLabel->getPosition(), before);
    EXPECT_FLOAT_EQ(sumLabel->getScale(), 1.2f);
    // The figure's name holds its state, not its running animation, so it is still std1 after the
    // crying.
    EXPECT_EQ(game->getFigure(false, 0)->getName(), "std1");
}

// state is the figure's name when the tap comes, and playing is the animation expected afterwards.
// At 2.5 s the figure is walking and the tap only makes a sound, so walk0 goes on; at 8 s it is
// standing and changes to click0.
struct TapCase {
    const char* name;
    double at;
    const char* state;
    const char* playing;
};
class G31FigureTap : public G31Test, public ::testing::WithParamInterface<TapCase> {};
TEST_P(G31FigureTap, IsTakenWhileThePanelIsLocked) {
    const TapCase& c = GetParam();
    start("1");
    advance(c.at);
    ASSERT_TRUE(game->isInputLocked());
    engine::SkeletonAnimation* figure = game->getFigure(false, 0);
    ASSERT_EQ(figure->getName(), c.state);
    // The callback is called directly, so the test doesn't depend on hitting a figure that is
    // still moving.
    game->clickBtnCallback(figure->getChildByName("LEFT"), Phase::ENDED);
    EXPECT_EQ(effectCount("touch.mp3"), 1);
    EXPECT_TRUE(logContains(std::string("name = ") + c.state));
    EXPECT_EQ(figure->getCurrent()->animationName(), c.playing);
}
INSTANTIATE_TEST_SUITE_P(States, G31FigureTap,
                         ::testing::Values(TapCase{"walkingOnlySounds", 2.5, "walk0", "walk0"},
                                           TapCase{"standingPlaysClick", 8.0, "std1", "click0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The advances add up to moments counted from the start of the round, and each check relies on
// those before it; changing one wait shifts all the later ones.
TEST_F(G31Test, TeachingTimelineOnTheClock) {
    start("1", "1", "1");
    EXPECT_TRUE(testsupport::findByName(game, "skipButton")->isVisible());
    advance(10.8);
    EXPECT_EQ(game->getBoat()->getChildByName("leftTip"), nullptr);
    advance(0.2);  // 11.0: the left tip and its voice
    EXPECT_NE(game->getBoat()->getChildByName("leftTip"), nullptr);
    EXPECT_EQ(effectCount("g31_voice_question_3.mp3"), 1);
    advance(1.0);  // 12.0: the hand taps the first figure (11.9 .. 12.4)
    EXPECT_TRUE(game->getCountingHand(false)->isVisible());
    EXPECT_EQ(game->getCountingHand(false)->getPosition(), groupslots::place(2, 0) + engine::Vec2(50.f, -50.f));
    advance(4.6);  // 16.6: the left number (15.1) has settled, the tip is gone
    EXPECT_EQ(game->getBoat()->getChildByName("leftTip"), nullptr);
    EXPECT_EQ(game->getLeftCountLabel()->getString(), "2");
    // Moves from 16.6 s to 36.2 s, still locked; the next step, to 36.7 s, passes the unlock at
    // 36.5 s.
    advance(kTeachingPanel - 16.6 - 0.3);
    EXPECT_TRUE(game->isInputLocked());
    advance(0.5);
    EXPECT_FALSE(game->isInputLocked());
    // Now at 41.8 s, about 5.3 s after the unlock with no answer given, the hand has come to help.
    advance(5.1);
    EXPECT_TRUE(game->getTeachingHand()->isVisible());
    answer(false);
    EXPECT_EQ(game->getStarBar()->getCurrentStar(), 0);
    // 9.1 s and then 12.1 s after the answer: the closing voice has played by the first, and the
    // first counted round has begun by the second.
    advance(9.1);
    EXPECT_EQ(effectCount("voice_gai_teach.mp3"), 1);
    advance(3.0);
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getRoundCounter(), 1);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    EXPECT_EQ(game->getScore(), 40);
    answer(true);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 13.0));
    EXPECT_EQ(game->getScore(), 60);
    EXPECT_FALSE(std::filesystem::exists(Global::screenShotPath(0)));
}

struct SkipCase {
    const char* name;
    double after;
};
// A skip has to clear whatever the teaching round has on screen at that moment, and the play must
// then run on to a normal score.
class G31Skip : public G31Test, public ::testing::WithParamInterface<SkipCase> {};
TEST_P(G31Skip, StartsTheFirstCountedRound) {
    start("1", "1", "1");
    advance(GetParam().after);
    ASSERT_TRUE(game->isTeaching());
    tap(testsupport::worldPointOf(testsupport::findByName(game, "skipButton")));
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(game->getRoundCounter(), 1);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    EXPECT_FALSE(game->getTeachingHand()->isVisible());
    EXPECT_FALSE(game->getCountingHand(false)->isVisible());
    EXPECT_FALSE(game->getCountingHand(true)->isVisible());
    EXPECT_EQ(game->getBoat()->getChildByName("leftTip"), nullptr);
    EXPECT_EQ(game->getBoat()->getChildByName("rightTip"), nullptr);
    // A counting step still pending from the teaching round would bring the hand back within this
    // second.
    advance(1.0);
    EXPECT_FALSE(game->getCountingHand(false)->isVisible());
    answer(true);
    ASSERT_TRUE(runUntil([this] { return game->isFinished(); }, 13.0));
    EXPECT_EQ(game->getScore(), 60);
}
// The last moment, 37 s, is after the teaching panel unlocks at 36.5 s, so skipping also has to
// work while an answer is awaited.
INSTANTIATE_TEST_SUITE_P(Moments, G31Skip,
                         ::testing::Values(SkipCase{"walking", 3.0}, SkipCase{"counting", 12.0},
                                           SkipCase{"rightTip", 27.5}, SkipCase{"waitingForAnswer", 37.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// An answer button or the number strip shrunk to 1 x 1: no answer a finger can tap or a child
// can read, so the play ends as damaged content.
TEST_F(G31Test, AnswersTooSmallToTapOrReadEndThePlay) {
    expectDamageEndsThePlay({{Damage::Shrunk, "September/G31Addition/g31_answer_0.png"},
                             {Damage::Shrunk, "September/G31Addition/g31_num_0.png"}},
                            [this] { return start("1"); });
}

}  // namespace
