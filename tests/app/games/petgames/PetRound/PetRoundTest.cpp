/*
 * Plays pet games through the screens that launch them, to check what happens around a round and
 * not only inside it. One fixture opens the pet home, starts a game by its panel tag, plays it
 * until the meter finishes and closes the meter, after which the home must still be there. The
 * other starts the boat from a month map and restarts it from the pause menu while the finished
 * meter is still open. Both compare the logged entering and leaving statistics, and the map test
 * also reads the recorded score.
 */
#include <string>

#include "../../../pet/PetTestFixture.h"
#include "MainLayer.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "games/petgames/DigDiamond/DigDiamondLayer.h"
#include "games/petgames/G27Chase/G27Layer.h"
#include "games/petgames/G37BalanceWood/G37Layer.h"
#include "pet/CashInLayerForPet.h"
#include "pet/PetScene.h"

namespace {

/// The three pet games started from the pet home's games panel (tags 1 dig, 2 chase, 3 boat),
/// each played to its meter and closed: the pet home stays, no stage is recorded, and the
/// entering and leaving statistics come in pairs.
class PetHomeGamesTest : public PetTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        PetTest::SetUp();
        runEmptyScene();
        engine::UserDefault::getInstance()->setBoolForKey("ReLogin", false);
        // The saved state is written before the scene is created, so that whatever the scene reads
        // while it is built already has these values.
        setInfo({"dataPet", "pet2State"}, "1");
        setInfo({"dataNewbie", "newbieState_5"}, "1");
        setInfo({"dataNewbie", "newbieState_6"}, "1");
        setInfo({"dataNewbie", "newbieState_7"}, "1");
        setInfo({"dataNewbie", "petGame_1"}, "1");
        engine::Scene* scene = PetScene::createScene();
        engine::Director::getInstance()->pushScene(scene);
        step(2);
        // createScene returns a plain scene; the pet home is its first child, and the tests talk
        // to that child.
        home = dynamic_cast<PetScene*>(scene->getChildren().at(0));
        ASSERT_NE(home, nullptr);
    }

    /// The games panel's handler with a button of the tag.
    BaseLayer* startGame(int tag) {
        engine::ui::Button* button = engine::ui::Button::create();
        button->setTag(tag);
        home->gameCallback(button, engine::ui::Widget::TouchEventType::ENDED);
        // The result is null when no child of that name was added or it is not a BaseLayer, so the
        // caller checks it before use.
        return dynamic_cast<BaseLayer*>(home->getChildByName("petGame"));
    }

    void closeMeter(CashInLayerForPet* meter) {
        // A failed ASSERT leaves only this helper; the test that called it carries on with its own
        // expectations.
        ASSERT_NE(meter, nullptr);
        ASSERT_TRUE(meter->isFinished());
        advance(1.1);
        tap(testsupport::worldPointOf(meter->getCloseButton()));
        step();
    }

    PetScene* home = nullptr;
};

