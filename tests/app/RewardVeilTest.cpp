#include <gtest/gtest.h>

#include <string>

#include "HubFixture.h"
#include "UILayer/RewardVeil.h"
#include "UILayer/StageUINode.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/SkeletonAnimation.h"
#include "engine/ui/Button.h"
#include "support/TestFiles.h"

namespace {

using engine::AudioCall;
constexpr double kFrame = 1.0 / 60;

class RewardTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        start();
    }

    void start() {
        month = runMonthScene();
        ASSERT_NE(month, nullptr);
        map = month->getStageLayer();
    }

    engine::Node* veil() const { return month->getChildByName("rewardVeil"); }
    engine::Node* show() const { return veil() ? veil()->getChildByTag(reward::kShowTag) : nullptr; }

    /// Plays the way back from a finished round with `event`, the marker going to stage 1.
    void comeBack(int event) { month->specialHomeCallBcak(event, true, 1); }

    int voiceStarts(const std::string& clip) {
        int n = 0;
        for (const auto& call : recorder->recordsOf(AudioCall::PlayEffect)) n += call.path == clip;
        return n;
    }

    MainLayer* month = nullptr;
    StageLayer* map = nullptr;
};

TEST(RewardTables, WhatEachEventShowsAndHowLong) {
    struct Row {
        int event;
        const char* json;
        float seconds;
        int voices;
    } rows[] = {{5, "UILayer/spine/sys_ani_pet_get2.json", 7.0f, 0},
                {6, "UILayer/spine/sys_ani_monthly_October.json", 12.0f, 3},
                {7, "UILayer/spine/sys_ani_monthly_November.json", 12.0f, 3},
                {8, "UILayer/spine/sys_ani_monthly_December.json", 12.0f, 3},
                {9, "UILayer/spine/sys_ani_pet_get3.json", 6.5f, 0},
                {10, "UILayer/spine/sys_ani_monthly_February.json", 12.0f, 3},
                {11, "UILayer/spine/sys_ani_monthly_March.json", 12.0f, 3},
                {12, "UILayer/spine/sys_ani_monthly_April.json", 12.0f, 3},
                {13, "UILayer/spine/sys_ani_pet_get4.json", 6.5f, 0},
                {14, "UILayer/spine/sys_ani_monthly_June.json", 12.0f, 3},
                {15, "UILayer/spine/sys_ani_monthly_July.json", 12.0f, 3},
                {16, "UILayer/spine/sys_ani_monthly_August.json", 5.0f, 1}};
    for (const Row& r : rows) {
        const reward::Show* show = reward::endShow(r.event);
        ASSERT_NE(show, nullptr) << r.event;
        EXPECT_STREQ(show->json, r.json);
        EXPECT_FLOAT_EQ(reward::endDuration(r.event), r.seconds) << r.event;
        EXPECT_EQ(reward::endVoices(r.event), r.voices) << r.event;
    }
    for (int outside : {-1, 0, 4, 17}) {
        EXPECT_EQ(reward::endShow(outside), nullptr);
        EXPECT_FLOAT_EQ(reward::endDuration(outside), 0.f);
    }
    EXPECT_FLOAT_EQ(reward::petShow(4)->nodeScale, 0.49f);
    EXPECT_FLOAT_EQ(reward::petShow(1)->nodeScale, 0.7f);
    EXPECT_EQ(reward::petShow(0), nullptr);
    EXPECT_EQ(reward::petShow(5), nullptr);
}

