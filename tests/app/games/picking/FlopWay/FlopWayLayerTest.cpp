/*
 * Plays whole stages of the card game in simulated time and checks the layer's state, the global
 * score, the sounds played and the log. Each test starts a stage, lets the lead-in and the deal
 * pass, and then taps faces by tag. The waits are tuned to the layer's own delays, so a changed
 * delay there shows up here as a face that reacts too early or too late. The last two tests feed
 * in bad stage data, card sets and pictures.
 */
#include <gtest/gtest.h>

#include "../PickingFrame/PickingGameTest.h"
#include "engine/ProgressTimer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/picking/FlopWay/FlopWay1Layer.h"

namespace {

class FlopWayLayerTest : public PickingGameTest {
protected:
    // January's sets: play type 1 group 3 deals six cards, play type 3 (and 4) group 2 four.
    FlopWay1Layer* start(int playType, int group, bool teach) {
        return startGame(game, stageData(playType, group, 3, teach), true);
    }
    // The distance between the two tags of a pair: of six cards 0 goes with 3, 1 with 4 and 2 with
    // 5. It is read from the cards on the table, so it is right only after the round's deal.
    int half() const { return static_cast<int>(game->getCardNames().size()) / 2; }
    // Touch being enabled is the sign that a card reacts. The layer switches it off during the
    // deal, while two cards are judged, and for good on matched cards.
    bool anyTappable() const {
        for (engine::ui::Button* face : game->getCardFaces())
            if (face->isTouchEnabled()) return true;
        return false;
    }
    bool waitTappable(double seconds = 20.0) { return runUntil([this] { return anyTappable(); }, seconds); }
    // Returns false without tapping when the face is missing or disabled, so tests can also use it
    // to show that a card refuses touches. True means only that the tap was sent, not that the
    // card was accepted.
    bool tapFace(int tag) {
        engine::ui::Button* face = game->faceWithTag(tag);
        if (!face || !face->isTouchEnabled()) return false;
        tap(testsupport::worldPointOf(face));
        return true;
    }
    /// Both cards of the pair of `tag`, with the waits of the flip mode's turns.
    void matchPair(int tag) {
        EXPECT_TRUE(tapFace(tag)) << tag;
        advance(0.4);
        EXPECT_TRUE(tapFace(tag + half())) << tag + half();
        // Leaves time for the pair to be judged, so that the next tap does not meet faces that are
        // still locked.
        advance(1.0);
    }
    // Matches the pairs in tag order. Matched faces stay disabled, so in the next round the wait
    // lasts until the new cards react. A failed wait leaves only this helper, and the calling test
    // goes on.
    void winRound() {
        ASSERT_TRUE(waitTappable());
        for (int tag = 0; tag < half(); ++tag) matchPair(tag);
    }

    /// A card set of the test's own: the names, space-separated.
    void writeCardSet(const std::string& file, const std::string& names) {
        std::string body = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>eleArray</key><array>";
        for (std::size_t at = 0, next; at < names.size(); at = next + 1) {
            next = names.find(' ', at);
            // The last name has no space after it. Without this line next would stay npos, and
            // next + 1 would wrap to 0 and start the loop over. With "a.png b.png" the second pass
            // sets next to 11, at becomes 12 and the loop ends.
            if (next == std::string::npos) next = names.size();
            body += "<string>" + names.substr(at, next - at) + "</string>";
        }
        writeMonthFile(file, body + "</array></dict></plist>");
    }

    FlopWay1Layer* game = nullptr;
};

TEST_F(FlopWayLayerTest, PairModeRoundsWinSixtyEightyAHundred) {
    start(1, 3, false);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr) << "no skip without a teaching round";
    advance(10.0);
    EXPECT_EQ(game->getRoundNumber(), 1);
    EXPECT_FALSE(anyTappable());
    // The looks at 10.9 s and 11.1 s bracket the moment the cards come alive, with the deal at
    // about 10 s.
    advance(0.9);
    EXPECT_FALSE(anyTappable());
    advance(0.2);
    EXPECT_TRUE(anyTappable()) << "pair-mode cards are tappable 1.0 s after the deal began";
    ASSERT_EQ(game->getCardNames().size(), 6u);
    const int scores[3] = {60, 80, 100};
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        winRound();
        EXPECT_EQ(game->getScore(), scores[round - 1]);
        // The round number still names the round just won; the next deal has not begun when
        // winRound returns.
        EXPECT_EQ(game->getRoundNumber(), round);
    }
    // One card set is drawn for each of the three rounds.
    EXPECT_EQ(game->getDrawList().size(), 3u);
    // The last matchPair has already let 1.0 s pass, so the stage has about 4.1 s after the last
    // tap to end.
    advance(3.1);
    ASSERT_TRUE(game->isStageEnded());
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_TRUE(played("audio/g08_voice_story_1_3.mp3"));
}

