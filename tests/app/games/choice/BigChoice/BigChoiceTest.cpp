/*
 * Tests the queue game from its round rules up to whole plays on a running scene. The rules are
 * called directly on a QueueRound, while the plays go through the fixture, which starts the layer,
 * waits until it takes touches and taps an animal or a number. In way 1 the tapped animal is the
 * answer, in way 2 a numbered button is. Some tests first write their own round file, which has to
 * be in place before the layer starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "games/choice/ChoiceFrame/ChoiceGameTest.h"
#include "games/choice/ChoiceFrame/QuestionWords.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "StarLayer1.h"
#include "games/choice/BigChoice/BigChoiceData.h"
#include "games/choice/BigChoice/BigChoiceLayer.h"

namespace {

using engine::Vec2;

// Every star bar under `root`.
std::vector<StarLayer1*> starBars(engine::Node* root) {
    // Walks the tree depth first and includes the root itself, so a second bar left behind at any
    // depth is counted too.
    std::vector<StarLayer1*> found;
    if (auto* bar = dynamic_cast<StarLayer1*>(root)) found.push_back(bar);
    for (engine::Node* child : root->getChildren()) {
        std::vector<StarLayer1*> below = starBars(child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// The stage has three rounds, whatever the way and question type.
std::map<std::string, std::string> queueStage(int way, int question) {
    return {{"GTpIdx", std::to_string(way)}, {"GQuestIdx", std::to_string(question)}, {"StageNum", "3"}};
}

// Adds starting, round files and taps of the queue game to the shared choice fixture. The scene
// holds the layer, and the pointer here follows the latest one started.
class BigChoiceTest : public ChoiceGameTest {
protected:
    BigChoiceLayer* start(int way, int question = 1) {
        // Tests start several games in a loop; the earlier layer has to leave the scene first, or
        // two games would run and take touches together.
        if (game) game->removeFromParent();
        game = BigChoiceLayer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game, 10);
        auto data = queueStage(way, question);
        game->loadInfoStartGame(data);
        return game;
    }
    bool waitForTouch() { return runUntil([this] { return game->isTouchEnabled(); }, 20.0); }
    // Replaces the round file the game reads, with the row sizes from the top under "animal" and
    // the asked group and place under "pos". Call it before start(), since the game reads the file
    // while starting.
    void writeQueue(std::initializer_list<int> rows, std::initializer_list<int> pos) {
        const std::string body = list("animal", rows) + list("pos", pos);
        const std::string dir = tempDir() + "September/BigChioce/plist/";
        engine::FileUtils::getInstance()->createDirectory(dir);
        std::ofstream(dir + "0_0.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                         << body << "</dict></plist>\n";
        // File lookups are cached, so without this a path found earlier could still lead to the
        // old file.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // The index counts through the whole queue from the top row, as the right tag does.
    void tapAnimal(int index) { tap(testsupport::worldPointOf(game->getBlankButtons()[index])); }
    // Number buttons are indexed by the value they show, 0 to 6.
    void tapValue(int value) { tap(testsupport::worldPointOf(game->getAnswerButtons()[value])); }

    BigChoiceLayer* game = nullptr;
};

// Groups are numbered from the bottom, 3 being the top row, and places count from 1. With rows of
// 3, 5 and 4, group 2 place 5 gives 3 + 5 - 1 = 7. A group or place outside the queue gives -1.
TEST(BigChoiceData, RightTagCountsRowsFromTheTop) {
    QueueRound round;
    round.rows[0] = 3, round.rows[1] = 5, round.rows[2] = 4;
    struct Case {
        int group, place, tag;
    } cases[] = {{3, 1, 0}, {3, 3, 2}, {2, 1, 3}, {2, 5, 7}, {1, 4, 11}, {1, 5, -1}, {2, 0, -1}, {4, 1, -1}, {0, 1, -1}};
    for (const Case& c : cases) {
        round.group = c.group, round.place = c.place;
        EXPECT_EQ(bigchoice::rightTag(round), c.tag) << c.group << "," << c.place;
    }
    std::string why;
    round.group = 2, round.place = 3;
    EXPECT_TRUE(bigchoice::checkWay(round, 1, 1, why));
    round.rows[1] = 1;
    EXPECT_FALSE(bigchoice::checkWay(round, 2, 1, why)) << "the angry animal needs a row B of two";
    // In a row B of eight the angry animal can stand eighth. Question type 1 then asks for 8 - 1 =
    // 7, which has no button, while type 2 asks for 8 - 2 = 6, which has one.
    round.rows[1] = 8;
    EXPECT_FALSE(bigchoice::checkWay(round, 2, 1, why)) << "7 is past the buttons 0..6";
    EXPECT_TRUE(bigchoice::checkWay(round, 2, 2, why)) << "question type 2 asks at most 6";
    EXPECT_FALSE(bigchoice::checkWay(round, 2, 3, why));
    EXPECT_EQ(bigchoice::springRowMax("April"), 6);
    // A month with the value 0 plays row B as its file gives it.
    EXPECT_EQ(bigchoice::springRowMax("September"), 0);
}

// Plays right, wrong, right. The wrong round is not repeated, so the play still ends after three
// rounds, with 60 + 20 = 80.
TEST_F(BigChoiceTest, WayOneJudgesOnTouchEndedAndAlwaysPlaysThreeRounds) {
    start(1);
    // The rows of 3, 5 and 4 animals add up to twelve.
    EXPECT_EQ(game->getQueue().size(), 12u);
    EXPECT_EQ(game->getRightTag(), 5);  // group 2, place 3 after a row A of three
    advance(2.9);
    EXPECT_FALSE(game->isTouchEnabled());
    ASSERT_TRUE(waitForTouch());
    // A press that is cancelled (the finger leaves) decides nothing.
    touchBegin(0, testsupport::worldPointOf(game->getBlankButtons()[5]));
    // The finger is lifted far from the animal it pressed. Judging on the press would already have
    // closed touch here.
    touchMove(0, Vec2(2.f, 2.f));
    touchEnd(0, Vec2(2.f, 2.f));
    EXPECT_TRUE(game->isTouchEnabled());

    tapAnimal(5);
    EXPECT_EQ(game->getScore(), 60);
    ASSERT_TRUE(runUntil([this] { return game->getRoundNumber() == 2; }, 5.0));
    ASSERT_TRUE(waitForTouch());
    // The next round keeps the one star bar, with the star the first round won.
    std::vector<StarLayer1*> bars = starBars(game);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0]->getCurrentRightStar(), 1);
    tapAnimal(0);  // wrong: the asked animal turns angry
    ASSERT_NE(game->getQueue()[5]->getCurrent(0), nullptr);
    EXPECT_EQ(game->getQueue()[5]->getCurrent(0)->animationName(), "angry2");
    // A short step lets the screenshot of the wrong answer be written before it is looked for.
    advance(0.05);
    EXPECT_TRUE(screenshotSaved(2));
    ASSERT_TRUE(runUntil([this] { return game->getRoundNumber() == 3; }, 5.0));
    ASSERT_TRUE(waitForTouch());
    tapAnimal(5);
    // Stops 0.1 s before and then 0.1 s after the end, which comes 2 s after the last answer.
    advance(1.9);
    EXPECT_FALSE(game->isFinished());
    advance(0.2);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(game->getScore(), 80);
    EXPECT_EQ(game->getRoundNumber(), 3);
}

// Way 1's question reads: its picture carries words, and the row picture and the place digit set
// on it leave them clear.
TEST_F(BigChoiceTest, WayOneQuestionReadsClearOfItsRowAndPlace) {
    start(1);
    ASSERT_TRUE(waitForTouch());
    EXPECT_EQ(questionwords::unreadable(game, "g18_question1"), std::vector<std::string>{});
}

// Both question types run the same checks; they differ in the number asked for, which is one or
// two less than the place of the angry animal.
TEST_F(BigChoiceTest, WayTwoShowsFourDistinctNumbersWithTheRightOne) {
    for (int question : {1, 2}) {
        SCOPED_TRACE(question);
        start(2, question);
        ASSERT_TRUE(waitForTouch());
        const int angry = game->getAngryIndex();
        // Row B has five animals. The first is never the angry one, since type 2 would then ask
        // for a number below zero.
        EXPECT_GE(angry, 2);
        EXPECT_LE(angry, 5);
        EXPECT_EQ(game->getExpectedAnswer(), question == 1 ? angry - 1 : angry - 2);
        const std::vector<int>& shown = game->getShownAnswers();
        ASSERT_EQ(shown.size(), 4u);
        EXPECT_EQ(shown[0], game->getExpectedAnswer());
        EXPECT_EQ(std::set<int>(shown.begin(), shown.end()).size(), 4u);
        for (int v = 0; v < 7; ++v) {
            const bool isShown = std::find(shown.begin(), shown.end(), v) != shown.end();
            // All seven buttons exist in each round; one that is not offered is kept at or below
            // the bottom edge.
            EXPECT_EQ(game->getAnswerButtons()[v]->getPositionY() > 0.f, isShown) << v;
        }
        // A tap on an animal records it and judges nothing.
        tapAnimal(0);
        EXPECT_TRUE(game->isTouchEnabled());
        // Four distinct numbers are shown, so the loop is sure to find a wrong one.
        int wrong = 0;
        for (int v : shown)
            if (v != game->getExpectedAnswer()) wrong = v;
        tapValue(wrong);
        EXPECT_FALSE(game->isTouchEnabled());
        EXPECT_EQ(game->getAnswerButtons()[wrong]->getColor(), engine::Color3B(255, 0, 0));
        advance(0.05);
        EXPECT_TRUE(screenshotSaved(1));
        ASSERT_TRUE(runUntil([this] { return game->getRoundNumber() == 2; }, 10.0));
        ASSERT_TRUE(waitForTouch());
        // The new round draws new numbers. The button tapped before is white if it is offered
        // again and otherwise keeps its red.
        EXPECT_EQ(game->getAnswerButtons()[wrong]->getColor() == engine::Color3B(255, 255, 255),
                  std::find(game->getShownAnswers().begin(), game->getShownAnswers().end(), wrong) !=
                      game->getShownAnswers().end())
            << "showing a button again makes it white";
        tapValue(game->getExpectedAnswer());
        // The score follows the right answers and not the round number: the first one brings 60
        // even in round 2.
        EXPECT_EQ(game->getScore(), 60);
    }
}

// The file asks for group 1, place 2, in the bottom row, so its tag lies behind the whole of row
// B. With a redrawn row B of 4 it is 3 + 4 + 1 = 8; a tag worked out before the redraw would stay
// at 9.
TEST_F(BigChoiceTest, SpringMonthsRedrawRowBAndTheAnswerFollowsIt) {
    Global::getInstance()->getCurMonthStr() = "April";
    // The April folder is the test's own: the same round file as September's.
    const std::string dir = tempDir() + "April/BigChioce/plist/";
    engine::FileUtils::getInstance()->createDirectory(dir);
    std::ofstream(dir + "0_0.plist") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                     << list("animal", {3, 5, 4}) + list("pos", {1, 2}) << "</dict></plist>\n";
    std::set<int> rowB;
    // The size is random, so twenty starts are made, and more than one size has to turn up.
    for (int trial = 0; trial < 20; ++trial) {
        start(1);
        const QueueRound& round = game->getRound();
        rowB.insert(round.rows[1]);
        EXPECT_GE(round.rows[1], 2);
        EXPECT_LE(round.rows[1], 6);
        EXPECT_EQ(game->getRightTag(), 3 + round.rows[1] + 1) << "group 1 moves with row B";
    }
    EXPECT_GT(rowB.size(), 1u);
}

// Each case breaks one rule and leaves the rest of the round valid. Ten animals do hold a place
// 10, for instance, but there is no digit picture for it. The last two cases use a sound file, so
// that the play type is what gets refused.
TEST_F(BigChoiceTest, RoundFileFaultsEndTheGameWithTheScoreSoFar) {
    struct Case {
        const char* name;
        int way, question;
        std::initializer_list<int> rows, pos;
        const char* logged;
    } cases[] = {
        {"asked place past its row", 1, 1, {3, 2, 4}, {2, 3}, "not in the queue"},
        {"place past the strip", 1, 1, {3, 10, 4}, {2, 10}, "no digit"},
        {"row B of one", 2, 1, {3, 1, 4}, {2, 1}, "needs two"},
        {"right value past the buttons", 2, 1, {3, 9, 4}, {2, 1}, "past the 7 buttons"},
        {"question type 3", 2, 3, {3, 4, 4}, {2, 1}, "question type 3"},
        {"short pos", 1, 1, {3, 4, 4}, {2}, "\"pos\""},
        {"play type 3", 3, 1, {3, 4, 4}, {2, 1}, "play type 3 is neither 1 nor 2"},
        {"play type 0", 0, 1, {3, 4, 4}, {2, 1}, "play type 0 is neither 1 nor 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Otherwise a message from an earlier case could satisfy the check of this one.
        clearLog();
        writeQueue(c.rows, c.pos);
        start(c.way, c.question);
        // No time passes after start(), so the fault must be found while the game loads.
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_EQ(game->getScore(), 0);
        EXPECT_TRUE(logContains(c.logged)) << c.name;
    }
}

// The second resume comes without a pause before it and must not add another timer.
TEST_F(BigChoiceTest, PauseAndResumeLeaveOneBudgetTick) {
    start(1);
    game->startGameSurplusTime();
    game->pauseCallBack();
    game->resumeCallBack();
    game->resumeCallBack();
    auto* scheduler = engine::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled(BaseLayer::kSurplusTimeKey, game));
    // Gives the shared budget something to be taken from; the value to compare with is read
    // afterwards.
    Global::getInstance()->addGameSurplusTime(10.f);
    const float before = Global::getInstance()->getGameSurplusTime();
    // One tick falls within 30.05 s and takes 0.5; a doubled timer would take 1.0.
    advance(30.05);
    EXPECT_NEAR(before - Global::getInstance()->getGameSurplusTime(), 0.5f, 1e-4) << "one tick, not two";
}

// The child taps a figure of the queue, or a number in way 2: a figure that does not load, or
// a touch area too small for a finger, ends the play.
TEST_F(BigChoiceTest, DamagedFiguresAndTouchAreasEndThePlay) {
    // The blank picture is the touch area of an animal, so its loss ends way 2 as well, although
    // the numbers are what way 2 judges.
    const std::string folder = "September/BigChioce/";
    expectDataFaultEnds(
        {
            {{folder + "picture/animalBlank.png"}, Damage::Shrunk, 1, false},
            {{folder + "picture/animalBlank.png"}, Damage::Removed, 2, false},
            {{folder + "spine/g18_man_1.json", folder + "spine/g18_man_2.json", folder + "spine/g18_man_3.json"},
             Damage::Removed, 1, false},
            {{folder + "picture/g18_ui_answer1.png"}, Damage::Shrunk, 2, false},
        },
        game, [this](const DamagedFiles& c) { start(c.playType); });
}

}  // namespace
