#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "HubFixture.h"
#include "BaseLayer.h"
#include "UILayer/SettleAccountsLayer.h"
#include "Utilities/Loading.h"
#include "engine/Director.h"
#include "engine/RecordingAudioBackend.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"
#include "games/arithmetic/G21Arithmetic/G21Layer3.h"
#include "games/GameTable.h"
#include "engine/Label.h"
#include "support/TestFiles.h"
#include "HomeScreenCheck.h"

namespace {

using engine::AudioCall;

class MainLayerTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        month = runMonthScene();
        ASSERT_NE(month, nullptr);
        map = month->getStageLayer();
        ASSERT_NE(map, nullptr);
    }

    StageUINode* node(std::size_t index) { return map->getStageNodes().at(index); }

    /// Taps stage `index` on the map and runs a frame.
    void tapStage(std::size_t index) {
        tapNode(node(index));
        step();
    }

    int gameChildren() {
        int count = 0;
        for (engine::Node* child : month->getChildren()) count += dynamic_cast<BaseLayer*>(child) ? 1 : 0;
        return count;
    }

    bool onMap() {
        return map->isVisible() && month->getBackButton()->isVisible() && month->getBackButton()->isTouchEnabled() &&
               !month->getPauseButton()->isVisible() && month->getCurGameLayer() == nullptr;
    }

    MainLayer* month = nullptr;
    StageLayer* map = nullptr;
};

TEST_F(MainLayerTest, StageTapStartsItsGameInTheScene) {
    tapStage(0);
    BaseLayer* game = month->getCurGameLayer();
    ASSERT_NE(dynamic_cast<G21Layer3*>(game), nullptr);
    EXPECT_EQ(game->getParent(), month);
    EXPECT_EQ(game->getLocalZOrder(), 10);
    EXPECT_EQ(Global::getInstance()->getCurStage(), node(0));
    EXPECT_EQ(Global::getInstance()->curStageUUID, 901);
    EXPECT_EQ(eventCount("enter-game"), 1);
    EXPECT_FALSE(map->isVisible());
    EXPECT_FALSE(map->isTouchListenerOn());
    EXPECT_FALSE(month->getBackButton()->isVisible());
    EXPECT_TRUE(month->getPauseButton()->isVisible());
    // The pause button's top edge is the top of the screen.
    engine::Rect box = month->getPauseButton()->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.y + box.size.height, 768.f);
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled(BaseLayer::kSurplusTimeKey, game));
    bool released = false;
    for (const auto& call : recorder->recordsOf(AudioCall::StopMusic)) released |= call.releaseData;
    EXPECT_TRUE(released);
}

// A game that notes whether it was in the scene when it got its stage data.
class ProbeGame : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(ProbeGame)
    bool init() override { return engine::Layer::init(); }
    void loadInfoStartGame(std::map<std::string, std::string>& stage) override {
        inSceneAtLoad = getParent() != nullptr;
        questions = stage["GQuestIdx"];
    }
    bool inSceneAtLoad = false;
    std::string questions;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    ProbeGame() = default;
};

class MainLayerDispatchOrder : public MainLayerTest, public ::testing::WithParamInterface<bool> {};
TEST_P(MainLayerDispatchOrder, LoadFirstGamesGetTheirDataBeforeTheyAreAdded) {
    ProbeGame* game = ProbeGame::create();
    month->attachGame(game, GetParam(), node(0)->getStageDataDic());
    EXPECT_EQ(game->inSceneAtLoad, !GetParam());
    EXPECT_EQ(game->questions, "3");
    EXPECT_EQ(game->getParent(), month);
    EXPECT_EQ(game->getLocalZOrder(), 10);
    EXPECT_TRUE(engine::Director::getInstance()->getScheduler()->isScheduled(BaseLayer::kSurplusTimeKey, game));
}
INSTANTIATE_TEST_SUITE_P(Order, MainLayerDispatchOrder, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "loadFirst" : "addFirst"); });