TEST_F(FlopWayLayerTest, AMismatchShakesAndGivesBothCardsBack) {
    start(1, 3, false);
    ASSERT_TRUE(waitTappable(12.0));
    const int n = static_cast<int>(game->getCardNames().size());
    // Tags 0 and 1 are a wrong pair only with four cards or more; of two cards they would be
    // partners.
    ASSERT_GE(n, 4);
    ASSERT_TRUE(tapFace(0));
    EXPECT_FALSE(tapFace(0)) << "a face touched once is disabled";
    ASSERT_TRUE(tapFace(1));
    EXPECT_FALSE(anyTappable()) << "no face reacts while two are judged";
    advance(0.3);
    EXPECT_TRUE(game->faceWithTag(0)->isTouchEnabled());
    EXPECT_TRUE(game->faceWithTag(1)->isTouchEnabled());
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_TRUE(played("audio/false3.mp3"));
    // A card given back after a mismatch can still be matched with its right partner.
    matchPair(0);
    EXPECT_FALSE(game->faceWithTag(0)->isTouchEnabled()) << "matched faces stay disabled";
    EXPECT_FALSE(game->faceWithTag(half())->isTouchEnabled());
    // Cards are counted here, not pairs, so one pair makes 2.
    EXPECT_EQ(game->getMatchedCards(), 2);
}

TEST_F(FlopWayLayerTest, FlipModeTurnsTheCardsDownBeforeTheyReact) {
    start(3, 2, false);
    advance(8.0);
    ASSERT_EQ(game->getRoundNumber(), 1);
    ASSERT_EQ(game->getCardNames().size(), 4u);
    // Face down at 1 + N/2 + 2.8 s, tappable at 1 + N/2 + 3 s after the deal began.
    advance(5.7);
    // With N = 4 the cards turn down 5.8 s and react 6 s after the deal began. The deal starts a
    // little before the 8 s mark, so this moment falls between the two: the backs already show,
    // but no card takes a tap.
    EXPECT_FALSE(anyTappable());
    EXPECT_EQ(game->getTimeLeft(), 100.f) << "round 1's bar waits for the cards";
    for (engine::ui::Button* face : game->getCardFaces())
        EXPECT_NE(face->getNormalFile().find("g08_p1_ui_card_"), std::string::npos) << "the card back";
    advance(0.4);
    EXPECT_TRUE(anyTappable());
    advance(2.0);
    // Two seconds at 0.5 a second take 1 off the full 100.
    EXPECT_NEAR(game->getTimeLeft(), 99.0f, 0.06f) << "0.5 a second";
    EXPECT_NEAR(game->getTimeBar()->getPercentage(), game->getTimeLeft(), 1e-4f);

    // A wrong pair turns back face down; a right one fades.
    ASSERT_TRUE(tapFace(0));
    advance(0.4);
    // A face turned up shows the picture its tag points to in the list of names.
    EXPECT_NE(game->faceWithTag(0)->getNormalFile().find(game->getCardNames()[0]), std::string::npos);
    // With four cards the pairs are 0 with 2 and 1 with 3, so 0 and 1 do not match.
    ASSERT_TRUE(tapFace(1));
    advance(1.2);
    EXPECT_NE(game->faceWithTag(0)->getNormalFile().find("g08_p1_ui_card_"), std::string::npos);
    EXPECT_TRUE(game->faceWithTag(1)->isTouchEnabled());
    matchPair(0);
    matchPair(1);
    EXPECT_TRUE(game->isRoundWon());
    // Taken after the win, so that the half second that follows can show the bar no longer falls.
    const float frozen = game->getTimeLeft();
    EXPECT_EQ(game->getScore(), 60);
    advance(0.5);
    EXPECT_EQ(game->getTimeLeft(), frozen) << "a won round freezes the bar";
}

