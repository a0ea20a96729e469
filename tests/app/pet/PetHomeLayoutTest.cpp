// The pet home on the demo content: its shelf tabs and its exit taken by a finger beside the
// button's centre with a picture removed or shrunk, and its buttons apart at the app's frame
// sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../ScreenDamage.h"
#include "PetTestFixture.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "pet/PetScene.h"

namespace {

class DemoPetHomeTest : public PetTest {
protected:
    void setUpPlatform() override {
        PetTest::setUpPlatform();
        content = std::make_unique<ContentDamage>(tempDir(), std::vector<std::string>{kDemoTree});
    }

    void setUpServices() override {
        PetTest::setUpServices();
        setInfo({"dataNewbie", "newbieState_5"}, "1");
        engine::UserDefault::getInstance()->setBoolForKey("ReLogin", false);
    }

    void tearDownPlatform() override {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        step();
        content.reset();
        PetTest::tearDownPlatform();
    }

    /// The pet home pushed over a scene of its own, its shelves built.
    PetScene* open() {
        base = runEmptyScene();
        engine::Scene* scene = PetScene::createScene();
        if (!scene) return nullptr;
        engine::Director::getInstance()->pushScene(scene);
        step(2);
        advance(0.4);
        return testsupport::findByType<PetScene>(scene);
    }

    engine::Scene* base = nullptr;
    std::unique_ptr<ContentDamage> content;
};

struct WayCase {
    const char* picture;
    const char* button;
    Damage damage;
};
class PetHomeWayOn : public DemoPetHomeTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(PetHomeWayOn, AFingerBesideTheButtonsCentreLeadsOn) {
    const WayCase& c = GetParam();
    PetScene* intact = open();
    ASSERT_NE(intact, nullptr);
    engine::Vec2 finger =
        testsupport::fingerPoint(testsupport::drawnBox(testsupport::findByName(intact, c.button)));
    engine::Director::getInstance()->popScene();
    step(2);

    clearLog();
    content->apply(c.damage, {c.picture});
    PetScene* home = open();
    ASSERT_NE(home, nullptr);
    tap(finger);
    step(2);
    if (std::string(c.button) == "exitBtn") {
        EXPECT_EQ(runningScene(), base) << "back to the scene below";
    } else {
        ASSERT_NE(home->getOpenTab(), nullptr) << "the shelf opens";
        EXPECT_EQ(home->getOpenTab()->getName(), c.button);
    }
    if (c.damage != Damage::None) {
        EXPECT_EQ(logCount(c.picture), 1u) << "the log names the picture once";
    }
}
INSTANTIATE_TEST_SUITE_P(Buttons, PetHomeWayOn, ::testing::ValuesIn([] {
                             std::vector<WayCase> cases;
                             for (Damage d : {Damage::None, Damage::Removed, Damage::Shrunk}) {
                                 cases.push_back({"ZPet/sys_pet_main_prop_eating_0.png", "menuBar1", d});
                                 cases.push_back({"ZPet/sys_pet_main_prop_cleaning_0.png", "menuBar2", d});
                                 cases.push_back({"ZPet/sys_pet_main_prop_playing_0.png", "menuBar3", d});
                                 cases.push_back({"ZPet/sys_pet_main_exit.png", "exitBtn", d});
                             }
                             return cases;
                         }()),
                         [](const auto& info) {
                             return std::string(info.param.button) + "_" + damageName(info.param.damage);
                         });

class PetHomeFrames : public DemoPetHomeTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(PetHomeFrames, ItsButtonsLieApart) {
    testsupport::useDeviceFrame(GetParam());
    PetScene* home = open();
    ASSERT_NE(home, nullptr);
    // Only apart: on the widest frame the pet home's logic area is taller than what is shown,
    // and the top and bottom rows lie partly beyond the edges.
    std::vector<std::string> found =
        testsupport::overlaps(testsupport::namedAreas(home, {"menuBar1", "menuBar2", "menuBar3", "ballBtn",
                                                             "gameBtn", "clothBtn", "exitBtn", "petButton"}));
    EXPECT_TRUE(found.empty()) << testing::PrintToString(found);
}
INSTANTIATE_TEST_SUITE_P(Frames, PetHomeFrames, ::testing::ValuesIn(testsupport::kDeviceFrames),
                         [](const auto& info) { return testsupport::frameName(info.param); });

}  // namespace
