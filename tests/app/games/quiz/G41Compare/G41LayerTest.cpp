/*
 * Plays the comparison quiz on simulated time and checks its rounds, scores, sounds and stored
 * screenshots. The question and the asked picture are drawn at random, so the fixture reads both
 * from the game's log and works out from them which picture to tap. Tests start a stage, advance
 * past the 5 s opening, then alternate between answering and waiting for the next round. The waits
 * sit just before or after a deadline, so a change to the game's delays has to be carried over
 * here.
 */
#include <filesystem>
#include <string>

#include "../../DemoGameTest.h"
#include "StarLayer1.h"
#include "Utilities/TextFormat.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include "games/quiz/G41Compare/G41Layer.h"
#include "games/quiz/QuizFrame/QuizFrame.h"
#include "support/LayoutCheck.h"

namespace {

class G41Test : public DemoGameTest<G41Layer> {
protected:
    G41Test() : DemoGameTest("March") {}

    // Takes the latest logged value, so it describes the current round once that round has written
    // its log lines.
    int question() const { return lastLogged("quenstions[currentStage-1] = "); }
    int asked() const { return lastLogged("currentRightIndex = "); }

    // Null until the round's pictures are on the scene; callers have to check it before they use
    // the node.
    engine::Node* picture(int tag) {
        auto hits = testsupport::findAll(game, [tag](engine::Node* n) { return n->getName() == "ITEM" && n->getTag() == tag; });
        return hits.empty() ? nullptr : hits.front();
    }

    /// The tag that answers the round: the asked picture, or picture 2 for a three-picture
    /// question asked for a fourth.
    int rightTag() const { return question() <= 3 && asked() == 4 ? 2 : asked(); }
    // Picks 3 when 1 is right and 1 otherwise. Both tags exist in three-picture and four-picture
    // questions, so the tap lands on a real picture.
    int wrongTag() const { return rightTag() == 1 ? 3 : 1; }

    /// The question written over the pictures while it shows; "" when hidden.
    std::string questionWords() {
        auto hits = testsupport::findAll(game, [](engine::Node* n) { return n->getName() == "questionCard"; });
        auto* card = hits.empty() ? nullptr : dynamic_cast<engine::Label*>(hits.front());
        return card && testsupport::isShown(card) ? card->getString() : "";
    }

    /// Waits for the round's pictures to take taps (2 s after it starts) and taps one.
    void answer(bool right) {
        advance(2.05);
        engine::Node* target = picture(right ? rightTag() : wrongTag());
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_NE(target, nullptr);
        tap(testsupport::worldPointOf(target));
    }
};

class G41Score : public G41Test, public ::testing::WithParamInterface<int> {};
// The first rounds are answered right and the rest wrong, as many right as the parameter says.
// With 2 rights the score is 40 + 20 * 2 = 80, and one right tap is enough for the winning sound.
TEST_P(G41Score, ThreeRoundsScoreFortyAndTwentyARightTap) {
    const int rights = GetParam();
    start("1");
    advance(4.9);
    EXPECT_EQ(picture(1), nullptr) << "no picture before 5 s";
    advance(0.2);
    for (int round = 1; round <= 3; ++round) {
        answer(round <= rights);
        advance(round < 3 ? 2.0 : 3.1);  // the next round 2 s after the tap; the end 3 s after the last
    }
    ASSERT_TRUE(game->isFinished());
    EXPECT_EQ(game->getScore(), 40 + 20 * rights);
    EXPECT_EQ(Global::getInstance()->gameScore, 40 + 20 * rights);
    EXPECT_EQ(effectCount("sound_fail.mp3"), rights < 1 ? 1 : 0);
    EXPECT_EQ(effectCount("sound_win.mp3"), rights >= 1 ? 1 : 0);
    EXPECT_EQ(effectCount("G22Magic2/audio/g41_sound_right.mp3"), rights);
    EXPECT_EQ(effectCount("G22Magic2/audio/g41_sound_wrong.mp3"), 3 - rights);
    advance(1.0);
    // A wrong tap stores a picture under its round's number. With one right answer round 1 has no
    // file, while rounds 2 and 3 do.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(std::filesystem::exists(Global::screenShotPath(n)), n > rights) << "round " << n;
}
INSTANTIATE_TEST_SUITE_P(Rights, G41Score, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param) + "right"; });