TEST_F(FlopWayLayerTest, TimeUpSettlesTheRoundOnceAndItsLayerGoesWithIt) {
    start(3, 2, false);
    ASSERT_TRUE(waitTappable());
    // Round 1: one card turned up when the time runs out; the late pair counts for nothing.
    advance(199.0);
    EXPECT_TRUE(played("audio/g08_sound_last.mp3")) << "the last-seconds sound from 30 %";
    // A full bar lasts 100 / 0.5 = 200 s, of which 199 have passed. The first tap has 1 s left and
    // the second 0.6 s, so the 0.62 s wait runs past zero before the pair can count.
    ASSERT_TRUE(tapFace(0));
    advance(0.4);
    ASSERT_TRUE(tapFace(half()));
    advance(0.62);
    ASSERT_TRUE(game->isTimeUpShown());
    advance(1.0);
    EXPECT_FALSE(game->isRoundWon());
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_FALSE(anyTappable()) << "faded cards stay untouchable";
    engine::ui::Button* first = game->getTimeUpLayer();
    ASSERT_TRUE(first->isVisible());
    EXPECT_FALSE(played("UtilitiesMusic/sound_win.mp3"));

    // Keeps the layer alive after the game drops it. Otherwise getParent below would read a freed
    // object, and the next round's layer could get the same address and make the comparison of the
    // two pointers worthless. The release further down balances it.
    first->retain();
    tap(testsupport::worldPointOf(first));
    // The tap itself starts round 2, with no wait in between.
    EXPECT_EQ(game->getRoundNumber(), 2);
    EXPECT_NE(game->getTimeUpLayer(), first);
    advance(0.1);
    EXPECT_EQ(first->getParent(), nullptr) << "round 1's time-up layer is gone";
    first->release();
    EXPECT_LT(game->getTimeLeft(), 100.f) << "from round 2 the bar falls during the deal";
    winRound();
    // This is the first win of the stage, so it is worth 60 although it comes in round 2.
    EXPECT_EQ(game->getScore(), 60);
    advance(1.1);
    winRound();
    EXPECT_EQ(game->getScore(), 80) << "round 1 lost, rounds 2 and 3 won";
    advance(3.1);
    ASSERT_TRUE(game->isStageEnded());
    EXPECT_EQ(Global::getInstance()->gameScore, 80);
    EXPECT_TRUE(played("audio/g08_voice_correct_1.mp3"));
}

TEST_F(FlopWayLayerTest, TimeUpInTheLastRoundEndsOnTheTapWithTheScoreSoFar) {
    start(3, 2, false);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        // Round 1 is the longest: about 8 s of lead-in, 6 s until the cards react and 200 s of
        // bar, some 214 s in all.
        ASSERT_TRUE(runUntil([this] { return game->isTimeUpShown(); }, 230.0));
        advance(2.1);
        if (round < 3) tap(testsupport::worldPointOf(game->getTimeUpLayer()));
    }
    // In the last round the time-up layer stays up and the stage waits for the tap, even 2.1 s
    // after the time ran out.
    EXPECT_FALSE(game->isStageEnded());
    engine::ui::Button* last = game->getTimeUpLayer();
    tap(testsupport::worldPointOf(last));
    ASSERT_TRUE(game->isStageEnded());
    EXPECT_EQ(Global::getInstance()->gameScore, 0);
    EXPECT_TRUE(played("audio/g08_voice_wrong_1.mp3"));
    // Forgets the sounds so far, so that the check below hears only what the second tap sets off.
    recorder->clear();
    tap(testsupport::worldPointOf(last));
    EXPECT_FALSE(played("audio/g08_voice_wrong_1.mp3")) << "the stage ends once";
}

TEST_F(FlopWayLayerTest, ThePausedBarStandsStill) {
    start(3, 2, false);
    ASSERT_TRUE(waitTappable());
    // Lets the bar begin to fall first; at a bar that had not started, standing still would prove
    // nothing.
    advance(1.0);
    game->pauseCallBack();
    const float held = game->getTimeLeft();
    advance(3.0);
    EXPECT_EQ(game->getTimeLeft(), held);
    game->resumeCallBack();
    advance(1.0);
    EXPECT_LT(game->getTimeLeft(), held);
}