TEST_P(PetHomeGamesTest, AGameFromThePanelEndsOnItsMeterAndLeavesThePetHome) {
    BaseLayer* game = startGame(GetParam());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getParent(), home);
    EXPECT_EQ(game->getLocalZOrder(), 10);
    CashInLayerForPet* meter = nullptr;
    // The type of the layer decides how the round is played. If none of the three casts fits, the
    // meter stays null and closeMeter reports it.
    if (auto* chase = dynamic_cast<G27Layer*>(game)) {
        EXPECT_FALSE(chase->getRound().fromMap());
        advance(2.0);
        tap(testsupport::worldPointOf(chase->getTapArea()));
        advance(2.0);
        // Both figures are stopped first so that their own actions cannot turn them away again;
        // giving the chaser the runner's rotation then makes the catch happen at a known time.
        chase->getChaser()->stopAllActions();
        chase->getRunner()->stopAllActions();
        chase->getChaser()->setRotation(chase->getRunner()->getRotation());
        advance(2.2);
        meter = chase->getMeter();
    } else if (auto* dig = dynamic_cast<DigDiamondLayer*>(game)) {
        EXPECT_FALSE(dig->getRound().fromMap());
        advance(11.6);
        meter = dig->getMeter();
    } else if (auto* boat = dynamic_cast<G37Layer*>(game)) {
        EXPECT_FALSE(boat->getRound().fromMap());
        tap(testsupport::worldPointOf(boat->getStartButton()));
        step();
        // A single sample of 40 adds 2 * 40 = 80 to the lean, far beyond the 45 at which the rider
        // falls, so the wind need not be set.
        tilt(40.0, 0.0);
        meter = boat->getMeter();
    }
    closeMeter(meter);
    EXPECT_EQ(home->getChildByName("petGame"), nullptr);
    EXPECT_EQ(runningScene(), home->getParent());
    EXPECT_EQ(logCount("进入游戏关卡统计"), logCount("通过游戏关卡统计"));
    // For the digging and the boat both counts are 0, so the equality above would hold there even
    // if nothing were logged; this line pins the number itself.
    EXPECT_EQ(logCount("进入游戏关卡统计"), GetParam() == 2 ? 1u : 0u) << "only the chase counts a round off the map";
    EXPECT_TRUE(logContains("---------- Game Over -----------"));
}
/// The boat played from stage 902 of the September map, the hub's fixture before the pet content.
class PetRoundOnTheMapTest : public PetTest {
protected:
    void setUpPlatform() override {
        PetTest::setUpPlatform();
        engine::FileUtils::getInstance()->setSearchPaths({tempDir(), kFixtureTree, kContentTree});
    }
    void setUpServices() override {
        PetTest::setUpServices();
        // The record holds two stages, game 21 as stage 901 and game 37 as stage 902. The boat is
        // therefore the second one, which is why the test uses index 1 for both the stage node and
        // the stage entry.
        loadPetRecord(defaultRecord(stage(21, 901) + "," + stage(37, 902)));
    }
};

TEST_F(PetRoundOnTheMapTest, RestartAfterTheMeterEndedStartsARoundThatStays) {
    MainLayer* month = runMonthScene();
    ASSERT_NE(month, nullptr);
    tapNode(month->getStageLayer()->getStageNodes().at(1));
    step();
    auto* first = dynamic_cast<G37Layer*>(month->getCurGameLayer());
    ASSERT_NE(first, nullptr);
    // The restart takes this layer off the map. Holding a reference keeps its memory from being
    // reused, since otherwise the new layer could get the same address and the comparison of next
    // with first would mean nothing. The release follows that comparison.
    first->retain();
    tap(testsupport::worldPointOf(first->getStartButton()));
    step();
    tilt(40.0, 0.0);
    step();
    ASSERT_TRUE(first->getMeter()->isFinished());
    advance(1.1);
    // The meter has finished but nobody has closed it, so the restart comes while the old round is
    // still on its way out. Whatever that round does when it ends must not remove the new layer.
    month->pauseCallBack();
    EXPECT_TRUE(tapWidget("restartButton"));
    step(3);
    auto* next = dynamic_cast<G37Layer*>(month->getCurGameLayer());
    ASSERT_NE(next, nullptr) << "the new round is not taken off again";
    EXPECT_NE(next, first);
    first->release();
    EXPECT_EQ(next->getParent(), month);
    EXPECT_FALSE(month->getStageLayer()->isVisible());
    EXPECT_EQ(logCount("进入游戏关卡统计"), 2u);
    EXPECT_EQ(logCount("通过游戏关卡统计"), 1u) << "only the finished round has left";
    EXPECT_EQ(userdoc::text(stageEntry("W1", 1), "GScore"), "100") << "the finished round is recorded";
}

// The function names each case in the test's output, so the run for tag 3 ends in "boat" instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Games, PetHomeGamesTest, ::testing::Values(1, 2, 3), [](const auto& info) {
    return std::string(info.param == 1 ? "dig" : info.param == 2 ? "chase" : "boat");
});

}  // namespace
