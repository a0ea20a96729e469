/*
 * Follows the teaching round and the hints: when the hand and the voices come, where the hand
 * points, and how the round closes or is skipped into scored round 1. Time is advanced just past
 * each expected moment, such as 5.1 s for a hint due at 5 s, and the sounds are then counted. The
 * counts run on through a play, so later expectations include what was heard before.
 */
#include <string>

#include "../../DemoGameTest.h"
#include "../../TeachingHand.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "games/fishpaintspot/Magic/MagicLayer.h"

namespace {

using engine::Vec2;

class MagicTeachTest : public DemoGameTest<MagicLayer> {
protected:
    MagicTeachTest() : DemoGameTest("June") {}

    MagicLayer* begin(const std::string& type, const std::string& teach) {
        game = MagicLayer::create();
        data = {{"GTpIdx", type}, {"GQuestIdx", "1"}, {"StageNum", "3"}, {"RId", "1"},
                {"Teach", teach}, {"hadG", "0"},      {"WEnd", "0"}};
        game->loadInfoStartGame(data);
        runningScene()->addChild(game, 10);
        return game;
    }
    bool waitForPlay(double seconds = 20.0) {
        return runUntil([this] { return game->areTargetsActive(); }, seconds);
    }
    // Taps the left area of difference i; the index stays valid after finds because found areas
    // remain in the list.
    void find(std::size_t i) { tap(testsupport::worldPointOf(game->getLeftTargets()[i])); }
    /// Touch down and up on the skip button without a frame between.
    void pressSkip() {
        engine::Node* skip = testsupport::findByName(game, "skipButton");
        ASSERT_NE(skip, nullptr);
        const Vec2 at = testsupport::worldPointOf(skip);
        // Both touches are sent directly, so no frame runs in which the skip could be carried out.
        // That lets a test press again, or look at the state, before the step happens.
        touchBegin(0, at);
        touchEnd(0, at);
    }
};

TEST_F(MagicTeachTest, TheTeachingRoundIsUntimedHintedAndClosesIntoScoredRoundOne) {
    begin("1", "1");
    ASSERT_TRUE(waitForPlay());
    EXPECT_FALSE(game->isScoredMode());
    ASSERT_NE(game->getHand(), nullptr) << "the hand comes at once in the teaching round";
    // The hand stands off the first difference in the panel's own space.
    engine::Node* first = game->getLeftTargets()[0];
    // The area and the hand have different parents, so the area's place goes through world space
    // into the panel's space before the offsets of 100 and -170 are compared.
    const Vec2 onPanel = game->getPanel()->convertToNodeSpace(first->getParent()->convertToWorldSpace(first->getPosition()));
    EXPECT_NEAR(game->getHand()->getPositionX(), onPanel.x + 100.f, 0.01f);
    EXPECT_NEAR(game->getHand()->getPositionY(), onPanel.y - 170.f, 0.01f);
    EXPECT_EQ(game->getHand()->getOpacity(), 0);
    advance(5.1);
    EXPECT_EQ(game->getHand()->getOpacity(), 255);
    EXPECT_EQ(effectCount("g05_voice_teach2_1_1.mp3"), 1);
    EXPECT_FLOAT_EQ(game->getTimeLeft(), 100.f) << "no time falls in the teaching round";
    tap(game->getPanel()->getParent()->convertToWorldSpace(game->getPanel()->getPosition() + Vec2(0.f, -200.f)));
    // The teaching round's bar does not run by itself, yet a wrong tap still takes 2, from 100 to
    // 98.
    EXPECT_NEAR(game->getTimeLeft(), 98.f, 0.01f);

    find(0);
    EXPECT_EQ(effectCount("g05_voice_teach2_3.mp3"), 1);
    advance(5.0);
    EXPECT_EQ(effectCount("g05_voice_teach2_1_2.mp3"), 1) << "a find does not stop the hint voices";
    find(1);
    find(2);
    // All three differences are found, but a solved teaching round adds nothing to the score or to
    // the count of solved rounds.
    EXPECT_EQ(game->getScore(), 0);
    EXPECT_EQ(effectCount("g05_voice_time_1.mp3"), 1);
    advance(3.1);
    EXPECT_EQ(effectCount("UtilitiesMusic/voice_gai_teach.mp3"), 1);
    // The closing voice comes about 3 s after the last find, and scored round 1 has begun by 3.1 +
    // 2.5 = 5.6 s. The 2 lost to the wrong tap are given back, as the bar is full again.
    advance(2.5);
    EXPECT_TRUE(game->isScoredMode());
    EXPECT_EQ(game->getStepCount(), 1);
    EXPECT_EQ(game->getRound(), 1);
    EXPECT_FLOAT_EQ(game->getTimeLeft(), 100.f) << "scored round 1 starts full";
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_EQ(game->getSolvedCount(), 0);
}

// Every hint, in the teaching round of each type and in a scored round, taps on the first
// difference not found yet, also after finds and in the mirrored picture's type.
TEST_F(MagicTeachTest, TheHintHandPointsAtTheFirstDifferenceLeft) {
    for (const char* type : {"1", "2", "3"}) {
        SCOPED_TRACE(type);
        begin(type, "1");
        ASSERT_TRUE(waitForPlay());
        const std::vector<engine::ui::Button*> targets(game->getLeftTargets().begin(), game->getLeftTargets().end());
        // The loop stops one short of the end, because finding the last difference would solve the
        // round and leave nothing to point at. With three differences it checks the hint with 0
        // and with 1 found.
        for (std::size_t found = 0; found + 1 < targets.size(); ++found) {
            advance(5.1);
            EXPECT_EQ(pointedAt(game->getHand(), targets), targets[found])
                << found << " found; " << whereItPoints(game->getHand(), std::vector<engine::ui::Button*>{targets[found]});
            find(found);
        }
        game->removeFromParent();
    }
    begin("1", "0");
    ASSERT_TRUE(waitForPlay());
    // In a scored round the hand comes much later than in the teaching round: it is there after 15
    // s and has tapped by 30 s.
    advance(30.1);
    EXPECT_EQ(pointedAt(game->getHand(), std::vector<engine::ui::Button*>(game->getLeftTargets().begin(),
                                                                          game->getLeftTargets().end())),
              game->getLeftTargets()[0]);
}

TEST_F(MagicTeachTest, ASkipRunsTheNextRoundOnceWhateverIsPending) {
    struct Case {
        const char* when;
        bool findAll;
    } cases[] = {{"during the introduction", false}, {"after the last find", true}};
    for (const Case& c : cases) {
        recorder->clear();
        begin("1", "1");
        if (c.findAll) {
            ASSERT_TRUE(waitForPlay()) << c.when;
            for (std::size_t i = 0; i < game->getLeftTargets().size(); ++i) find(i);
        } else {
            advance(2.0);
        }
        // The introduction may or may not have played this voice already, depending on the case,
        // so the count is noted here and only the increase is compared.
        const int counted = effectCount("g05_voice_num_3.mp3");
        pressSkip();
        pressSkip();  // a second touch before the step's frame
        EXPECT_EQ(game->getStepCount(), 0) << c.when << ": the step waits for the next frame";
        // Two presses wait for this frame, but only one step may follow; a second would skip
        // scored round 1.
        step(2);
        EXPECT_EQ(game->getStepCount(), 1) << c.when;
        EXPECT_TRUE(game->isScoredMode()) << c.when;
        // An uncancelled close would play its voice about 3 s after the last find and change the
        // round before 6 s, so this wait would reveal it.
        advance(6.0);
        EXPECT_EQ(game->getStepCount(), 1) << c.when;
        EXPECT_EQ(effectCount("UtilitiesMusic/voice_gai_teach.mp3"), 0) << c.when << ": the close is cancelled";
        EXPECT_EQ(effectCount("g05_voice_num_3.mp3"), counted + 1) << c.when << ": round 1's own introduction";
        game->removeFromParent();
    }
}

TEST_F(MagicTeachTest, TheScoredReminderPlaysAtEveryHandTapUntilTheFirstFind) {
    begin("1", "0");
    ASSERT_TRUE(waitForPlay());
    advance(15.1);
    ASSERT_NE(game->getHand(), nullptr);
    EXPECT_EQ(effectCount("g05_voice_teach1_3.mp3"), 0);
    // The reminder is first heard at about 30 s and again at 45 s, one for each further 15 s.
    advance(15.0);
    EXPECT_EQ(effectCount("g05_voice_teach1_3.mp3"), 1);
    advance(15.0);
    EXPECT_EQ(effectCount("g05_voice_teach1_3.mp3"), 2);
    find(0);
    // Without the find, 31 s would bring two more reminders.
    advance(31.0);
    EXPECT_EQ(effectCount("g05_voice_teach1_3.mp3"), 2) << "none after the round's first find";
}

}  // namespace