TEST(RewardTables, AWonPetWritesItsStatesAndTheStarterItemsOnce) {
    struct Row {
        int pet;
        const char* pet2Before;
        const char* food;
        const char* foodAfter;
        const char* toyAfter;
    } rows[] = {{1, "0", "3", "3", "5"}, {2, "0", "3", "13", "15"}, {3, "1", "3", "3", "5"},
                {4, "0", "x", "10", "15"}, {4, "1", "3", "3", "5"}};
    for (const Row& r : rows) {
        rapidjson::Document doc;
        std::string json = std::string("{\"dataPet\":{\"pet2State\":\"") + r.pet2Before +
                           "\",\"petPropData\":{\"petPropFood\":{\"1\":\"" + r.food +
                           "\"},\"petPropToy\":{\"1\":\"5\"}}}}";
        doc.Parse(json.c_str());
        ASSERT_TRUE(reward::grantPet(doc, r.pet));
        const rapidjson::Value* pets = userdoc::member(&doc, "dataPet");
        const rapidjson::Value* items = userdoc::member(pets, "petPropData");
        EXPECT_EQ(userdoc::text(userdoc::member(items, "petPropFood"), "1"), r.foodAfter) << r.pet;
        EXPECT_EQ(userdoc::text(userdoc::member(items, "petPropToy"), "1"), r.toyAfter) << r.pet;
        for (int p = 1; p <= 4; ++p)
            EXPECT_EQ(userdoc::text(pets, ("pet" + std::to_string(p) + "State").c_str(), "0"), p <= r.pet ? "1" : r.pet2Before == std::string("1") && p == 2 ? "1" : "0")
                << r.pet << " pet " << p;
    }
    rapidjson::Document doc;
    doc.Parse("{}");
    EXPECT_FALSE(reward::grantPet(doc, 5));
    EXPECT_FALSE(doc.HasMember("dataPet"));
}

