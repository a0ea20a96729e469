/*
 * Plays rounds of GoFishingLayer by taps on a driven clock and judges them by counters, sounds,
 * log lines, the score and screenshots. A play is started with round ids and a round count, then a
 * test waits for touch to open, casts at a right fish or a distractor, and lets the hook come back
 * before it reads the result. Touch is the turn signal: it is closed during the question and while
 * the hook is out, so a tap given too early does nothing. Other tests feed in faulty round files
 * or damaged pictures and expect the play to end early.
 */
#include <fstream>
#include <string>

#include "../../DemoGameTest.h"
#include "../../../ScreenDamage.h"
#include "../../PictureColours.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "games/fishpaintspot/GoFishing/FishNode.h"
#include "games/fishpaintspot/GoFishing/GoFishingData.h"
#include "games/fishpaintspot/GoFishing/GoFishingLayer.h"

namespace {

using engine::Vec2;

class GoFishingTest : public DemoGameTest<GoFishingLayer> {
protected:
    GoFishingTest() : DemoGameTest("June") {}

    /// Steps until the child may cast (at most 30 s).
    bool waitForAiming() {
        // Touch opens after the question of each round, so this also serves to wait for the next
        // round once one is decided.
        return runUntil([this] { return game->isTouchOn(); }, 30.0);
    }

    // Turns the fish's place within the fish layer into the world coordinates that taps take.
    Vec2 worldOf(FishNode* fish) const { return game->getFishLayer()->convertToWorldSpace(fish->getPosition()); }

    /// The first fish of the round of that kind not cast at yet.
    FishNode* fish(bool distractor) const {
        // The order of the list decides between several fish of the kind. Null means that none is
        // left, which cast() reports as a failure.
        for (FishNode* f : game->getFishes())
            if ((f->getIsError() == 1) == distractor && f->getIsFishing() == 0) return f;
        return nullptr;
    }

    /// Casts at the fish and waits until the hook is back up (and 0.1 s more).
    void cast(FishNode* f) {
        // A fatal check leaves only this helper and the calling test goes on, so its later checks
        // may fail as well.
        ASSERT_NE(f, nullptr);
        tap(worldOf(f));
        ASSERT_FALSE(game->isTouchOn()) << "the tap casts";
        // A distractor gets away and the hook is back after 4 s, while hauling a right fish takes
        // 7 s.
        advance(f->getIsError() ? 4.1 : 7.1);
    }

    /// A round file of the fixture folder, ahead of the demo content in the search path.
    void writeRound(const std::string& id, const std::string& body) {
        // The id becomes part of the file name, stage90.plist for "90". Ids from 90 on are used
        // here, because a file named like a demo round would be found in its place.
        const std::string dir = tempDir() + "June/GoFishing/";
        engine::FileUtils::getInstance()->createDirectory(dir);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a game reads it.
        std::ofstream(dir + "stage" + id + ".plist")
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" << body << "</dict></plist>";
    }
};

// Only the shapes tell the right fish: every fish of a demo round, right or not, has one colour.
TEST_F(GoFishingTest, TheRightFishOfARoundAreNotTellableByColour) {
    for (const std::string id : {"1", "2", "3", "4", "5", "6"}) {
        const gofishing::Round round = gofishing::readRound(
            engine::FileUtils::getInstance()->getValueMapFromFile("June/GoFishing/stage" + id + ".plist"));
        // Stops at a round that cannot be read, so that a broken file is not taken for a matter of
        // colour.
        ASSERT_EQ(round.fault, "") << id;
        std::vector<std::string> pictures;
        for (const gofishing::FishEntry& fish : round.fish) pictures.push_back("June/GoFishing/" + fish.fileName);
        EXPECT_EQ(picturecolours::groundColours(pictures).size(), 1u) << "round " << id;
    }
}

// The same file serves all three rounds, so their shuffled order makes no difference. It asks for
// one fish, which lets a single cast decide each round: won, lost, won.
TEST_F(GoFishingTest, RightCatchesWinRoundsAndADistractorLosesOne) {
    start("3_3_3", "3");
    advance(2.1);
    EXPECT_EQ(game->getFishes().size(), 3u) << "one right fish and both distractors";
    tap(worldOf(game->getFishes().at(0)));
    EXPECT_FALSE(game->isTouchOn()) << "no touch during the question";
    ASSERT_TRUE(waitForAiming());

    cast(fish(false));
    EXPECT_EQ(game->getSolvedCount(), 1);
    ASSERT_TRUE(waitForAiming());
    EXPECT_EQ(game->getStageIndex(), 1);

    cast(fish(true));
    EXPECT_EQ(effectCount("sound_game_fish_run.mp3"), 1);
    advance(2.1);
    // The number in the name counts from 1 while the stage index counts from 0, so losing at index
    // 1 writes ScreenShot2.png.
    const std::string shot = engine::FileUtils::getInstance()->getWritablePath() + "ScreenShot2.png";
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(shot)) << "the screenshot of round 2";
    ASSERT_TRUE(waitForAiming());

