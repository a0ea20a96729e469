// The month scene as laid out on the demo content: every month's stages and the map's buttons
// apart at the frame sizes the app runs at; the pet button and the lost round's buttons still
// taken by a finger when their pictures are missing or too small; September with a week
// background missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "ScreenDamage.h"
#include "UILayer/SettleAccountsLayer.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "pet/PetScene.h"

namespace {

using testsupport::TouchArea;

class DemoMapTest : public HubTest {
protected:
    void setUpPlatform() override {
        HubTest::setUpPlatform();
        content =
            std::make_unique<ContentDamage>(tempDir(), std::vector<std::string>{kDemoTree, kDemoPackages});
    }

    void setUpServices() override {
        HubTest::setUpServices();
        freshRecord();
    }

    /// A fresh record of the demo year, every lesson seen and every pet won.
    void freshRecord() {
        engine::ValueMap list = engine::FileUtils::getInstance()->getValueMapFromFile(userdoc::kGameListFile);
        userdoc::buildFresh(info(), list, engine::clock::localNow());
        for (const char* step :
             {"newbieState_1", "newbieState_2", "newbieState_3", "newbieState_4", "newbieState_5"})
            setInfo({"dataNewbie", step}, "1");
        for (const char* pet : {"pet1State", "pet2State", "pet3State", "pet4State"})
            setInfo({"dataPet", pet}, "1");
    }

    void tearDownPlatform() override {
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        step();
        content.reset();
        HubTest::tearDownPlatform();
    }

    MainLayer* openMonth(const char* name) {
        Global::getInstance()->setCurMonthStr(name);
        return runMonthScene();
    }

    /// The map's buttons that stay in place while the pages scroll.
    static std::vector<TouchArea> fixedButtons(MainLayer* month) {
        StageLayer* map = month->getStageLayer();
        return {testsupport::areaOf(map->getPetBtn()), testsupport::areaOf(map->getEndActionBtn()),
                testsupport::areaOf(month->getChildByName("backButton"))};
    }

    /// A stage's touch box, where the map looks for it, in world coordinates.
    static TouchArea stageArea(StageUINode* node) {
        engine::Vec2 centre = node->getParent()->convertToWorldSpace(node->getPosition());
        engine::Size box = node->getBoxSize();
        return {node->getName(),
                engine::Rect(centre.x - box.width / 2, centre.y - box.height / 2, box.width, box.height)};
    }

    /// What overlaps on the map: stages among themselves, and each stage scrolled as near the
    /// middle as the pages go against the buttons that stay in place.
    static std::vector<std::string> mapOverlaps(MainLayer* month) {
        StageLayer* map = month->getStageLayer();
        float w = engine::Director::getInstance()->getWinSize().width;
        std::set<std::string> found;
        std::vector<TouchArea> stages;
        for (StageUINode* node : map->getStageNodes()) stages.push_back(stageArea(node));
        for (const std::string& line : testsupport::overlaps(stages)) found.insert(line);
        for (StageUINode* node : map->getStageNodes()) {
            float x = std::clamp(w / 2 - node->getPositionX(), w - 4544.f, 0.f);
            map->getPageContainer()->setPositionX(x);
            std::vector<TouchArea> areas = fixedButtons(month);
            areas.push_back(stageArea(node));
            for (const std::string& line : testsupport::overlaps(areas)) found.insert(line);
        }
        return {found.begin(), found.end()};
    }