struct HomeEventCase {
    const char* name;
    int event;
    const char* pet2State;
    const char* json;  // the animation on the veil, "" for none
    bool endButton;
    bool delayedLocks;
};
class SpecialHomeEvents : public RewardTest, public ::testing::WithParamInterface<HomeEventCase> {};
TEST_P(SpecialHomeEvents, EachEventShowsItsRewardAndUpdatesTheLocks) {
    const HomeEventCase& c = GetParam();
    setInfo({"dataPet", "pet2State"}, c.pet2State);
    engine::Node* endButton = map->getEndActionBtn();
    bool endBefore = endButton && endButton->isVisible();
    comeBack(c.event);
    EXPECT_TRUE(map->isVisible());
    EXPECT_TRUE(month->getBackButton()->isVisible());
    EXPECT_EQ(Global::getInstance()->getCurStage(), nullptr);
    EXPECT_EQ(rewardShown(), c.json);
    EXPECT_EQ(veil() != nullptr, std::string(c.json) != "");
    if (endButton) {
        EXPECT_EQ(endButton->isVisible(), c.endButton || endBefore);
    }
    // The lock update waits 3.5 s after a reward; without one the marker walks at once.
    EXPECT_EQ(month->getNumberOfRunningActions() > 0, c.delayedLocks);
    advance(3.5 - kFrame);
    EXPECT_EQ(month->getNumberOfRunningActions() > 0, c.delayedLocks);
    advance(2 * kFrame);
    EXPECT_EQ(month->getNumberOfRunningActions(), 0u);
}
INSTANTIATE_TEST_SUITE_P(
    Events, SpecialHomeEvents,
    ::testing::Values(HomeEventCase{"none", 0, "0", "", false, false},
                      HomeEventCase{"firstPet", 1, "0", "UILayer/spine/sys_ani_pet_get1.json", false, true},
                      HomeEventCase{"fourthPet", 4, "0", "UILayer/spine/sys_ani_pet_get4.json", false, true},
                      HomeEventCase{"septemberWinsPetTwo", 5, "0", "UILayer/spine/sys_ani_pet_get2.json", true, true},
                      HomeEventCase{"septemberPetTwoOwned", 5, "1", "UILayer/spine/sys_ani_pet_get2.json", true, true},
                      HomeEventCase{"october", 6, "0", "UILayer/spine/sys_ani_monthly_October.json", true, true},
                      HomeEventCase{"august", 16, "0", "UILayer/spine/sys_ani_monthly_August.json", true, true},
                      HomeEventCase{"outsideTheTable", 17, "0", "", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardTest, PetOneTimeline) {
    setInfo({"dataPet", "pet1State"}, "0");
    month->showPet(1);
    ASSERT_NE(veil(), nullptr);
    EXPECT_EQ(veil()->getLocalZOrder(), reward::kVeilZ);
    engine::Node* pet = show();
    ASSERT_NE(pet, nullptr);
    EXPECT_FLOAT_EQ(pet->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(pet->getPosition().y, 0.3f * 768.f);
    advance(1.0 - kFrame);
    EXPECT_EQ(veil()->getChildByTag(reward::kLightTag), nullptr);
    advance(2 * kFrame);
    engine::Node* light = veil()->getChildByTag(reward::kLightTag);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getLocalZOrder(), reward::kLightZ);
    // The flight starts at 3.0 s: the light goes and the pet shrinks into the pet button.
    advance(2.0 - 2 * kFrame);
    EXPECT_TRUE(light->isVisible());
    advance(2 * kFrame);
    EXPECT_FALSE(light->isVisible());
    advance(1.5);
    EXPECT_NEAR(pet->getPosition().x, 110.f, 0.5f);
    EXPECT_NEAR(pet->getPosition().y, 110.f, 0.5f);
    EXPECT_NEAR(pet->getScale(), 0.f, 0.01f);
    EXPECT_EQ(infoText({"dataPet", "pet1State"}), "0");
    advance(0.5);
    EXPECT_EQ(veil(), nullptr);
    EXPECT_EQ(infoText({"dataPet", "pet1State"}), "1");
    EXPECT_NE(testsupport::readFile(tempDir() + "UserInfo.json").find("\"pet1State\":\"1\""), std::string::npos);
}

// The pet button pushes the pet home over the month scene, which takes its pet tutorial
// overlay with it; the pet home's exit brings the map back without it.
TEST_F(RewardTest, ThePetButtonPushesThePetHomeAndThePetTutorialGoesWithTheMap) {
    setInfo({"dataPet", "pet1State"}, "0");
    month->showPet(1);
    advance(6.0);
    ASSERT_EQ(veil(), nullptr);
    ASSERT_NE(month->getPetTutorialLayer(), nullptr);
    engine::Scene* monthScene = engine::Director::getInstance()->getRunningScene();
    map->goToPet(map->getPetBtn(), StageLayer::TouchPhase::ENDED);
    step(2);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene(), monthScene);
    EXPECT_EQ(month->getPetTutorialLayer(), nullptr);
    engine::Director::getInstance()->popScene();
    step(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), monthScene);
    EXPECT_EQ(map->getChildByTag(99999), nullptr) << "the map's loading overlay is gone";
}

struct PetCase {
    int pet;
    double veilSeconds;
};
class PetWon : public RewardTest, public ::testing::WithParamInterface<PetCase> {};
TEST_P(PetWon, TheRecordIsWrittenWhenTheVeilGoes) {
    const PetCase& c = GetParam();
    setInfo({"dataPet", "petPropData", "petPropFood", "1"}, "3");
    month->createPetAction(c.pet);
    advance(c.veilSeconds - kFrame);
    ASSERT_NE(veil(), nullptr);
    EXPECT_EQ(infoText({"dataPet", ("pet" + std::to_string(c.pet) + "State").c_str()}), "0");
    // Touches on the map are swallowed while the veil is up.
    tapNode(map->getStageNodes().at(0));
    step();
    EXPECT_EQ(month->getCurGameLayer(), nullptr);
    advance(2 * kFrame);
    EXPECT_EQ(veil(), nullptr);
    for (int p = 1; p <= c.pet; ++p)
        EXPECT_EQ(infoText({"dataPet", ("pet" + std::to_string(p) + "State").c_str()}), "1") << p;
    EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropFood", "1"}), "13");
    EXPECT_EQ(infoText({"dataPet", "petPropData", "petPropToy", "1"}), "10");
}
INSTANTIATE_TEST_SUITE_P(Pets, PetWon, ::testing::Values(PetCase{2, 9.0}, PetCase{3, 8.5}, PetCase{4, 8.5}),
                         [](const auto& info) { return "pet" + std::to_string(info.param.pet); });