struct AbsentCase {
    const char* name;
    int gameId;
};
class MainLayerAbsentGame : public MainLayerTest, public ::testing::WithParamInterface<AbsentCase> {};
TEST_P(MainLayerAbsentGame, LeavesTheChildOnTheMap) {
    // -1 stands for the first game of the table that this build does not hold.
    int id = GetParam().gameId;
    for (const GameTableRow* row = gametable::begin(); id < 0 && row != gametable::end(); ++row)
        if (!row->create) id = row->id;
    node(1)->setGameId(id);
    tapStage(1);
    EXPECT_TRUE(onMap());
    EXPECT_EQ(gameChildren(), 0);
    EXPECT_TRUE(logContains("asks for game " + std::to_string(id)));
    EXPECT_TRUE(map->isTouchListenerOn());
    EXPECT_TRUE(map->isTapEnabled());
    // The next tap starts a stage as usual.
    tapStage(0);
    EXPECT_NE(month->getCurGameLayer(), nullptr);
}
INSTANTIATE_TEST_SUITE_P(Ids, MainLayerAbsentGame,
                         ::testing::Values(AbsentCase{"four", 4}, AbsentCase{"seven", 7}, AbsentCase{"fourteen", 14},
                                           AbsentCase{"zero", 0}, AbsentCase{"fortyFive", 45},
                                           AbsentCase{"notBuilt", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainLayerTest, PauseWaitsForTheResultsTutorialStep) {
    for (const char* value : {"0", "x"}) {
        setInfo({"dataNewbie", "newbieState_3"}, value);
        tapStage(0);
        month->pauseCallBack();
        EXPECT_FALSE(engine::Director::getInstance()->isPaused()) << value;
        EXPECT_FALSE(month->getPausePanel()->isVisible()) << value;
    }
}

TEST_F(MainLayerTest, PauseFreezesTheGameAndContinueResumesIt) {
    tapStage(0);
    BaseLayer* game = month->getCurGameLayer();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    EXPECT_TRUE(tapWidget("pauseButton"));
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(month->getPausePanel()->isVisible());
    EXPECT_FALSE(month->getPauseButton()->isVisible());
    EXPECT_FALSE(scheduler->isScheduled(BaseLayer::kSurplusTimeKey, game));
    EXPECT_FALSE(recorder->recordsOf(AudioCall::PauseAllEffects).empty());
    EXPECT_TRUE(tapWidget("continueButton"));
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_FALSE(month->getPausePanel()->isVisible());
    EXPECT_TRUE(month->getPauseButton()->isVisible());
    EXPECT_TRUE(scheduler->isScheduled(BaseLayer::kSurplusTimeKey, game));
}

TEST_F(MainLayerTest, PauseAfterTheRoundIsDecidedDoesNothing) {
    tapStage(0);
    month->setSucStage(true);
    month->pauseCallBack();
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_FALSE(month->getPausePanel()->isVisible());
}

TEST_F(MainLayerTest, RestartStartsTheSameStageAfresh) {
    tapStage(0);
    BaseLayer* first = month->getCurGameLayer();
    first->retain();
    month->pauseCallBack();
    EXPECT_TRUE(tapWidget("restartButton"));
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_NE(month->getCurGameLayer(), first);
    EXPECT_EQ(first->getParent(), nullptr);
    first->release();
    EXPECT_EQ(gameChildren(), 1);
    EXPECT_EQ(eventCount("enter-game"), 2);
    EXPECT_FALSE(month->getPausePanel()->isVisible());
    EXPECT_TRUE(month->getPauseButton()->isVisible());
}

TEST_F(MainLayerTest, HomeFromThePanelShowsTheMapWithItsMusic) {
    tapStage(0);
    month->pauseCallBack();
    recorder->clear();
    EXPECT_TRUE(tapWidget("homeButton"));
    EXPECT_TRUE(onMap());
    EXPECT_FALSE(month->getPausePanel()->isVisible());
    EXPECT_EQ(gameChildren(), 0);
    EXPECT_EQ(Global::getInstance()->getCurStage(), nullptr);
    bool stageMusic = false;
    for (const auto& call : recorder->recordsOf(AudioCall::PlayMusic))
        stageMusic |= call.path == "UILayer/music/system_stage_bgm.mp3";
    EXPECT_TRUE(stageMusic);
    EXPECT_TRUE(map->isTapEnabled());
}

// The map holds only the week backgrounds near the view, none while a round is played over it,
// and the backdrop under it holds its picture only while nothing covers the screen.
TEST_F(MainLayerTest, OnlyThePicturesNearTheViewAreHeld) {
    // Pictures decoded ahead arrive while frames wait for them; a frame also goes on when other
    // work in flight moves (the statistics' failed posts), so the waits leave a busy machine room.
    runner().setHoldWhileWorkInFlight(std::chrono::seconds(10));
    auto cached = [](int week) {
        std::string file = "September/SceneUI/sys_main_bg_" + std::to_string(week) + ".png";
        return engine::TextureCache::getInstance()->getTextureForKey(file) != nullptr;
    };
    auto shownWeeks = [this] {
        std::vector<int> weeks;
        for (int k = 0; k < 4; ++k)
            if (map->isWeekBackgroundShown(k)) weeks.push_back(k + 1);
        return weeks;
    };
    // On the first week: the second, next to it, comes from the loading thread.
    map->getPageContainer()->setPositionX(0.f);
    EXPECT_TRUE(runUntil([&] { return shownWeeks() == std::vector<int>{1, 2}; }, 5.0));
    EXPECT_FALSE(cached(3));
    EXPECT_EQ(month->getBackdrop()->getTexture(), nullptr);
    // On the third week: its neighbours show, the first is let go.
    map->getPageContainer()->setPositionX(-2.f * 1136.f);
    EXPECT_TRUE(runUntil([&] { return shownWeeks() == std::vector<int>{2, 3, 4}; }, 5.0));
    EXPECT_FALSE(cached(1));

    tapStage(0);
    step(2);
    EXPECT_TRUE(shownWeeks().empty());
    // A week still on its way from the loading thread (a busy machine) is dropped when it comes.
    auto noneCached = [&] {
        for (int week = 1; week <= 4; ++week)
            if (cached(week)) return false;
        return true;
    };
    EXPECT_TRUE(runUntil(noneCached, 5.0));
    EXPECT_EQ(month->getBackdrop()->getTexture(), nullptr);  // the round covers it
    // A round's layer gone without its results leaves the backdrop uncovered.
    month->getCurGameLayer()->setVisible(false);
    EXPECT_TRUE(runUntil([&] { return month->getBackdrop()->getTexture() != nullptr; }, 5.0));
    month->getCurGameLayer()->setVisible(true);
    // Back on the map, centred on the stage played: its week shows in the next frame, the
    // week next to it comes from the loading thread.
    month->pauseCallBack();
    ASSERT_TRUE(tapWidget("homeButton"));
    step();
    ASSERT_FALSE(shownWeeks().empty());
    EXPECT_EQ(shownWeeks().front(), 1);
    EXPECT_TRUE(runUntil([&] { return shownWeeks() == std::vector<int>{1, 2}; }, 5.0));
    EXPECT_EQ(month->getBackdrop()->getTexture(), nullptr);
}

TEST_F(MainLayerTest, AGameLayerThatLeavesByItselfIsForgotten) {
    tapStage(0);
    month->getCurGameLayer()->removeFromParent();
    step();
    EXPECT_EQ(month->getCurGameLayer(), nullptr);
    EXPECT_TRUE(onMap());
    // Pause, restart and home no longer reach the layer.
    month->pauseCallBack();
    month->againGameCallBack();
    month->homeCallBcak();
    EXPECT_TRUE(onMap());
}

TEST_F(MainLayerTest, GlobalForgetsTheMonthSceneWhenItGoes) {
    runEmptyScene();
    step(2);
    EXPECT_EQ(Global::getInstance()->getMainLayer(), nullptr);
}

TEST_F(MainLayerTest, BackButtonShieldsAndOpensTheHomeScreen) {
    engine::Scene* home = nullptr;
    MainLayer::homeSceneMaker = [&home] {
        home = engine::Scene::create();
        return home;
    };
    EXPECT_TRUE(tapWidget("backButton"));
    EXPECT_NE(month->getChildByTag(99999), nullptr);
    step(2);
    MainLayer::homeSceneMaker = nullptr;
    EXPECT_TRUE(homeScreenShown(runningScene(), home));
}

TEST_F(MainLayerTest, AFinishedRoundIsKeptAndTheMapComesBack) {
    tapStage(0);
    auto* game = dynamic_cast<G21Layer3*>(month->getCurGameLayer());
    ASSERT_NE(game, nullptr);
    for (int answer = 0; answer < 9; ++answer) {
        ASSERT_TRUE(runUntil([game] { return !game->isInputLocked(); }, 40.0));
        for (engine::ui::Button* b : game->getAnswerButtons())
            if (b->getName() == "right") tap(testsupport::worldPointOf(b));
    }
    // The results screen keeps the round, then a tap opens the gift and a second one returns.
    SettleAccountsLayer* settle = month->getSettleLayer();
    ASSERT_TRUE(runUntil([settle] { return settle->isVisible(); }, 30.0));
    EXPECT_FALSE(month->getPauseButton()->isVisible());
    ASSERT_TRUE(runUntil([settle] { return settle->getTouchMode() == 1; }, 3.0));
    tap(engine::Vec2(500.f, 400.f));
    ASSERT_TRUE(runUntil([settle] { return settle->getTouchMode() == 2; }, 5.0));
    tap(engine::Vec2(500.f, 400.f));
    EXPECT_EQ(month->getCurGameLayer(), nullptr);
    EXPECT_FALSE(settle->isVisible());
    EXPECT_TRUE(map->isVisible());
    const rapidjson::Value* entry = stageEntry("W1", 0);
    EXPECT_EQ(userdoc::text(entry, "GScore"), "100");
    EXPECT_EQ(userdoc::text(entry, "Star"), "3");
    EXPECT_EQ(userdoc::text(entry, "hadG"), "1");
    EXPECT_EQ(node(0)->getStageDataDic()["hadG"], "1");
    EXPECT_EQ(eventCount("play-game"), 1);
    EXPECT_NE(testsupport::readFile(tempDir() + "UserInfo.json").find("\"GScore\":\"100\""), std::string::npos);
    // Node 0's star opens node 1; the marker walks there and taps come back.
    ASSERT_TRUE(runUntil([this] { return map->isTapEnabled(); }, 10.0));
    EXPECT_EQ(map->getPlayerPos(), 1);
    EXPECT_TRUE(node(1)->getSelfIsUnlock());
    EXPECT_EQ(map->getStarCountLabel()->getString(), infoText({"monStar", "SeptemberStarCount"}) + "/81");
}

}  // namespace