TEST_F(G41Test, ThePracticeRoundJudgesNothingAndAsksItsQuestionAgain) {
    start("2", "3", "1");
    advance(5.1);
    const int practiced = question();
    // The wrong picture is tapped on purpose: practice still plays the right sound and stores no
    // screenshot.
    answer(false);
    advance(0.3);
    EXPECT_EQ(effectCount("g41_sound_right.mp3"), 1);
    EXPECT_EQ(effectCount("voice_gai_teach.mp3"), 1);
    EXPECT_FALSE(std::filesystem::exists(Global::screenShotPath(1)));
    // Together with the 0.3 s above this passes the 2 s between a tap and the next round, so the
    // log now holds the first scored round.
    advance(2.0);
    EXPECT_EQ(question(), practiced) << "the first scored round asks the practice question";
    answer(false);
    advance(0.3);
    EXPECT_TRUE(std::filesystem::exists(Global::screenShotPath(1)));
    EXPECT_EQ(game->getScore(), 40);
}

// Every question voice of the demo has its words, so that what is compared can be read.
TEST_F(G41Test, EveryQuestionOfTheDemoSaysWhatItAsks) {
    for (int q = 1; q <= 6; ++q)
        for (int r = 1; r <= 4; ++r)
            EXPECT_NE(quizframe::spokenWords(format("March/G41Compare/audio/g41_voice_q%d_%d.mp3", q, r)), "")
                << "question " << q << " asking for " << r;
}

// Each round writes what its voice asks; once a tap is taken the picture asked for stands out,
// in the practice round as in the scored ones, the others fading back.
TEST_F(G41Test, EachRoundWritesItsQuestionAndATapShowsThePictureAskedFor) {
    start("3", "3", "1");
    advance(5.1);
    // Round 0 is the practice round and 1 to 3 are the scored ones; even rounds are answered
    // right, odd ones wrong.
    for (int round = 0; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const std::string voice = format("March/G41Compare/audio/g41_voice_q%d_%d.mp3", question(), asked());
        EXPECT_EQ(questionWords(), engine::FileUtils::getInstance()->getStringFromFile(
                                       voice.substr(0, voice.size() - 4) + ".txt"));
        answer(round % 2 == 0);
        advance(0.5);
        for (int tag = 1; tag <= (question() <= 3 ? 3 : 4); ++tag) {
            engine::Node* shown = picture(tag);
            ASSERT_NE(shown, nullptr);
            if (tag == rightTag())
                EXPECT_EQ(shown->getOpacity(), 255) << "picture " << tag << " was asked for";
            else
                EXPECT_LT(shown->getOpacity(), 160) << "picture " << tag << " was not asked for";
        }
        // 0.5 + 1.6 = 2.1 s after the tap, just past the start of the next round, whose question
        // the next pass reads.
        advance(1.6);
    }
}

TEST_F(G41Test, OneRoundWithPracticeEndsThreeSecondsAfterThePractice) {
    start("3", "1", "1");
    advance(5.1);
    answer(true);
    // 2.9 s and then 3.1 s after the tap lie on both sides of the 3 s end. The right practice tap
    // adds nothing to the base score of 40.
    advance(2.9);
    EXPECT_FALSE(game->isFinished());
    advance(0.2);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(game->getScore(), 40);
}

TEST_F(G41Test, TapsWhileBusyAreIgnoredAndACancelRestoresThePicture) {
    start("1");
    advance(5.1);
    engine::Node* first = picture(1);
    ASSERT_NE(first, nullptr);
    tap(testsupport::worldPointOf(first));  // still busy: nothing judged
    advance(0.3);
    EXPECT_EQ(effectCount("g41_sound_right.mp3") + effectCount("g41_sound_wrong.mp3"), 0);
    EXPECT_FLOAT_EQ(first->getScale(), 0.5f);
    advance(2.0);
    // The finger stays down while the picture grows from its resting scale of 0.5; the cancel has
    // to bring it back without an answer.
    touchBegin(0, testsupport::worldPointOf(first));
    advance(0.3);
    EXPECT_GT(first->getScale(), 0.55f);
    touchCancel(0, testsupport::worldPointOf(first));
    advance(0.3);
    EXPECT_FLOAT_EQ(first->getScale(), 0.5f);
}

TEST_F(G41Test, StageDataOutsideTheSetsEndsThePlayWithALogLine) {
    // The accepted question groups are 1 to 3, so these two lie just outside either end. The log
    // is cleared for each, or the first one's line would satisfy the second check.
    for (const char* questions : {"0", "4"}) {
        clearLog();
        start(questions);
        step(2);
        EXPECT_TRUE(game->isEndingForDataFault()) << questions;
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << questions;
        game->removeFromParent();
    }
    start("1", "7");
    step(2);
    EXPECT_TRUE(game->isEndingForDataFault());
}

}  // namespace
