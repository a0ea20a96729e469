/*
 * Checks the boat game's plain calculations under balance by calling them with fixed numbers,
 * without building a layer or running frames. One group covers the lean: a sample's time gap gives
 * a scale, the scale and the wind turn a tilt sample into a new lean, and the lean picks the
 * rider's animation and decides the fall. The other group covers the wind's label and the speed of
 * the clouds.
 */
#include <gtest/gtest.h>

#include <string>

#include "games/petgames/G37BalanceWood/G37Data.h"

namespace {

struct LeanCase {
    float tilt;
    const char* animation;
    bool fall;
};
class BalanceLean : public ::testing::TestWithParam<LeanCase> {};
TEST_P(BalanceLean, PicksTheRiderAnimationAndTheFall) {
    EXPECT_STREQ(balance::riderAnimation(GetParam().tilt), GetParam().animation);
    EXPECT_EQ(balance::isFall(GetParam().tilt), GetParam().fall);
}
INSTANTIATE_TEST_SUITE_P(Cases, BalanceLean,
                         ::testing::Values(LeanCase{0.f, "std", false}, LeanCase{5.f, "std", false},
                                           LeanCase{-5.01f, "std1", false}, LeanCase{15.f, "std1", false},
                                           LeanCase{30.f, "std2", false}, LeanCase{30.5f, "std3", false},
                                           LeanCase{45.f, "std3", false}, LeanCase{-45.f, "std3", false},
                                           LeanCase{45.01f, "death", true}, LeanCase{-45.01f, "death", true}));

TEST(BalanceStep, AddsTwiceTheSampleAndTheWindScaledByTheSampleGap) {
    EXPECT_FLOAT_EQ(balance::leanStep(0.f, 0.0, 0.25f, 1.0), 0.25f);
    // 10 + (2 * -0.5 + 0.1) * 1 = 9.1; with a gap of two samples the same change counts twice and
    // gives 8.2.
    EXPECT_FLOAT_EQ(balance::leanStep(10.f, -0.5, 0.1f, 1.0), 9.1f);
    EXPECT_FLOAT_EQ(balance::leanStep(10.f, -0.5, 0.1f, 2.0), 8.2f);
    EXPECT_FLOAT_EQ(balance::leanStep(10.f, 0.5, 0.f, 0.0), 10.f);
}

struct ScaleCase {
    double previous, now;
    bool havePrevious;
    double scale;
};
class BalanceSampleScale : public ::testing::TestWithParam<ScaleCase> {};
TEST_P(BalanceSampleScale, IsTheGapOverTheIntervalCappedAtFour) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(balance::sampleScale(c.previous, c.now, 1.0 / 60.0, c.havePrevious), c.scale, 1e-9);
}
// Without an earlier sample the scale is 1 whatever the times say. A gap of 1/30 s over the 1/60 s
// interval gives 2, and two full seconds would give 120 but stop at 4. Equal times give 0, and a
// clock that ran backwards gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceSampleScale,
                         ::testing::Values(ScaleCase{0.0, 5.0, false, 1.0}, ScaleCase{1.0, 1.0 + 1.0 / 60.0, true, 1.0},
                                           ScaleCase{1.0, 1.0 + 1.0 / 30.0, true, 2.0},
                                           ScaleCase{1.0, 1.0 + 1.0 / 120.0, true, 0.5}, ScaleCase{1.0, 1.0, true, 0.0},
                                           ScaleCase{1.0, 3.0, true, 4.0}, ScaleCase{2.0, 1.0, true, 1.0}));

TEST(BalanceWind, LabelShowsTheDirectionAndTheValue) {
    EXPECT_EQ(balance::windText(0.25f), ">>>>>> 0.250000 >>>>>>");
    EXPECT_EQ(balance::windText(-0.125f), "<<<<<< -0.125000 <<<<<<");
    // Zero counts as not blowing right, so it gets the left arrows.
    EXPECT_EQ(balance::windText(0.f), "<<<<<< 0.000000 <<<<<<");
}

struct CloudCase {
    float speed, wind;
    int tag;
    float gust, after;
};
class BalanceCloud : public ::testing::TestWithParam<CloudCase> {};
TEST_P(BalanceCloud, SpeedsUpWithTheWindAndSlowsOnlyWhenItTurns) {
    const CloudCase& c = GetParam();
    EXPECT_FLOAT_EQ(balance::cloudSpeed(c.speed, c.wind, c.tag, c.gust), c.after);
}
// The change is the wind divided by the tag: 0.4 / 2 = 0.2 from rest, and 0.3 + 0.4 / 1 = 0.7. A
// cloud already at 0.5 gains nothing from a wind going its way, while an opposite wind still acts:
// 0.5 - 0.2 / 2 = 0.4. With no wind, 0.8 loses 0.5 towards zero, and a cloud at rest takes the
// gust.
INSTANTIATE_TEST_SUITE_P(Cases, BalanceCloud,
                         ::testing::Values(CloudCase{0.f, 0.4f, 2, 0.f, 0.2f}, CloudCase{0.3f, 0.4f, 1, 0.f, 0.7f},
                                           CloudCase{0.5f, 0.4f, 1, 0.f, 0.5f}, CloudCase{0.5f, -0.2f, 2, 0.f, 0.4f},
                                           CloudCase{-0.5f, -0.2f, 1, 0.f, -0.5f}, CloudCase{0.8f, 0.f, 1, 0.f, 0.3f},
                                           CloudCase{-0.8f, 0.f, 1, 0.f, -0.3f}, CloudCase{0.f, 0.f, 1, 0.2f, 0.2f}));

}  // namespace
