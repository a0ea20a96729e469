/*
 * Plays the tutorial of G36Layer on a driven clock: the tests tap fish of the study layer, press
 * the skip button or damage a tutorial picture, then read the step counter, the touch flag and the
 * list of fish. Step 99 means the tutorial is over, whichever way it ended, and by then stage 1
 * must stand with six fish and touch open. The study layer is gone at that step, so its fish can
 * be located only before it.
 */
#include <string>

#include "../../../ScreenDamage.h"
#include "../../DemoGameTest.h"
#include "engine/Layer.h"
#include "games/fishpaintspot/G36GoFishing/G36Layer.h"

namespace {

using engine::Vec2;

class G36StudyTest : public DemoGameTest<G36Layer> {
protected:
    G36StudyTest() : DemoGameTest("June") {}

    // Taps take world coordinates, while the fish stores its place within the study layer. Neither
    // the layer nor the tag is checked for null, so this may be called only while the tutorial is
    // running.
    Vec2 studyFish(int tag) const {
        engine::Node* fish = game->getStudyLayer()->getChildByTag(tag);
        return game->getStudyLayer()->convertToWorldSpace(fish->getPosition());
    }
};

TEST_F(G36StudyTest, TheTutorialWaitsForTheTapOnTheRightFishThenStageOneStarts) {
    start("1_1_1", "3", "1");
    EXPECT_EQ(game->getFishes().size(), 0u);
    advance(3.1);
    EXPECT_EQ(game->getStudyStep(), 1);
    EXPECT_FALSE(game->isTouchOn());
    tap(studyFish(10));
    EXPECT_EQ(game->getStudyStep(), 1) << "touch is off while the fish are shown";
    // 3.1 s and 16.0 s make 19.1 s since the start, by which time the counter has gone from 1 to 5
    // and the tutorial waits for the child.
    advance(16.0);
    EXPECT_EQ(game->getStudyStep(), 5);
    ASSERT_TRUE(game->isTouchOn());
    EXPECT_NE(game->getStudyLayer()->getChildByTag(15), nullptr) << "the teaching hand";
    tap(studyFish(12));
    tap(studyFish(10) + Vec2(0.f, 200.f));
    EXPECT_EQ(game->getStudyStep(), 5) << "fish 2 and the water do nothing";
    tap(studyFish(10));
    EXPECT_EQ(game->getStudyStep(), 6);
    EXPECT_FALSE(game->isTouchOn());
    EXPECT_EQ(effectCount("sound_game_answercorrect.mp3"), 1);
    advance(4.1);
    EXPECT_EQ(game->getStudyStep(), 99);
    EXPECT_EQ(game->getStudyLayer(), nullptr);
    EXPECT_EQ(testsupport::findByName(game, "skipButton"), nullptr);
    EXPECT_EQ(effectCount("g42_voice_teach_5.mp3"), 1);
    EXPECT_TRUE(game->isTouchOn()) << "stage 1";
    EXPECT_EQ(game->getStageIndex(), 0);
    EXPECT_EQ(game->getSolvedCount(), 0);
    EXPECT_EQ(game->getFishes().size(), 6u);
}

TEST_F(G36StudyTest, ASkipCancelsThePendingStepAndStartsStageOneOnce) {
    struct Case {
        double before;
        const char* when;
    } cases[] = {{5.0, "a 4 s delay pending"}, {20.0, "waiting for the tap"}, {0.5, "before the first step"}};
    for (const Case& c : cases) {
        recorder->clear();
        start("1_1_1", "3", "1");
        advance(c.before);
        // Read before the skip, which sets the counter to 99 and so hides how far the tutorial had
        // come.
        const int step = game->getStudyStep();
        ASSERT_TRUE(tapWidget("skipButton")) << c.when;
        EXPECT_EQ(game->getStudyStep(), 99) << c.when;
        EXPECT_TRUE(game->isTouchOn()) << c.when;
        EXPECT_EQ(game->getFishes().size(), 6u) << c.when;
        // Eight seconds outlast the 4 s delay, so a step left scheduled would fire within them.
        advance(8.0);
        EXPECT_EQ(game->getStudyStep(), 99) << c.when;
        EXPECT_EQ(game->getFishes().size(), 6u) << c.when << ": stage 1 built once";
        EXPECT_EQ(effectCount("g42_voice_teach_" + std::to_string(step + 1) + ".mp3"), 0) << c.when;
        game->removeFromParent();
    }
}

// The tutorial waits for a tap on its fish: with that picture missing or too small the tap could
// not come. The tutorial is passed over to stage 1 instead.
TEST_F(G36StudyTest, ATutorialFishMissingOrTooSmallPassesOverToStageOne) {
    ContentDamage content(tempDir(), {kDemoPackages, kDemoTree});
    for (Damage damage : {Damage::Removed, Damage::Shrunk}) {
        SCOPED_TRACE(damageName(damage));
        content.apply(damage, {"June/G36GoFishing/study_fishi_1_0.png"});
        // Emptied for each damage, or the line logged in the first pass would satisfy the check in
        // the second.
        clearLog();
        start("1_1_1", "3", "1");
        step(2);
        EXPECT_FALSE(game->isEndingForDataFault());
        EXPECT_TRUE(logContains("data fault in the teaching round: \"June/G36GoFishing/study_fishi_1_0.png\""));
        EXPECT_EQ(game->getStudyStep(), 99);
        EXPECT_EQ(game->getStudyLayer(), nullptr);
        EXPECT_TRUE(game->isTouchOn()) << "stage 1";
        EXPECT_EQ(game->getFishes().size(), 6u);
        game->removeFromParent();
    }
}

}  // namespace