    cast(fish(false));
    ASSERT_TRUE(runUntil([this] { return game->isSettled(); }, 10.0));
    // Two rounds of three give 80, and the win sound plays although one round was lost.
    EXPECT_EQ(Global::getInstance()->gameScore, 80);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 1);
    EXPECT_EQ(effectCount("g36_voice_4.mp3"), 2) << "two rounds won";
}

TEST_F(GoFishingTest, TwoToCatchGiveTouchBackAndALateDistractorStillLoses) {
    start("2", "1");
    advance(2.1);
    ASSERT_EQ(game->getQuesCount(), 2);
    int right = 0;
    for (FishNode* f : game->getFishes()) right += f->getIsError() == 0;
    EXPECT_EQ(right, 2) << "the third right fish of the file is never shown";
    ASSERT_TRUE(waitForAiming());
    FishNode* first = fish(false);
    cast(first);
    EXPECT_EQ(game->getCaughtCount(), 1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(game->isTouchOn());
    // cast() came back 7.1 s after the tap with touch still closed; two more seconds make 9.1 s,
    // when the next cast must be possible.
    advance(2.0);
    EXPECT_TRUE(game->isTouchOn()) << "touch returns 2 s after a hauled fish";
    // The hauled fish is hidden but its node still exists, so its old place can be worked out and
    // tapped. Touch staying on shows that no cast began.
    tap(worldOf(first));
    EXPECT_TRUE(game->isTouchOn()) << "a hauled fish cannot be cast at again";
    // One of the two asked fish is already in, yet a distractor loses the whole round: the score
    // is 0, with nothing given for the first catch.
    cast(fish(true));
    ASSERT_TRUE(runUntil([this] { return game->isSettled(); }, 10.0));
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_fail.mp3"), 1);
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(engine::FileUtils::getInstance()->getWritablePath() +
                                                              "ScreenShot1.png"));
}

TEST_F(GoFishingTest, ATapMustBeginAndEndOnTheSameFish) {
    start("2", "1");
    ASSERT_TRUE(waitForAiming());
    FishNode* a = game->getFishes().at(0);
    FishNode* b = game->getFishes().at(1);
    touchBegin(0, worldOf(a));
    // Both points lie on a fish, but not on the same one, so neither is cast at.
    touchEnd(0, worldOf(b));
    EXPECT_TRUE(game->isTouchOn());
    touchBegin(0, worldOf(a));
    // The tap area reaches only 0.05 of the height above the fish, so 200 up is well outside.
    touchEnd(0, worldOf(a) + Vec2(0.f, 200.f));
    EXPECT_TRUE(game->isTouchOn()) << "ended outside the tap area";
    EXPECT_EQ(a->getIsFishing(), 0);
    // A second finger while one is followed is refused.
    touchBegin(0, Vec2(5.f, 5.f));
    // Finger 0 rests away from the fish and is still being followed, so a full tap by finger 1
    // counts for nothing. Once finger 0 is lifted, the same tap casts.
    touchBegin(1, worldOf(a));
    touchEnd(1, worldOf(a));
    EXPECT_TRUE(game->isTouchOn());
    touchEnd(0, Vec2(5.f, 5.f));
    tap(worldOf(a));
    EXPECT_FALSE(game->isTouchOn());
    EXPECT_EQ(a->getIsFishing(), 1);
}

TEST_F(GoFishingTest, FishFromTheLeftAreMirroredOnTheirTrackAndOnTheHook) {
    start("3", "1");
    advance(2.1);
    for (FishNode* f : game->getFishes()) {
        // The side is told by the start of the track: those from the left begin at a negative x,
        // off the screen.
        const bool fromLeft = f->getMoveActionBeginPos().x < 0.f;
        EXPECT_EQ(f->getDirection(), fromLeft ? 0 : 1);
        // On its track the picture is drawn at half size, and only the sign of the x scale mirrors
        // it. On the hook, checked below, the size is 1 with the same rule for the sign.
        EXPECT_FLOAT_EQ(f->getFishSpr()->getScaleX(), fromLeft ? -0.5f : 0.5f);
    }
    ASSERT_TRUE(waitForAiming());
    FishNode* right = fish(false);
    tap(worldOf(right));
    // Late enough for the fish to hang on the hook and well before the 7 s at which it is hauled
    // in.
    advance(2.2);
    engine::Node* hung = testsupport::findByName(game->getHook(), "hungFish");
    ASSERT_NE(hung, nullptr);
    EXPECT_FLOAT_EQ(hung->getScaleX(), right->getDirection() == 0 ? -1.f : 1.f);
    // The width of the line's content is its length.
    EXPECT_GT(game->getFishingLine()->getContentSize().width, 50.f) << "the line reaches the hook";
}