TEST_F(FlopWayLayerTest, PlayTypeFourTurnsTheCardsWithoutABar) {
    start(4, 2, false);
    advance(8.0);
    ASSERT_EQ(game->getRoundNumber(), 1);
    EXPECT_EQ(game->getTimeBar(), nullptr);
    ASSERT_TRUE(waitTappable(7.0));
    // Longer than the 200 s a full bar lasts in play type 3, so a time limit running without a
    // visible bar would have shown itself by now.
    advance(300.0);
    EXPECT_FALSE(game->isTimeUpShown());
    for (int round = 1; round <= 3; ++round) {
        winRound();
        advance(1.1);
    }
    advance(2.0);
    ASSERT_TRUE(game->isStageEnded());
    EXPECT_EQ(Global::getInstance()->gameScore, 100);
    EXPECT_TRUE(played("audio/g08_voice_correct_1.mp3"));
}

TEST_F(FlopWayLayerTest, TheTeachingHandLeadsToTheFirstPair) {
    start(1, 3, true);
    advance(10.0);
    ASSERT_NE(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_TRUE(testsupport::findByName(game, "skipButton")->isVisible());
    // The teaching round counts as round 0 and deals four cards, whatever the later rounds deal.
    EXPECT_EQ(game->getRoundNumber(), 0);
    ASSERT_EQ(game->getCardNames().size(), 4u);
    advance(1.1);
    ASSERT_NE(game->getHand(), nullptr) << "the hand 0.5 s into the teaching round";
    // Slots are places on the table and tags name the cards. The order of the cards varies, so the
    // hand's first card is looked up by its place, slot 0.
    const int first = game->getSlotTags()[0];
    for (engine::ui::Button* face : game->getCardFaces())
        EXPECT_EQ(face->isTouchEnabled(), face == game->getCardFaces().at(0)) << "only the hand's card";
    ASSERT_TRUE(tapFace(first));
    EXPECT_TRUE(game->isPlayStarted());
    // Half of four is 2, and the remainder brings the upper tags back: 0 goes to 2, 1 to 3, 2 to 0
    // and 3 to 1.
    const int partner = (first + 2) % 4;
    EXPECT_EQ(game->getSlotTags()[static_cast<std::size_t>(game->getTeachCardSlot())], partner);
    ASSERT_NE(game->getHand(), nullptr);
    for (engine::ui::Button* face : game->getCardFaces())
        EXPECT_EQ(face->isTouchEnabled(), face->getTag() == partner) << "only the partner until the pair is made";
    ASSERT_TRUE(tapFace(partner));
    advance(0.6);
    // Picks the pair the hand did not lead to. An even first card belongs to 0 and 2, which leaves
    // 1 and 3; an odd one leaves 0 and 2.
    const int other = first % 2 == 0 ? 1 : 0;
    ASSERT_TRUE(tapFace(other));
    ASSERT_TRUE(tapFace(other + 2));
    advance(0.5);
    EXPECT_EQ(game->getScore(), 0) << "the teaching round scores nothing";
    EXPECT_EQ(game->getRoundNumber(), 0);
    advance(2.0);
    EXPECT_TRUE(played("UtilitiesMusic/voice_gai_teach.mp3"));
    advance(3.0);
    EXPECT_EQ(game->getRoundNumber(), 1);
    EXPECT_EQ(game->getCardNames().size(), 6u);
    EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
    winRound();
    EXPECT_EQ(game->getScore(), 60);
}

TEST_F(FlopWayLayerTest, SkipStartsRoundOneAtOnce) {
    // Before the teaching cards are tappable, and after (when the hand's gating was armed).
    for (double at : {10.3, 14.5}) {
        SCOPED_TRACE(at);
        // Each pass starts a new stage, so the second skip does not meet what the first one left
        // behind.
        start(3, 2, true);
        advance(at);
        EXPECT_EQ(game->getTimeBar(), nullptr) << "the teaching round has no bar";
        EXPECT_EQ(game->getTimeLeft(), 100.f);
        ASSERT_TRUE(tapWidget("skipButton"));
        advance(0.05);
        EXPECT_EQ(game->getRoundNumber(), 1);
        EXPECT_FALSE(testsupport::findByName(game, "skipButton")->isVisible());
        ASSERT_NE(game->getTimeBar(), nullptr) << "round 1 of play type 3 has its bar";
        // Four cards in flip mode react 1 + 2 + 3 = 6 s after the deal, so 7 s is enough if the
        // skip dealt round 1 at once.
        ASSERT_TRUE(waitTappable(7.0));
        winRound();
        EXPECT_EQ(game->getScore(), 60);
    }
}

TEST_F(FlopWayLayerTest, DataFaultsEndTheStageWithALogLine) {
    struct Case {
        const char* name;
        int playType, group;
        bool teach;
        const char* file;
        const char* body;
        const char* logged;
    } cases[] = {
        {"group outside the tables", 1, 4, false, nullptr, nullptr, "GQuestIdx 4"},
        {"play type outside the tables", 6, 1, false, nullptr, nullptr, "GTpIdx 6"},
        {"no card set", 2, 1, false, nullptr, nullptr, "no \"eleArray\""},
        // Every set round 1 may draw (a teaching set of three gives way to round 1 instead).
        {"three cards", 1, 3, false, "NewFlop/Plist/1_3_%d.plist", "a.png b.png c.png", "3 cards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        // The draw for play type 1, group 3 goes up to 4, so all four files are replaced and the
        // fault does not hang on the draw. They stay replaced afterwards, so a row that needs the
        // usual sets has to stand before this one.
        if (c.file)
            for (int n = 1; n <= 4; ++n) writeCardSet(picking::format(c.file, n), c.body);
        start(c.playType, c.group, c.teach);
        // Long enough for the lead-in to pass and round 1 to read its card set, where the faults
        // in the files come to light.
        advance(11.0);
        EXPECT_TRUE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains(c.logged));
        EXPECT_TRUE(logContains("the play ends, the stage's record stays as it was"));
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
    }
}

// The faces are what the child turns. The rounds' sets here show pigs, hens and owls, the
// teaching set dogs and cows: damage in the teaching set gives way to round 1, in a round's set
// it ends the play.
TEST_F(FlopWayLayerTest, DamagedCardsPassOverTheTeachingRoundOrEndThePlay) {
    const struct {
        const char* name;
        bool teach;
        const char* teachingSet;
        const char* picture;
        bool passedOver;
    } cases[] = {
        {"a teaching set of three", true, "dog_1.png cow_1.png dog_2.png", nullptr, true},
        {"a teaching face of 1 x 1", true, nullptr, "dog_1.png", true},
        {"a round's face of 1 x 1", false, nullptr, "owl_2.png", false},
    };
    // All four sets are alike, so owl_2.png is dealt in round 1 whatever is drawn, and no picture
    // of the teaching set appears in a round.
    for (int n = 1; n <= 4; ++n)
        writeCardSet(picking::format("NewFlop/Plist/1_3_%d.plist", n), "pig_1.png hen_1.png owl_1.png pig_2.png hen_2.png owl_2.png");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        if (c.teachingSet) writeCardSet("NewFlop/Plist/0_1.plist", c.teachingSet);
        if (c.picture) damageFile(std::string("January/NewFlop/picture/") + c.picture, true);
        start(1, 3, c.teach);
        advance(11.0);
        // Exactly one of two things happens: the teaching round is skipped and play goes on, or
        // the play ends.
        EXPECT_EQ(game->isEndingForDataFault(), !c.passedOver);
        EXPECT_EQ(logContains("the teaching round is passed over"), c.passedOver);
        if (c.picture) {
            EXPECT_TRUE(logContains(std::string("\"January/NewFlop/picture/") + c.picture +
                                    "\" is 1 x 1, smaller than the 40 x 40 it is used at"));
        }
        if (c.passedOver) {
            ASSERT_TRUE(waitTappable());
            EXPECT_EQ(game->getRoundNumber(), 1);
            // Six cards show that round 1's own set was dealt and not the four of the teaching
            // round.
            EXPECT_EQ(game->getCardNames().size(), 6u);
        }
        // Undone after each row, because the next one counts on whole files: the row with the
        // damaged dog_1.png needs the teaching set of four back.
        if (c.teachingSet) mendFile("January/NewFlop/Plist/0_1.plist");
        if (c.picture) mendFile(std::string("January/NewFlop/picture/") + c.picture);
    }
}

}  // namespace
