/*
 * Plays the word-card game through its real buttons on a simulated clock, from the opening and the
 * skipped presentation to the deal, the matches and the score. Pictures carry tags from 50 and
 * words from 100, so a pair is two tags with the same offset. Results are read from the score, the
 * cards still in the tree and the number of times an effect was played. Time must be advanced
 * between steps, because taps during the deal or a mismatch are ignored. The last tests damage the
 * content and expect the play to end with a logged reason.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include "../../../ScreenDamage.h"
#include "../../DemoGameTest.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/quiz/English/EnglishLayer.h"

namespace {

class EnglishTest : public DemoGameTest<EnglishLayer> {
protected:
    EnglishTest() : DemoGameTest("March") {}

    engine::Node* card(int tag) { return testsupport::findByName(game, "card" + std::to_string(tag)); }
    // The assertion leaves only this helper when the card is gone; the calling test carries on,
    // with the failure recorded.
    void tapCard(int tag) {
        engine::Node* button = card(tag);
        ASSERT_NE(button, nullptr) << tag;
        tap(testsupport::worldPointOf(button));
    }
    void skip() { tap(testsupport::worldPointOf(testsupport::findByName(game, "skipButton"))); }

    /// The opening (10 s), then the presentation skipped pair by pair; the last skip deals.
    void presentAndDeal(int pairs) {
        advance(10.1);
        for (int i = 0; i < pairs; ++i) {
            skip();
            advance(0.1);
        }
    }

    /// Plays one round of `pairs` in play: waits for the deal, matches every pair.
    void matchAll(int pairs) {
        // Dealing takes about half a second a card, so two cards a pair make one second a pair: 4
        // pairs need 4 s, and the extra 0.1 s carries the clock past the last drop. The 0.7 s
        // after each match lets the attempt finish before the next tap, which would otherwise be
        // ignored.
        advance(pairs + 0.1);
        for (int i = 0; i < pairs; ++i) {
            tapCard(50 + i);
            tapCard(100 + i);
            advance(0.7);
        }
    }

    // Counts by node name, not by tag, so it also catches cards outside the expected tag range. A
    // matched pair leaves the tree and lowers the count by two.
    int shownCards() {
        return static_cast<int>(testsupport::findAll(game, [](engine::Node* n) {
                                    return n->getName() == "pictureCard" || n->getName() == "wordCard";
                                }).size());
    }
};

TEST_F(EnglishTest, FourPairsArePresentedOneBySkipAndTheFourthSkipDeals) {
    start("1");
    advance(10.1);
    EXPECT_EQ(shownCards(), 8);
    EXPECT_EQ(effectCount("g38_voice_apple.mp3"), 1);
    // The picture's voice comes first and the word's voice within the next 2.8 s, so this wait
    // must come before the first skip moves on to another pair.
    advance(2.8);
    EXPECT_EQ(effectCount("g38_voice_apple_word.mp3"), 1);
    for (int i = 1; i <= 3; ++i) {
        skip();
        advance(0.1);
        EXPECT_EQ(effectCount("g38_sound_drop.mp3"), 0) << "still presenting after skip " << i;
    }
    EXPECT_EQ(effectCount("g38_voice_sun.mp3"), 1);
    skip();
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    EXPECT_EQ(effectCount("g38_voice_story_1_3.mp3"), 1);
    // A tap during the deal is not judged.
    tapCard(50);
    // Eight drops, one for each card, show that the whole deal has run. The choice count still at
    // 0 shows that the tap made during it was discarded, not queued.
    advance(4.1);
    EXPECT_EQ(effectCount("g38_sound_drop.mp3"), 8);
    EXPECT_EQ(effectCount("g38_sound_choice.mp3"), 0);
}

TEST_F(EnglishTest, ThreeRoundsOfMatchesScoreSixtyEightyAndAHundred) {
    start("1");
    presentAndDeal(4);
    matchAll(4);
    // A round is scored about 2 s after its last match, and the next deal starts about 2.5 s
    // later. Waiting for less would leave matchAll tapping cards before they are dealt. Each round
    // adds 20, giving 60, 80 and 100.
    advance(2.1);
    EXPECT_EQ(game->getRoundsDone(), 1);
    EXPECT_EQ(game->getScore(), 60);
    advance(2.5);
    matchAll(4);
    advance(2.1);
    EXPECT_EQ(game->getScore(), 80);
    advance(2.5);
    EXPECT_EQ(effectCount("g38_voice_story_1_3.mp3"), 1) << "the story voice of the deal plays on the first deal only";
    matchAll(4);
    advance(2.1);
    EXPECT_EQ(game->getScore(), 100);
    EXPECT_FALSE(game->isFinished());
    advance(4.6);
    EXPECT_TRUE(game->isFinished());
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_EQ(effectCount("sound_win.mp3"), 1);
    // Three rounds of four pairs make 12 correct voices; a missed or doubly judged match would
    // change the count.
    EXPECT_EQ(effectCount("g38_voice_correct_1-1.mp3"), 12);
}

TEST_F(EnglishTest, TwoPicturesAreAMismatchAndACardTappedTwiceCountsOnce) {
    start("1");
    presentAndDeal(4);
    advance(4.1);
    tapCard(50);
    tapCard(50);  // the card takes no touches until the attempt is judged
    tapCard(51);
    // One wrong sound means the second tap on card 50 was not taken as the other half of the
    // attempt; card 51 completed it.
    EXPECT_EQ(effectCount("g38_sound_wrong.mp3"), 1);
    advance(0.1);
    tapCard(100);  // taps in the 0.3 s of a mismatch are ignored
    advance(0.3);
    // Only the first tap on card 50 has made the choice sound so far. A second one here would mean
    // that the tap on card 100 had been accepted during the mismatch.
    EXPECT_EQ(effectCount("g38_sound_choice.mp3"), 1);
    // The word is tapped before its picture here, so a match must not depend on which kind of card
    // comes first.
    tapCard(100);
    tapCard(50);
    advance(0.7);
    EXPECT_EQ(effectCount("g38_voice_correct_1-1.mp3"), 1);
    EXPECT_EQ(card(50), nullptr) << "a matched pair leaves";
    EXPECT_EQ(shownCards(), 6);
}

TEST_F(EnglishTest, SetTwoPlaysSixPairsOfItsSevenEachRound) {
    start("2");
    // All seven pairs are presented and need a skip each, but only six are dealt. The tags are
    // renumbered from 0 after the cut, so they end at 55 and 105, and card 56 does not exist.
    presentAndDeal(7);
    EXPECT_EQ(shownCards(), 12);
    for (int tag : {50, 55, 100, 105}) EXPECT_NE(card(tag), nullptr) << tag;
    EXPECT_EQ(card(56), nullptr);
    // The cards left are the kept pairs in file order, each picture with its word.
    const english::Pairs& pairs = game->getPairs();
    // The cut is random, so the expected pairs are worked out from the start the layer reports.
    // With a cut at 2, for example, tag 52 must show the file's pair 4.
    const std::vector<int> kept = english::keptPairs(static_cast<int>(pairs.size()), game->getCutStart());
    ASSERT_EQ(kept.size(), 6u);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const int tag = static_cast<int>(i);
        auto* picture = dynamic_cast<engine::ui::Button*>(card(50 + tag));
        auto* word = dynamic_cast<engine::ui::Button*>(card(100 + tag));
        ASSERT_TRUE(picture && word) << i;
        EXPECT_EQ(picture->getNormalFile(), "March/English/picture/" + pairs.pictures[static_cast<std::size_t>(kept[i])]);
        EXPECT_EQ(word->getNormalFile(), "March/English/picture/" + pairs.words[static_cast<std::size_t>(kept[i])]);
    }
    matchAll(6);
    advance(2.1);
    EXPECT_EQ(game->getScore(), 60);
    advance(2.5);
    EXPECT_EQ(shownCards(), 12);
}

TEST_F(EnglishTest, ABadQuestionFileOrSetEndsThePlayWithALogLine) {
    std::filesystem::create_directories(tempDir() + "/March/English/list");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the layer reads it. One picture against three empty lists gives the length fault.
    std::ofstream(tempDir() + "/March/English/list/1_1.plist")
        << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>picture</key><array><string>a.png</string>"
           "</array><key>word</key><array/><key>picMusic</key><array/><key>wordMusic</key><array/></dict></plist>";
    start("1");
    advance(10.1);
    EXPECT_TRUE(game->isEndingForDataFault());
    EXPECT_TRUE(logContains("lists of different lengths"));
    EXPECT_EQ(effectCount("sound_fail.mp3"), 0);
    // The first layer is taken out before the second starts, so only one game is in the scene. Set
    // 5 is refused from the stage keys within two steps, without waiting for the opening.
    game->removeFromParent();
    start("5");
    step(2);
    EXPECT_TRUE(game->isEndingForDataFault());
    EXPECT_TRUE(logContains("is no question set"));
}

// A card whose picture is missing or too small was a card of no size that no finger could match:
// the round could never end. It is damaged content now.
TEST_F(EnglishTest, ACardPictureMissingOrTooSmallEndsThePlay) {
    struct Case {
        Damage damage;
        const char* file;
        const char* logged;
    } cases[] = {
        {Damage::Removed, "March/English/picture/pic_apple.png", "\"March/English/picture/pic_apple.png\" is missing"},
        {Damage::Shrunk, "March/English/picture/word_cat.png",
         "\"March/English/picture/word_cat.png\" is 1 x 1, smaller than the 100 x 100 it is used at"},
    };
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (const Case& c : cases) {
        content.apply(c.damage, {c.file});
        // Clearing the log for each case keeps a line from the previous case from satisfying the
        // next check.
        clearLog();
        start("1");
        advance(10.1);
        EXPECT_TRUE(game->isEndingForDataFault()) << c.file;
        EXPECT_TRUE(logContains(c.logged)) << c.file;
        EXPECT_EQ(Global::getInstance()->gameScore, 0) << c.file;
        game->removeFromParent();
    }
}

}  // namespace