    std::unique_ptr<ContentDamage> content;
};

class MapFrames : public DemoMapTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(MapFrames, StagesAndButtonsOfEveryMonthLieApart) {
    testsupport::useDeviceFrame(GetParam());
    for (const std::string& name : s_MonthStr) {
        MainLayer* month = openMonth(name.c_str());
        ASSERT_NE(month, nullptr) << name;
        ASSERT_FALSE(month->getStageLayer()->getStageNodes().empty()) << name << " has no stages";
        std::vector<std::string> found = mapOverlaps(month);
        EXPECT_TRUE(found.empty()) << name << ":\n" << testing::PrintToString(found);
    }
}
INSTANTIATE_TEST_SUITE_P(Frames, MapFrames, ::testing::ValuesIn(testsupport::kDeviceFrames),
                         [](const auto& info) { return testsupport::frameName(info.param); });

// The pet's arrival lesson covers the map but for a hole over the pet button: a finger beside
// the button's centre opens the pet home, with the button's picture there or not.
class PetButtonDamage : public DemoMapTest, public ::testing::WithParamInterface<Damage> {
protected:
    /// The map of September right after pet 1 came, its lesson up.
    MainLayer* petJustCame() {
        setInfo({"dataPet", "pet1State"}, "0");
        for (const char* pet : {"pet2State", "pet3State", "pet4State"}) setInfo({"dataPet", pet}, "0");
        MainLayer* month = openMonth("September");
        if (!month) return nullptr;
        month->showPet(1);
        // The pet flies into its button; the lesson's first step holds every touch while its
        // voice plays.
        advance(12.5);
        EXPECT_NE(month->getPetTutorialLayer(), nullptr);
        return month;
    }
};

TEST_P(PetButtonDamage, AFingerBesideItsCentreOpensThePetHome) {
    const char* picture = "UILayer/sys_world_bt_pet1.png";
    MainLayer* intact = petJustCame();
    ASSERT_NE(intact, nullptr);
    engine::Vec2 finger =
        testsupport::fingerPoint(testsupport::drawnBox(intact->getStageLayer()->getPetBtn()));

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step();
    freshRecord();
    content->apply(GetParam(), {picture});
    MainLayer* month = petJustCame();
    ASSERT_NE(month, nullptr);
    engine::Scene* monthScene = runningScene();
    tap(finger);
    step(2);
    EXPECT_NE(runningScene(), monthScene);
    EXPECT_NE(testsupport::findByType<PetScene>(runningScene()), nullptr) << "the pet home is shown";
    EXPECT_EQ(month->getCurGameLayer(), nullptr) << "no stage started under the button";
    if (GetParam() != Damage::None) {
        EXPECT_EQ(logCount(picture), 1u) << "the log names the picture once";
    }
}
INSTANTIATE_TEST_SUITE_P(Damage, PetButtonDamage,
                         ::testing::Values(Damage::None, Damage::Removed, Damage::Shrunk),
                         [](const auto& info) { return std::string(damageName(info.param)); });

// September comes with the app and has no package to download again: a week background that
// is missing gives a plain page, and the map works.
TEST_F(DemoMapTest, SeptemberWithAWeekBackgroundMissingOpensOnAPlainPage) {
    const char* picture = "September/SceneUI/sys_main_bg_2.png";
    content->apply(Damage::Removed, {picture});
    MainLayer* month = openMonth("September");
    ASSERT_NE(month, nullptr);
    StageLayer* map = month->getStageLayer();
    EXPECT_EQ(map->getChildByName("noResourceTip"), nullptr);
    EXPECT_FALSE(map->getStageNodes().empty());
    EXPECT_TRUE(logContains(picture));
    StageUINode* first = map->getStageNodes().at(0);
    tapNode(first);
    step();
    EXPECT_EQ(Global::getInstance()->getCurStage(), first) << "its stages start";
}

// A lost round shows two buttons: back to the map and the same stage again. Each takes a finger
// beside its centre with its picture removed or too small.
struct LostRoundCase {
    const char* picture;
    const char* button;
    bool backToMap;
    Damage damage;
};
class LostRoundButtons : public DemoMapTest, public ::testing::WithParamInterface<LostRoundCase> {
protected:
    /// September's first stage started and lost: the buttons have grown.
    SettleAccountsLayer* lose(MainLayer* month) {
        StageUINode* node = month->getStageLayer()->getStageNodes().at(0);
        tapNode(node);
        step();
        if (!month->getCurGameLayer()) Global::getInstance()->setCurStage(node);
        SettleAccountsLayer::StageMap extra;
        month->showSettleAccountsLayer(30, extra);
        advance(1.5);
        return month->getSettleLayer();
    }
};

TEST_P(LostRoundButtons, AFingerBesideTheButtonsCentreLeadsOn) {
    const LostRoundCase& c = GetParam();
    MainLayer* intact = openMonth("September");
    ASSERT_NE(intact, nullptr);
    lose(intact);
    engine::Vec2 finger =
        testsupport::fingerPoint(testsupport::drawnBox(testsupport::findByName(runningScene(), c.button)));

    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step();
    freshRecord();
    clearLog();
    content->apply(c.damage, {c.picture});
    MainLayer* month = openMonth("September");
    ASSERT_NE(month, nullptr);
    SettleAccountsLayer* settle = lose(month);
    tap(finger);
    step();
    EXPECT_FALSE(settle->isVisible()) << "the results screen goes";
    if (c.backToMap)
        EXPECT_EQ(month->getCurGameLayer(), nullptr) << "back on the map";
    else
        EXPECT_NE(month->getCurGameLayer(), nullptr) << "the stage starts again";
    if (c.damage != Damage::None) {
        EXPECT_EQ(logCount(c.picture), 1u) << "the log names the picture once";
    }
}
INSTANTIATE_TEST_SUITE_P(
    Buttons, LostRoundButtons, ::testing::ValuesIn([] {
        std::vector<LostRoundCase> cases;
        for (Damage d : {Damage::None, Damage::Removed, Damage::Shrunk}) {
            cases.push_back({"UILayer/sys_utilities_list.png", "settleList", true, d});
            cases.push_back({"UILayer/sys_utilities_bt_restart.png", "settleRestart", false, d});
        }
        return cases;
    }()),
    [](const auto& info) { return std::string(info.param.button) + "_" + damageName(info.param.damage); });

TEST_P(MapFrames, TheLostRoundsButtonsLieApart) {
    testsupport::useDeviceFrame(GetParam());
    MainLayer* month = openMonth("September");
    ASSERT_NE(month, nullptr);
    StageUINode* node = month->getStageLayer()->getStageNodes().at(0);
    Global::getInstance()->setCurStage(node);
    SettleAccountsLayer::StageMap extra;
    month->showSettleAccountsLayer(30, extra);
    advance(1.5);
    std::vector<std::string> problems =
        testsupport::layoutProblems(runningScene(), {"settleList", "settleRestart"});
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
}

}  // namespace
