/*
 * Plays the barbecue layer in a test scene under a stepped clock and checks what laying, cooking,
 * tapping, pausing, teaching and skipping leave behind. A test calls start() to build the layer,
 * usually enterPlay() to get past the opening, then mixes advance() with taps on the boards.
 * Results are read from food tags, the layer's clocks and progress, the recorded sounds and the
 * log. The waits within a test add up, so changing one advance() shifts the food's age at the
 * checks after it.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/NotificationCenter.h"
#include "engine/ProgressTimer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/quiz/G34Barbecue/G34Data.h"
#include "games/quiz/G34Barbecue/G34Layer.h"
#include "games/quiz/QuizFrame/QuizGameFixture.h"
#include "../../../ScreenDamage.h"

namespace {

class G34LayerTest : public QuizGameTest {
protected:
    // Takes away the layer of an earlier call first, so a test can loop over cases in one scene.
    // The sound recorder and the log are not cleared here; a test that needs them empty does that
    // itself.
    G34Layer* start(bool teach) {
        if (game) game->removeFromParent();
        game = G34Layer::create();
        EXPECT_NE(game, nullptr);
        scene->addChild(game);
        std::map<std::string, std::string> stage = {{"GTpIdx", "1"},
                                                    {"GQuestIdx", "1"},
                                                    {"StageNum", "1"},
                                                    {"RId", "1"},
                                                    {"Teach", teach ? "1" : "0"}};
        game->loadInfoStartGame(stage);
        return game;
    }
    // The last digit of the food's tag is its cooking state. An empty board has no sprite and
    // reads as 0, which the tests rely on being different from raw, done and burnt.
    int state(int board) const {
        engine::Sprite* food = game->foodOf(board);
        return food ? food->getTag() % 10 : 0;
    }
    void tapBoard(int board) { tap(testsupport::worldPointOf(game->getBoard(board))); }
    /// Waits for a done food and taps it; false when none comes.
    bool takeDoneFood() {
        int done = -1;
        // The search stops at the lowest-numbered done board and keeps its index for the tap. Ten
        // seconds leave room for a whole round: 1.5 s until food is laid and 5 s until it is done.
        bool found = runUntil(
            [&] {
                for (int i = 0; i < 6; ++i)
                    if (state(i) == g34::kDone) {
                        done = i;
                        return true;
                    }
                return false;
            },
            10.0);
        if (found) tapBoard(done);
        return found;
    }
    // The tick starts 8 s after start(), and the extra 0.05 s gets past that edge, so the waits
    // that follow count from about 0.05 s into play.
    void enterPlay() {
        advance(8.05);
        ASSERT_TRUE(game->isScheduled(G34Layer::kTickKey));
    }

    // Null until the first start(), which checks for that before removing an old layer; the
    // helpers above need a started game.
    G34Layer* game = nullptr;
};

TEST_F(G34LayerTest, FoodIsLaidCooksAndBurnsOnTheGameClock) {
    start(false);
    advance(7.9);
    EXPECT_FALSE(game->isScheduled(G34Layer::kTickKey)) << "nothing cooks in the opening";
    advance(0.2);
    ASSERT_TRUE(game->isScheduled(G34Layer::kTickKey));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(state(i), 0);
    // Play is about 0.1 s old and food is laid at 1.5 s: 0.1 + 1.3 = 1.4 is still too early, and
    // 0.2 more is past it.
    advance(1.3);
    EXPECT_EQ(state(0), 0);
    advance(0.2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(state(i), g34::kRaw) << i;
    // The food is about 0.1 s old here, so 4.95 s brings it to 5.05 s, just done, and 4 s more to
    // 9.05 s, just burnt.
    advance(4.95);
    EXPECT_EQ(state(3), g34::kDone);
    advance(4.0);
    EXPECT_EQ(state(3), g34::kBurnt);
    advance(10.0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(state(i), g34::kBurnt) << "burnt food stays until tapped";
    EXPECT_EQ(game->getCountdownLabel()->getString(), "") << "before the last ten seconds";
}

TEST_F(G34LayerTest, TapsJudgeTheFoodOfTheBoard) {
    start(false);
    enterPlay();
    // The first laying is still to come at 0.05 s into play, so this board is empty; the 1.6 s
    // wait below then fills the others.
    tapBoard(4);
    EXPECT_EQ(state(4), g34::kRaw) << "a tap on an empty board lays food at once";
    advance(1.6);
    struct Case {
        const char* name;
        double cook;
        int state;
        const char* sound;
        const char* reaction;
        float progress;
    } cases[] = {
        {"raw", 0.0, g34::kRaw, "G34Barbecue/audio/g34_sound_wrong.mp3", "cry", 0.f},
        {"done", 5.0, g34::kDone, "G34Barbecue/audio/g34_voice_correct_1.mp3", "happy", 5.f},
        {"burnt", 9.0, g34::kBurnt, "G34Barbecue/audio/g34_voice_wrong_1.mp3", "cry", 5.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the first case finds food here, left by the first laying, and the tap throws it
        // away. Later cases find the board emptied by the case before.
        if (state(1) != 0) tapBoard(1);
        tapBoard(1);  // a fresh raw food on the emptied board
        ASSERT_EQ(state(1), g34::kRaw);
        advance(c.cook + 0.05);
        ASSERT_EQ(state(1), c.state);
        // Throwing away raw food above may already have played the same sound, so the count is
        // compared with its value just before the tap.
        int before = timesPlayed(c.sound);
        tapBoard(1);
        EXPECT_EQ(state(1), 0);
        EXPECT_EQ(game->getLoadTime(1), 0);
        EXPECT_EQ(timesPlayed(c.sound), before + 1);
        auto* npc = dynamic_cast<engine::SkeletonAnimation*>(game->getContentLayer()->getChildByName("npc"));
        ASSERT_NE(npc, nullptr);
        EXPECT_EQ(npc->getCurrent(0)->animationName(), c.reaction);
        // Progress carries over from case to case: the done food adds 5, and the burnt food after
        // it takes nothing away.
        EXPECT_FLOAT_EQ(game->getProgress(), c.progress);
    }
    // The progress value changes with the tap, while the drawn bar is given 0.6 s to reach it.
    advance(0.6);
    EXPECT_FLOAT_EQ(game->getBarFill()->getPercentage(), 5.f);
    EXPECT_TRUE(logContains("currentPer ======= 5.000000"));
}

TEST_F(G34LayerTest, WithEffectsOffOnlyTheVoicesSound) {
    AudioGlobal::getInstance()->setEffectEnabled(false);
    start(false);
    enterPlay();
    // Drops the sounds of the opening before any food is laid, so the checks cover laying, cooking
    // and taking.
    recorder->clear();
    ASSERT_TRUE(takeDoneFood());
    EXPECT_TRUE(played("G34Barbecue/audio/g34_voice_correct_1.mp3"));
    EXPECT_FALSE(played("G34Barbecue/audio/g34_sound_right.mp3"));
    EXPECT_FALSE(played("G34Barbecue/audio/g34_sound_bbq.mp3"));
    EXPECT_FLOAT_EQ(game->getProgress(), 5.f);
}

TEST_F(G34LayerTest, AFullBarEndsWithTheNextDoneFood) {
    start(false);
    enterPlay();
    // Twenty foods at 5 points fill the bar to 100. The fourth makes 20 and lights star 0; the
    // eighth makes 40, short of the 45 that star 1 needs, so that star keeps its unlit picture.
    for (int n = 1; n <= 20; ++n) {
        ASSERT_TRUE(takeDoneFood()) << n;
        if (n == 4) {
            EXPECT_NE(game->getBarStar(0)->getPicturePath().find("g34_star_2.png"), std::string::npos);
        }
        if (n == 8) {
            EXPECT_NE(game->getBarStar(1)->getPicturePath().find("g34_star_1.png"), std::string::npos);
        }
    }
    EXPECT_FLOAT_EQ(game->getProgress(), 100.f);
    EXPECT_NE(game->getBarStar(2)->getPicturePath().find("g34_star_2.png"), std::string::npos);
    // Reaching 100 does not end the round by itself; it takes one more done food, the 21st, with
    // the bar already full.
    EXPECT_FALSE(game->isEnded());
    ASSERT_TRUE(takeDoneFood());
    EXPECT_TRUE(game->isEnded());
    EXPECT_FALSE(game->isScheduled(G34Layer::kTickKey));
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_TRUE(played("UtilitiesMusic/sound_win.mp3"));
}

TEST_F(G34LayerTest, TheTimeLimitScoresTheBar) {
    struct Case {
        // Four done foods make 4 x 5 = 20, the lowest bar that scores 60, while an empty bar
        // scores 0 and fails. The cases end on different sounds, so a sound recorded in the first
        // cannot satisfy the second.
        int doneFoods, score;
        const char* sound;
    } cases[] = {{0, 0, "sound_fail"}, {4, 60, "sound_win"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doneFoods);
        start(false);
        enterPlay();
        for (int n = 0; n < c.doneFoods; ++n) ASSERT_TRUE(takeDoneFood());
        ASSERT_TRUE(runUntil([this] { return game->getCountdownLabel()->getString() == "10"; }, 40.0));
        int32_t elapsed = g34::since(G34Layer::getCurrentTime(), game->getPlayStartTime());
        // The 100 ms of slack allows for the steps between the clock passing a limit and the poll
        // noticing it.
        EXPECT_GE(elapsed, 30000);
        EXPECT_LT(elapsed, 30100);
        ASSERT_TRUE(runUntil([this] { return game->isEnded(); }, 11.0));
        elapsed = g34::since(G34Layer::getCurrentTime(), game->getPlayStartTime());
        EXPECT_GE(elapsed, 40000);
        EXPECT_LT(elapsed, 40100);
        EXPECT_EQ(Global::getInstance()->gameScore, c.score);
        EXPECT_TRUE(played(std::string("UtilitiesMusic/") + c.sound));
    }
}

TEST_F(G34LayerTest, APauseUnderABackgroundShiftsTheClocksByThePausedTimeOnce) {
    start(false);
    enterPlay();
    advance(2.0);
    ASSERT_EQ(state(0), g34::kRaw);
    int32_t playStart = game->getPlayStartTime();
    int32_t laid = game->getLoadTime(0);
    // The budget tick has to be running before the pause, or the checks that it stops and comes
    // back would prove nothing.
    game->startGameSurplusTime();

    // The month scene's pause panel, then the app goes to the background and comes back, then
    // the resume button: 20 s in all with the loop paused.
    engine::Director::getInstance()->pause();
    game->pauseCallBack();
    advance(5.0);
    engine::NotificationCenter::getInstance()->postNotification("applicationDidEnterBackground");
    advance(10.0);
    engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
    EXPECT_FALSE(game->isScheduled(BaseLayer::kSurplusTimeKey))
        << "the budget tick stays off under the panel";
    // The return to the foreground must not settle the pause while the panel is open: the clocks
    // stay put until the resume button, although 15 s have passed.
    EXPECT_EQ(game->getPlayStartTime(), playStart);
    advance(5.0);
    engine::Director::getInstance()->resume();
    game->resumeCallBack();
    EXPECT_TRUE(game->isScheduled(BaseLayer::kSurplusTimeKey));
    // The shift is 5 + 10 + 5 = 20 s. Counting the 10 s in the background separately as well would
    // give 30000.
    EXPECT_EQ(g34::since(game->getPlayStartTime(), playStart), 20000);
    EXPECT_EQ(g34::since(game->getLoadTime(0), laid), 20000);
    EXPECT_EQ(state(0), g34::kRaw) << "the food cooked nothing while paused";

    // The background alone pauses too.
    engine::NotificationCenter::getInstance()->postNotification("applicationDidEnterBackground");
    advance(3.0);
    engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
    EXPECT_EQ(g34::since(game->getPlayStartTime(), playStart), 23000);
    // An unmatched foreground changes nothing.
    engine::NotificationCenter::getInstance()->postNotification("applicationWillEnterForeground");
    EXPECT_EQ(g34::since(game->getPlayStartTime(), playStart), 23000);
}

TEST_F(G34LayerTest, TheTeachingRoundEndsOnceBoardZeroIsTakenAndBoardTwoBurns) {
    start(true);
    // The teaching round lays food on boards 0 and 2 as soon as play begins, without the 1.5 s
    // wait of normal play.
    enterPlay();
    EXPECT_EQ(state(0), g34::kRaw);
    EXPECT_EQ(state(2), g34::kRaw);
    advance(3.0);
    EXPECT_EQ(state(1), 0) << "the teaching round refills nothing";
    tapBoard(0);
    EXPECT_EQ(state(0), g34::kRaw) << "raw food of the teaching board does not react";
    // The food is now about 0.05 + 3.0 + 2.1 = 5.15 s old, so boards 0 and 2 are both done.
    advance(2.1);
    ASSERT_EQ(state(0), g34::kDone);
    EXPECT_NE(game->getContentLayer()->getChildByName("hand"), nullptr);
    EXPECT_TRUE(played("G34Barbecue/audio/g34_voice_story_2.mp3"));
    // Board 2 is done as well, but a tap must not take it, since the round needs it to burn. Board
    // 0 is taken and earns no progress.
    tapBoard(2);
    tapBoard(0);
    EXPECT_EQ(game->getContentLayer()->getChildByName("hand"), nullptr);
    EXPECT_FLOAT_EQ(game->getProgress(), 0.f);
    EXPECT_TRUE(game->isTeaching()) << "board 2 has not burnt yet";
    ASSERT_TRUE(runUntil([this] { return state(2) == g34::kBurnt; }, 4.5))
        << "board 2 burns 9 s after it was laid";
    EXPECT_NE(game->getContentLayer()->getChildByName("delete"), nullptr);
    // The round ends 1.5 s after the burn: 1.4 s is still teaching, 1.6 s is not.
    advance(1.4);
    EXPECT_TRUE(game->isTeaching());
    advance(0.2);
    EXPECT_FALSE(game->isTeaching());
    EXPECT_EQ(state(2), 0);
    EXPECT_EQ(game->getContentLayer()->getChildByName("delete"), nullptr);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    EXPECT_EQ(timesPlayed("UtilitiesMusic/voice_gai_teach.mp3"), 1);
    advance(1.6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(state(i), g34::kRaw) << "play lays food 1.5 s later";
}

TEST_F(G34LayerTest, ASkipBeforeTheTeachingEndCancelsIt) {
    start(true);
    enterPlay();
    advance(5.1);
    tapBoard(0);
    ASSERT_TRUE(runUntil([this] { return state(2) == g34::kBurnt; }, 5.0));
    // One second of the 1.5 s before the teaching end has run, so that end is still pending when
    // the skip comes.
    advance(1.0);
    ASSERT_TRUE(game->isTeaching());
    ASSERT_TRUE(tapWidget("skipButton"));
    EXPECT_FALSE(game->isTeaching());
    int32_t playStart = game->getPlayStartTime();
    // This passes both the moment the cancelled end was due, 0.5 s after the skip, and the laying
    // at 1.5 s. An end that still fired would play its voice and could restart the clock or clear
    // boards.
    advance(1.6);
    ASSERT_EQ(state(0), g34::kRaw);
    advance(1.0);
    EXPECT_EQ(timesPlayed("UtilitiesMusic/voice_gai_teach.mp3"), 0) << "no teaching end after the skip";
    EXPECT_EQ(game->getPlayStartTime(), playStart) << "the play clock started once";
    for (int i = 0; i < 6; ++i) EXPECT_EQ(state(i), g34::kRaw) << "play food stays on board " << i;
}

TEST_F(G34LayerTest, SkipDuringPlayRestartsThePlayClock) {
    start(false);
    EXPECT_TRUE(testsupport::findByName(game, "skipButton")->isVisible()) << "every stage has the skip button";
    enterPlay();
    advance(2.0);
    ASSERT_EQ(state(0), g34::kRaw);
    ASSERT_EQ(state(1), g34::kRaw);
    advance(1.0);
    ASSERT_TRUE(tapWidget("skipButton"));
    // The skip empties boards 0 and 2, the ones the teaching round uses, even during play; the
    // food on board 1 stays.
    EXPECT_EQ(state(0), 0);
    EXPECT_EQ(state(2), 0);
    EXPECT_EQ(state(1), g34::kRaw);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    // Without the restart this would read about 3050 ms, the 0.05 + 2 + 1 s played so far.
    EXPECT_LT(g34::since(G34Layer::getCurrentTime(), game->getPlayStartTime()), 20);
    EXPECT_EQ(timesPlayed("UtilitiesMusic/voice_gai_teach.mp3"), 0);
}

// A board whose picture is missing or too small was a button of no size: no food could be taken
// and the bar never filled. It is damaged content now.
TEST_F(G34LayerTest, ABoardPictureMissingOrTooSmallEndsThePlay) {
    struct Case {
        Damage damage;
        const char* logged;
    } cases[] = {
        {Damage::Removed, "\"February/G34Barbecue/board.png\" is missing"},
        {Damage::Shrunk, "\"February/G34Barbecue/board.png\" is 1 x 1, smaller than the 24 x 24 it is used at"},
    };
    ContentDamage content(tempDir(), {kDemoPackages, QuizGameTest::kDemoTree, kFixtureTree});
    for (const Case& c : cases) {
        SCOPED_TRACE(damageName(c.damage));
        // The damage must be in place before start(), because the layer meets the board picture
        // while it is being set up.
        content.apply(c.damage, {"February/G34Barbecue/board.png"});
        clearLog();
        start(false);
        // The fault has to show within 0.1 s, long before the 8 s opening is over and a board
        // could be tapped.
        advance(0.1);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
    }
}

}  // namespace
