/*
 * Drives the two star bars through simulated frames and checks slot positions, flights, landings,
 * sounds, sparkles and the touch shield. A typical test builds a bar, gives it right and wrong
 * answers, lets step() run a number of frames, then reads the counters and child sprites.
 * Durations are expressed as frame counts, usually with a few frames of slack past the deadline.
 * Right answers move the counters when the star lands, while wrong ones move the slot counter at
 * once, and that slot counter picks where the next star goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SharedPiecesFixture.h"
#include "StarLayer1.h"
#include "StarLayer2.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonAnimationState.h"
#include "engine/Sprite.h"

namespace {

using engine::AudioCall;
using engine::Node;
using engine::Sprite;
using engine::Vec2;

// 1.2 s of flight at 60 frames a second.
constexpr int kFlightFrames = 72;
// 2.0 s for the second bar.
constexpr int kFlight2Frames = 120;

// The size test must come first: the sizes are unsigned, so subtracting a longer tail would wrap
// round to a huge offset.
bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Direct child sprites of the bar showing the picture.
std::vector<Sprite*> spritesShowing(Node* bar, const std::string& picture) {
    // Looks one level deep and skips children that are not sprites. Matching the end of the path
    // lets the check hold whichever search directory the picture was loaded from.
    std::vector<Sprite*> found;
    for (Node* child : bar->getChildren())
        if (auto* sprite = dynamic_cast<Sprite*>(child);
            sprite && endsWith(sprite->getPicturePath(), picture))
            found.push_back(sprite);
    return found;
}

// Sorted, because the order of the children need not follow the order of the slots. Use landedXs()
// when the order matters.
std::vector<float> xsOf(const std::vector<Sprite*>& sprites) {
    std::vector<float> xs;
    for (Sprite* sprite : sprites) xs.push_back(sprite->getPositionX());
    std::sort(xs.begin(), xs.end());
    return xs;
}

// Keeps the order of the landed list, so a test can tell which star came down first as well as
// where. Two stars on one slot show up as two equal values.
std::vector<float> landedXs(const StarLayer1* bar) {
    std::vector<float> xs;
    for (Sprite* star : bar->getLandedStars()) xs.push_back(star->getPositionX());
    return xs;
}

class StarLayerTest : public SharedPiecesTest {
protected:
    // Uses EXPECT because gtest's fatal ASSERT macros cannot be used in a function that returns a
    // value. A failed create therefore comes back as null, and callers assert on the result before
    // using it.
    StarLayer1* addBar(const Vec2& centre = Vec2(500.f, 700.f), int count = 3) {
        StarLayer1* bar = StarLayer1::create(centre, count);
        EXPECT_NE(bar, nullptr);
        if (bar) scene->addChild(bar, 5);
        return bar;
    }

    // Counts exact path matches in everything the recorder holds, so clear the recorder first when
    // just the later sounds matter.
    std::size_t effectsPlayed(const std::string& path) const {
        auto played = testsupport::soundsPlayed(*recorder);
        return static_cast<std::size_t>(std::count(played.begin(), played.end(), path));
    }
};

TEST_F(StarLayerTest, EmptySlotsSitInARowCentredForOddCountsAndShiftedRightForEven) {
    struct Case {
        int count;
        std::vector<float> xs;
    };
    // The slots stand 60 apart, and the table fits x = centre + (i - (count - 1) / 2) * 60 with
    // integer division. For 4 slots, 3 / 2 gives 1, so the row runs from 500 - 60 = 440 to 500 +
    // 120 = 620. An even row thus has its extra slot on the right.
    const Case cases[] = {
        {1, {500.f}},
        {2, {500.f, 560.f}},
        {3, {440.f, 500.f, 560.f}},
        {4, {440.f, 500.f, 560.f, 620.f}},
        {5, {380.f, 440.f, 500.f, 560.f, 620.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("slots: " + std::to_string(c.count));
        StarLayer1* bar = addBar(Vec2(500.f, 700.f), c.count);
        ASSERT_NE(bar, nullptr);
        std::vector<Sprite*> slots = spritesShowing(bar, StarLayer1::kEmptySlotPicture);
        EXPECT_EQ(xsOf(slots), c.xs);
        for (Sprite* slot : slots) {
            EXPECT_FLOAT_EQ(slot->getPositionY(), 700.f);
            EXPECT_FLOAT_EQ(slot->getScale(), 0.5f);
        }
        StarLayer2* second = StarLayer2::create(Vec2(500.f, 700.f), c.count);
        ASSERT_NE(second, nullptr);
        // The second bar tags its slots by index, so here each x is tied to its slot number; the
        // first bar is checked just as a sorted set.
        for (int i = 0; i < c.count; ++i) {
            Node* slot = second->getChildByTag(StarLayer2::kSlotTagBase + i);
            ASSERT_NE(slot, nullptr) << "slot " << i;
            EXPECT_FLOAT_EQ(slot->getPositionX(), c.xs[static_cast<std::size_t>(i)]);
            EXPECT_EQ(slot->getLocalZOrder(), StarLayer2::kSlotZ);
        }
        bar->removeFromParent();
    }
}

TEST_F(StarLayerTest, ANewBarIsIdleWithTheStarAndBurstParkedBelowTheScreen) {
    StarLayer1* bar = addBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getCurrentStar(), 0);
    EXPECT_EQ(bar->getCurrentRightStar(), 0);
    EXPECT_FALSE(bar->getTouchShield()->isEnabled());
    // A negative order puts the shield behind the bar's own stars and slots, so it catches touches
    // without covering the pictures.
    EXPECT_EQ(bar->getTouchShield()->getLocalZOrder(), -1);
    EXPECT_FLOAT_EQ(bar->getTouchShield()->getScale(), 100.f);
    EXPECT_EQ(bar->getFlyingStar()->getPosition(), Vec2(0.f, -500.f));
    EXPECT_FALSE(bar->getBurst()->isVisible());
    EXPECT_EQ(bar->getBurst()->getPosition(), Vec2(0.f, -500.f));
    EXPECT_FLOAT_EQ(bar->getBurst()->getScale(), 0.35f);
    EXPECT_EQ(bar->getBurst()->getLocalZOrder(), 10);
}

TEST_F(StarLayerTest, RightWrongRightFillsTheFirstAndThirdSlots) {
    StarLayer1* bar = addBar();
    ASSERT_NE(bar, nullptr);
    bar->runRightAction();
    // Two frames beyond the 72 of the flight let the landing callback run even if the summed frame
    // times fall slightly short of 1.2 s.
    step(kFlightFrames + 2);
    bar->runWrongAction();
    EXPECT_EQ(bar->getCurrentStar(), 2) << "a wrong answer counts at once";
    bar->runRightAction();
    // The landed star needs another 0.2 s, or 12 frames, to grow to full size. Fifteen frames
    // leave three to spare, and fewer than 12 would catch it at a smaller scale.
    step(kFlightFrames + 15);

    EXPECT_EQ(bar->getCurrentStar(), 3);
    EXPECT_EQ(bar->getCurrentRightStar(), 2);
    // The wrong answer used up slot index 1 at x = 500, so the second star went to index 2 at 560
    // and the middle slot stays empty.
    EXPECT_EQ(landedXs(bar), (std::vector<float>{440.f, 560.f}));
    EXPECT_EQ(xsOf(spritesShowing(bar, StarLayer1::kFilledSlotPicture)), (std::vector<float>{440.f, 560.f}));
    for (Sprite* star : bar->getLandedStars()) EXPECT_FLOAT_EQ(star->getScale(), 0.5f) << "grown in 0.2 s";
}

TEST_F(StarLayerTest, TheFlightLandsInItsSlotAfterOnePointTwoSecondsOfFrames) {
    StarLayer1* bar = addBar();
    ASSERT_NE(bar, nullptr);
    bar->runRightAction();
    EXPECT_FLOAT_EQ(bar->getFlyingStar()->getScale(), 0.6f);
    EXPECT_FLOAT_EQ(bar->getFlyingStar()->getPositionY(), -500.f);
    EXPECT_EQ(effectsPlayed(StarLayer1::kFlightSound), 1u);

    // Frame 71 is the last one before the landing is due. Together with the step of 2 below, it
    // pins the landing to between frames 71 and 73.
    step(kFlightFrames - 1);
    EXPECT_EQ(bar->getCurrentRightStar(), 0) << "counters wait for the landing";
    EXPECT_EQ(bar->getCurrentStar(), 0);
    EXPECT_EQ(effectsPlayed(StarLayer1::kLandingSound), 0u);
    EXPECT_TRUE(bar->getTouchShield()->isEnabled());

    step(2);
    EXPECT_EQ(bar->getCurrentRightStar(), 1);
    EXPECT_EQ(bar->getCurrentStar(), 1);
    EXPECT_EQ(effectsPlayed(StarLayer1::kLandingSound), 1u);
    EXPECT_FALSE(bar->getTouchShield()->isEnabled());
    EXPECT_FALSE(bar->isScheduled(StarLayer1::kFlashKey));
    Sprite* star = bar->getFlyingStar();
    EXPECT_FLOAT_EQ(star->getPositionX(), 440.f);
    EXPECT_FLOAT_EQ(star->getPositionY(), 700.f);
    // The flying star is reused for later flights: it shrinks to nothing on the slot, and a
    // separate sprite in the landed list takes its place.
    EXPECT_FLOAT_EQ(star->getScale(), 0.f);
    ASSERT_EQ(bar->getLandedStars().size(), 1u);
    EXPECT_EQ(bar->getLandedStars().at(0)->getPosition(), Vec2(440.f, 700.f));

    engine::SkeletonAnimation* burst = bar->getBurst();
    // The burst is checked one frame after the landing has been seen, which gives its own action
    // time to start.
    step(1);
    EXPECT_TRUE(burst->isVisible());
    EXPECT_EQ(burst->getPosition(), Vec2(440.f, 700.f));
    ASSERT_NE(burst->getCurrent(0), nullptr);
    EXPECT_EQ(burst->getCurrent(0)->animationName(), StarLayer1::kBurstAnimation);
    EXPECT_FALSE(burst->getCurrent(0)->loop());
    // The burst lasts 1.3 s, or 78 frames. This brings the total to 154 frames, past 72 + 78 =
    // 150.
    step(80);
    EXPECT_FALSE(burst->isVisible()) << "the burst hides 1.3 s after the landing";
}

TEST_F(StarLayerTest, ASecondRightAnswerDuringTheFlightAimsAtTheSameSlot) {
    StarLayer1* bar = addBar();
    ASSERT_NE(bar, nullptr);
    bar->runRightAction();
    step(30);
    // The slot counter is still 0 at frame 30, so this star also aims at x = 440. It lands near
    // frame 102, before the 104 frames run here are over, and each landing adds one to both
    // counters.
    bar->runRightAction();
    step(kFlightFrames + 2);
    EXPECT_EQ(landedXs(bar), (std::vector<float>{440.f, 440.f}));
    EXPECT_EQ(bar->getCurrentRightStar(), 2);
    EXPECT_EQ(bar->getCurrentStar(), 2);
}

TEST_F(StarLayerTest, AWrongAnswerDuringTheFlightPushesTheNextStarTwoSlotsOn) {
    StarLayer1* bar = addBar();
    ASSERT_NE(bar, nullptr);
    bar->runRightAction();
    step(10);
    // The count goes to 1 now and to 2 at the landing, so the next right answer aims at index 2, x
    // = 560. The star already in the air keeps its target at 440.
    bar->runWrongAction();
    EXPECT_EQ(bar->getCurrentStar(), 1);
    step(kFlightFrames);
    EXPECT_EQ(bar->getCurrentStar(), 2);
    bar->runRightAction();
    step(kFlightFrames + 2);
    EXPECT_EQ(landedXs(bar), (std::vector<float>{440.f, 560.f}));
}

TEST_F(StarLayerTest, AFullBarIgnoresRightAnswersButWrongOnesKeepCounting) {
    StarLayer1* bar = addBar();
    ASSERT_NE(bar, nullptr);
    for (int i = 0; i < 3; ++i) {
        bar->runRightAction();
        step(kFlightFrames + 2);
    }
    // Drops the sounds of the first three flights, so that silence below can be put down to the
    // fourth answer.
    recorder->clear();
    bar->runRightAction();
    step(kFlightFrames + 2);
    EXPECT_TRUE(testsupport::soundsPlayed(*recorder).empty());
    EXPECT_EQ(bar->getCurrentStar(), 3);
    EXPECT_EQ(bar->getCurrentRightStar(), 3);
    EXPECT_EQ(bar->getLandedStars().size(), 3u);
    // The slot counter has no upper limit here: it goes from 3 to 5 on a bar of three slots, so it
    // must not be used as a slot index unchecked.
    bar->runWrongAction();
    bar->runWrongAction();
    EXPECT_EQ(bar->getCurrentStar(), 5);
}

TEST_F(StarLayerTest, ResetEmptiesEverySlotAndZeroesBothCounters) {
    StarLayer1* bar = addBar();
    ASSERT_NE(bar, nullptr);
    bar->runRightAction();
    step(kFlightFrames + 2);
    bar->runWrongAction();
    bar->resetStar();
    EXPECT_EQ(bar->getCurrentStar(), 0);
    EXPECT_EQ(bar->getCurrentRightStar(), 0);
    EXPECT_TRUE(bar->getLandedStars().empty());
    EXPECT_TRUE(spritesShowing(bar, StarLayer1::kFilledSlotPicture).empty());
    EXPECT_EQ(spritesShowing(bar, StarLayer1::kEmptySlotPicture).size(), 3u);
    // The counter stood at 2 before the reset. Landing at 440 rather than 560 proves that the
    // target choice starts over too.
    bar->runRightAction();
    step(kFlightFrames + 2);
    EXPECT_EQ(landedXs(bar), (std::vector<float>{440.f}));
}

TEST_F(StarLayerTest, TheShieldSwallowsTouchesOnlyWhileAStarFlies) {
    int clicks = 0;
    engine::ui::Button* below = addCountingButton(scene, Vec2(300.f, 200.f), clicks);
    StarLayer1* bar = addBar();
    ASSERT_NE(bar, nullptr);
    const Vec2 point = testsupport::worldPointOf(below);

    tap(point);
    EXPECT_EQ(clicks, 1) << "an idle bar lets touches through";
    bar->runRightAction();
    // Taps follow at frames 1 and 31 of the flight, both inside its 72 frames. The later step of
    // 72 ends at frame 103, well after the shield is off again.
    step();
    tap(point);
    step(30);
    tap(point);
    EXPECT_EQ(clicks, 1) << "touches during the flight go nowhere";
    step(kFlightFrames);
    tap(point);
    EXPECT_EQ(clicks, 2);
}

TEST_F(StarLayerTest, SparklesFollowTheFlightInTableColoursAndClearThemselves) {
    StarLayer1* bar = addBar();
    ASSERT_NE(bar, nullptr);
    bar->runRightAction();
    step(40);
    std::vector<Sprite*> sparkles = spritesShowing(bar, StarLayer1::kSparklePicture);
    EXPECT_GE(sparkles.size(), 10u);
    for (Sprite* sparkle : sparkles) {
        const auto& table = StarLayer1::starFlashColors;
        EXPECT_NE(std::find(std::begin(table), std::end(table), sparkle->getColor()), std::end(table));
    }
    step(kFlightFrames);
    // Taken at frame 112, about 40 frames after the landing. A sparkle lives 0.7 s, or 42 frames,
    // so a few may remain; the number is used just in the failure message.
    std::size_t afterLanding = spritesShowing(bar, StarLayer1::kSparklePicture).size();
    step(50);
    EXPECT_TRUE(spritesShowing(bar, StarLayer1::kSparklePicture).empty())
        << "each sparkle removes itself 0.7 s after it appears; " << afterLanding
        << " were left at the landing";
}

TEST_F(StarLayerTest, TheSecondBarFliesTwoSecondsWithAPulsingTargetAndOnlyTheSlotCounter) {
    StarLayer2* bar = StarLayer2::create(Vec2(500.f, 700.f), 3);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar, 5);
    EXPECT_EQ(bar->getFlyingStar()->getLocalZOrder(), StarLayer2::kFlyingStarZ);
    // The base tag is slot index 0, where the first right answer sends its star.
    Node* target = bar->getChildByTag(StarLayer2::kSlotTagBase);
    ASSERT_NE(target, nullptr);

    bar->runRightAction();
    EXPECT_EQ(bar->getFlyingStar()->getPosition(), Vec2(0.f, -100.f));
    // The checkpoints fall at frames 15, 45 and 90, that is 0.25 s with sparkles, 0.75 s with the
    // star still at its start, and 1.5 s with the slot pulsing.
    step(15);
    EXPECT_TRUE(bar->isScheduled(StarLayer2::kFlashKey));
    EXPECT_TRUE(bar->getTouchShield()->isEnabled());
    step(30);
    EXPECT_FALSE(bar->isScheduled(StarLayer2::kFlashKey)) << "sparkles stop after the first 0.5 s";
    EXPECT_EQ(bar->getFlyingStar()->getPosition(), Vec2(0.f, -100.f)) << "the star turns where it starts";
    step(45);
    EXPECT_GT(target->getNumberOfRunningActions(), 0u) << "the target slot pulses before the star flies";
    EXPECT_EQ(bar->getCurrentStar(), 0);

    // Runs on to frame 121, one past the 120 of the flight.
    step(kFlight2Frames - 90 + 1);
    EXPECT_EQ(bar->getCurrentStar(), 1);
    EXPECT_FALSE(bar->getTouchShield()->isEnabled());
    EXPECT_EQ(bar->getFlyingStar()->getPosition(), Vec2(440.f, 700.f)) << "the path ends on the slot itself";
    // The pulse must end with the flight and leave both axes at the resting scale; a pulse cut off
    // midway would leave the slot distorted.
    EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(target->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(target->getScaleY(), 0.5f);
    ASSERT_EQ(bar->getLandedStars().size(), 1u);
    EXPECT_EQ(bar->getLandedStars().at(0)->getLocalZOrder(), StarLayer2::kFilledStarZ);

    bar->runWrongAction();
    EXPECT_EQ(bar->getCurrentStar(), 2);
    bar->resetStar();
    EXPECT_EQ(bar->getCurrentStar(), 0);
    EXPECT_TRUE(bar->getLandedStars().empty());
}

TEST_F(StarLayerTest, TheSecondBarSparklesFasterTowardsLaterSlots) {
    struct Case {
        int slot;
        float interval;
    };
    // The interval falls by 0.027 s a slot and stops at zero: slot 2 gives 0.07 - 0.054 = 0.016,
    // while slot 3 would give -0.011 and is held at 0. The tolerance absorbs float rounding.
    const Case cases[] = {{0, 0.07f}, {1, 0.043f}, {2, 0.016f}, {3, 0.f}, {7, 0.f}};
    for (const Case& c : cases) EXPECT_NEAR(StarLayer2::sparkleInterval(c.slot), c.interval, 1e-6f) << c.slot;
}

TEST_F(StarLayerTest, ABarWithoutItsPicturesIsNotMade) {
    // With the temporary directory as the sole search path the pictures cannot be found. The test
    // calls create() directly because addBar() would report the expected null as a failure.
    engine::FileUtils::getInstance()->setSearchPaths({tempDir()});
    EXPECT_EQ(StarLayer1::create(Vec2(500.f, 700.f), 3), nullptr);
    EXPECT_EQ(StarLayer2::create(Vec2(500.f, 700.f), 3), nullptr);
}

}  // namespace