TEST_F(RewardTest, AnOwnedPetShownAtAMonthEndLeavesTheRecordAlone) {
    setInfo({"dataPet", "pet3State"}, "1");
    std::string before = userdoc::compact(*userdoc::member(&info(), "dataPet"));
    recorder->clear();
    comeBack(9);
    EXPECT_EQ(rewardShown(), "UILayer/spine/sys_ani_pet_get3.json");
    advance(6.5 - kFrame);
    EXPECT_NE(veil(), nullptr);
    advance(2 * kFrame);
    EXPECT_EQ(veil(), nullptr);
    EXPECT_EQ(userdoc::compact(*userdoc::member(&info(), "dataPet")), before);
    EXPECT_TRUE(recorder->recordsOf(AudioCall::PlayEffect).empty());
}

TEST_F(RewardTest, OctoberPlaysThreeVoicesAndTheVeilGoesAtTwelveSeconds) {
    recorder->clear();
    month->createEndAction(6);
    auto* anim = dynamic_cast<engine::SkeletonAnimation*>(show());
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->getCurrent(0)->animationName(), "animation");
    EXPECT_FLOAT_EQ(anim->getPosition().y, 0.5f * 768.f);
    const char* clips[] = {"UILayer/music/sys_voice_end_1_1.mp3", "UILayer/music/sys_voice_end_1_2.mp3",
                           "UILayer/music/sys_voice_end_1_3.mp3"};
    // The queue runs on the backdrop: the first clip in the next frame, then 5.0 s apart.
    step();
    EXPECT_EQ(voiceStarts(clips[0]), 1);
    advance(5.0 - 2 * kFrame);
    EXPECT_EQ(voiceStarts(clips[1]), 0);
    advance(2 * kFrame);
    EXPECT_EQ(voiceStarts(clips[1]), 1);
    advance(5.0);
    EXPECT_EQ(voiceStarts(clips[2]), 1);
    advance(2.0 - 3 * kFrame);
    EXPECT_NE(veil(), nullptr);
    advance(3 * kFrame);
    EXPECT_EQ(veil(), nullptr);
}

TEST_F(RewardTest, AugustPlaysTheEndOfTheYearClipForFiveSeconds) {
    recorder->clear();
    month->createEndAction(16);
    EXPECT_EQ(voiceStarts("UILayer/music/sys_voice_end_3.mp3"), 1);
    EXPECT_EQ(voiceStarts("UILayer/music/sys_voice_end_1_1.mp3"), 0);
    advance(5.0 - kFrame);
    EXPECT_NE(veil(), nullptr);
    advance(2 * kFrame);
    EXPECT_EQ(veil(), nullptr);
}

TEST_F(RewardTest, AReplayRightAfterTheVeilStartsTheVoicesAgain) {
    month->createEndAction(7);
    advance(12.1);
    recorder->clear();
    month->createEndAction(7);
    EXPECT_FALSE(recorder->recordsOf(AudioCall::StopAllEffects).empty());
    advance(10.1);
    // Only the new queue runs: one of each clip.
    EXPECT_EQ(voiceStarts("UILayer/music/sys_voice_end_1_1.mp3"), 1);
    EXPECT_EQ(voiceStarts("UILayer/music/sys_voice_end_1_3.mp3"), 1);
}

TEST_F(RewardTest, ValuesOutsideTheTablesShowNothing) {
    std::string before = userdoc::compact(info());
    for (int pet : {0, 5, -1}) month->createPetAction(pet);
    for (int event : {4, 17, 0}) month->createEndAction(event);
    EXPECT_EQ(veil(), nullptr);
    advance(10.0);
    EXPECT_EQ(userdoc::compact(info()), before);
}

}  // namespace