TEST_F(GoFishingTest, DataFaultsEndThePlayWithTheScoreSoFar) {
    // Round 90 has a single shape number and an empty fish list as well; the line expected in the
    // log is the one about the shapes.
    writeRound("90", "<key>quesCount</key><string>1</string><key>comboType</key><string>1</string>"
                     "<key>fishArr</key><array/>");
    // Round 91 reads without a fault, with one fish asked and one right fish listed. The trouble
    // shows only when the pictures are loaded: without nofish.png just the distractor remains, and
    // the round could not be won.
    writeRound("91", "<key>quesCount</key><string>1</string><key>comboType</key><string>1,2</string>"
                     "<key>fishArr</key><array><dict><key>fileName</key><string>nofish.png</string></dict>"
                     "<dict><key>fileName</key><string>fish_1_2.png</string><key>isErrorFish</key><string>1</string>"
                     "</dict></array>");
    struct Case {
        const char* ids;
        const char* rounds;
        const char* why;
        const char* logged;
    } cases[] = {
        {"1_2_3_4", "4", "past the score table", "past the three rounds"},
        {"1_2", "3", "three rounds with two files", "names 2 round files for 3 rounds"},
        {"90", "1", "one shape number", "fewer than two shapes"},
        {"91", "1", "the only right fish has no picture", "\"nofish.png\" cannot be loaded; that fish is left out"},
        {"99", "1", "no round file", "lacks \"quesCount\""},
    };
    for (const Case& c : cases) {
        clearLog();
        recorder->clear();
        start(c.ids, c.rounds);
        advance(2.1);
        EXPECT_TRUE(game->isEndingForDataFault()) << c.why;
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was")) << c.why;
        EXPECT_TRUE(logContains(c.logged)) << c.why;
        EXPECT_EQ(Global::getInstance()->gameScore, 0) << c.why;
        // A data fault is not a defeat of the child, so the fail sound must stay silent.
        EXPECT_EQ(effectCount("UtilitiesMusic/sound_fail.mp3"), 0) << c.why;
        game->removeFromParent();
    }
}

TEST_F(GoFishingTest, AFaultInALaterRoundKeepsTheRoundsWon) {
    // Round 92 has no "fishArr", which makes it faulty, while round 3 can be played and won.
    writeRound("92", "<key>quesCount</key><string>1</string><key>comboType</key><string>1,2</string>");
    start("92_3", "2");
    advance(2.1);
    if (game->getStageIndex() == 0 && game->isSettled()) GTEST_SKIP() << "the shuffle put the bad file first";
    ASSERT_TRUE(waitForAiming());
    cast(fish(false));
    ASSERT_TRUE(runUntil([this] { return game->isEndingForDataFault(); }, 10.0));
    // A round has been won by now, yet the score is expected to be 0 and no win sound is heard,
    // since the play was broken off and not completed.
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
    EXPECT_EQ(effectCount("UtilitiesMusic/sound_win.mp3"), 0);
}

// The hook carries every catch: without it a cast locked the touch for good. A fish of a picture too
// small to see is left out like a missing one; with none left the round cannot play.
TEST_F(GoFishingTest, AMissingHookOrFishTooSmallToSeeIsDamagedContent) {
    // One name for each pair of different numbers from 1 to 5, ten in all. They are shrunk
    // together, because a right fish left whole could still be caught.
    std::vector<std::string> fish;
    for (const char* name : {"1_2", "1_3", "1_4", "1_5", "2_3", "2_4", "2_5", "3_4", "3_5", "4_5"})
        fish.push_back(std::string("June/GoFishing/fish_") + name + ".png");
    struct Case {
        Damage damage;
        std::vector<std::string> files;
        const char* logged;
    } cases[] = {
        {Damage::Removed, {"June/GoFishing/g36_p1_image_stosh.png"}, "\"June/GoFishing/g36_p1_image_stosh.png\" is missing"},
        {Damage::Shrunk, fish, "is 1 x 1, smaller than the 48 x 48 it is used at; that fish is left out"},
    };
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        content.apply(c.damage, c.files);
        clearLog();
        start("2", "1");
        advance(2.1);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
        game->removeFromParent();
    }
}

}  // namespace
