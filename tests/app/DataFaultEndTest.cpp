// What a game loads through the base layer, and the one end of a play on damaged content: on a
// month scene of the fixture's September map, and on a screen of its own (the pet home's games).
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "BaseLayer.h"
#include "HubFixture.h"
#include "MainLayer.h"
#include "UILayer/SettleAccountsLayer.h"
#include "UILayer/StageLayer.h"
#include "UILayer/StageUINode.h"
#include "Utilities/Global.h"
#include "Utilities/UserInfoDoc.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "support/TestFiles.h"

namespace {

// A game whose start (or a later frame) does what the test gives it.
class FaultyGame : public BaseLayer {
public:
    static FaultyGame* create() { return engine::createWithInit<FaultyGame>(); }
    bool init() override {
        if (!engine::Layer::init()) return false;
        setGameName("the faulty game");
        startRoundClock();
        return true;
    }
    void loadInfoStartGame(std::map<std::string, std::string>&) override {
        if (onStart) onStart(this);
    }
    std::function<void(FaultyGame*)> onStart;
};

class DataFaultEndTest : public HubTest {
protected:
    /// The month scene with stage 901 (the first of week 1) settled at 80 and two stars, and a
    /// faulty game started on it from that stage.
    FaultyGame* startOnMap(std::function<void(FaultyGame*)> onStart, bool loadFirst = false) {
        loadRecord(defaultRecord(stage(21, 901, "80", "2") + "," + stage(4, 902)));
        month = runMonthScene();
        if (!month) return nullptr;
        StageUINode* node = month->getStageLayer()->getStageNodes().at(0);
        Global::getInstance()->setCurStage(node);
        FaultyGame* game = FaultyGame::create();
        game->onStart = std::move(onStart);
        month->attachGame(game, loadFirst, node->getStageDataDic());
        return game;
    }

    std::string stageScore() { return userdoc::text(stageEntry("W1", 0), "GScore"); }
    std::string stageStars() { return userdoc::text(stageEntry("W1", 0), "Star"); }
    bool messageShown() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && scene->getChildByName(BaseLayer::kDataFaultMessageName);
    }

    MainLayer* month = nullptr;
};

// Found before the first round or in the middle of one, added first or loaded first: one line
// naming the game, the file and the reason; no results and the record as it was; the message;
// the map back at the next frame.
TEST_F(DataFaultEndTest, AFaultAnywhereEndsThePlayOneWayAndTheRecordStays) {
    const struct {
        const char* name;
        bool loadFirst;
        bool midPlay;
    } cases[] = {{"at the start", false, false}, {"loaded first", true, false}, {"in the middle", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        auto fault = [](FaultyGame* game) { game->needPicture("September/none.png"); };
        FaultyGame* game = startOnMap(c.midPlay ? std::function<void(FaultyGame*)>() : fault, c.loadFirst);
        ASSERT_NE(game, nullptr);
        engine::WeakRef<FaultyGame> playing(game);
        if (c.midPlay) {
            advance(2.0);
            EXPECT_TRUE(game->isVisible());
            fault(game);
        }
        EXPECT_TRUE(logContains("the faulty game: data fault: \"September/none.png\" is missing; the play ends, "
                                "the stage's record stays as it was"));
        EXPECT_EQ(logCount("data fault"), 1u);
        EXPECT_TRUE(messageShown());
        step(2);
        EXPECT_EQ(playing.get(), nullptr) << "the game is gone";
        EXPECT_EQ(month->getCurGameLayer(), nullptr);
        EXPECT_TRUE(month->getStageLayer()->isVisible());
        EXPECT_TRUE(month->getBackButton()->isVisible());
        EXPECT_FALSE(month->getSettleLayer()->isVisible()) << "no results";
        EXPECT_EQ(stageScore(), "80");
        EXPECT_EQ(stageStars(), "2");
        EXPECT_FALSE(logContains("gameTimeCount = "));
        EXPECT_EQ(Global::getInstance()->gameScore, 0);
    }
}

// What each loader refuses, with its reason; what it gives when the file serves.
TEST_F(DataFaultEndTest, TheLoaderRefusesWhatIsMissingUnreadableOrTooSmall) {
    testsupport::writePng(tempDir() + "September/ball_20.png", 20, 20, engine::Color4B(0, 0, 255, 255));
    testsupport::writeFile(tempDir() + "September/text.png", "no picture");
    const struct {
        const char* name;
        std::function<bool(FaultyGame*)> load;  // true when it gave what it was asked for
        const char* line;                        // "" when it serves
    } cases[] = {
        {"a picture that serves", [](FaultyGame* g) { return g->needPicture("September/ball_20.png", {17, 1}) != nullptr; }, ""},
        {"a missing picture", [](FaultyGame* g) { return g->needPicture("September/gone.png") != nullptr; },
         "\"September/gone.png\" is missing"},
        {"an unreadable picture", [](FaultyGame* g) { return g->needPicture("September/text.png") != nullptr; },
         "\"September/text.png\" does not read as a picture"},
        {"a ball too small for its radius", [](FaultyGame* g) { return g->needPicture("September/ball_20.png", {21, 1}) != nullptr; },
         "\"September/ball_20.png\" is 20 x 20, smaller than the 21 x 1 it is used at"},
        {"a button of a missing picture", [](FaultyGame* g) { return g->needButton("September/gone.png") != nullptr; },
         "\"September/gone.png\" is missing"},
        {"a frame of no sheet", [](FaultyGame* g) { return g->needFrame("nothing_0.png") != nullptr; },
         "\"nothing_0.png\" is in no sprite sheet that loaded"},
        {"a skeleton that serves",
         [](FaultyGame* g) { return g->needSkeleton("spine/hero.json", "spine/hero.atlas.txt", 1.f) != nullptr; }, ""},
        {"a skeleton without the animation played",
         [](FaultyGame* g) { return g->needSkeleton("spine/hero.json", "spine/hero.atlas.txt", 1.f, {"fly"}) != nullptr; },
         "\"spine/hero.json\" has no animation \"fly\""},
        {"a missing movie", [](FaultyGame* g) { return g->needMovie("September/gone.mp4"); }, "\"September/gone.mp4\" is missing"},
        {"a movie that does not read", [](FaultyGame* g) { return g->needMovie("September/text.png"); },
         "\"September/text.png\" does not read as a movie"},
    };
    engine::Scene* scene = runEmptyScene();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        FaultyGame* game = FaultyGame::create();
        scene->addChild(game);
        const bool served = c.load(game);
        EXPECT_EQ(served, std::string(c.line).empty());
        EXPECT_EQ(game->isEndingForDataFault(), !served);
        if (!served) {
            EXPECT_TRUE(logContains(std::string("the faulty game: data fault: ") + c.line))
                << testing::PrintToString(logLines());
        }
        game->removeFromParent();
    }
}

// A missing sound is one line, and the play goes on.
TEST_F(DataFaultEndTest, AMissingSoundIsALineAndThePlayGoesOn) {
    FaultyGame* game = FaultyGame::create();
    runEmptyScene()->addChild(game);
    EXPECT_FALSE(game->needSound("September/none.mp3"));
    EXPECT_TRUE(logContains("the faulty game: the sound \"September/none.mp3\" is missing; the play goes on without it"));
    EXPECT_FALSE(game->isEndingForDataFault());
    EXPECT_TRUE(game->needSound("audio/click.wav"));
}

// In a teaching round with a way on, the fault passes over it to the first scored round, once;
// a fault after that ends the play.
TEST_F(DataFaultEndTest, ADamagedTeachingRoundIsPassedOverToTheFirstScoredRound) {
    int scoredRounds = 0;
    FaultyGame* game = startOnMap([&scoredRounds](FaultyGame* g) {
        g->passOverTeachingOnFault([g, &scoredRounds] {
            ++scoredRounds;
            g->teachingRoundOver();
        });
        g->needPicture("September/teaching_only.png");
    });
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(logContains("data fault in the teaching round: \"September/teaching_only.png\" is missing; the "
                            "teaching round is passed over"));
    EXPECT_EQ(scoredRounds, 0) << "from the next frame";
    step(2);
    EXPECT_EQ(scoredRounds, 1);
    EXPECT_FALSE(game->isEndingForDataFault());
    EXPECT_EQ(month->getCurGameLayer(), game);
    game->needPicture("September/scored_round.png");
    EXPECT_TRUE(game->isEndingForDataFault());
    step(2);
    EXPECT_EQ(month->getCurGameLayer(), nullptr);
    EXPECT_EQ(stageScore(), "80");
}

// A game opened on a screen of its own (the pet home's games panel) leaves it as it was.
TEST_F(DataFaultEndTest, AGameOpenedElsewhereLeavesItsScreen) {
    auto* home = engine::Layer::create();
    runEmptyScene()->addChild(home);
    auto* button = engine::ui::Button::create();
    home->addChild(button);
    FaultyGame* game = FaultyGame::create();
    home->addChild(game, 10);
    engine::WeakRef<FaultyGame> playing(game);
    std::map<std::string, std::string> none;
    game->onStart = [](FaultyGame* g) { g->needSkeleton("September/gone.json", "September/gone.atlas.txt"); };
    game->loadInfoStartGame(none);
    step(2);
    EXPECT_EQ(playing.get(), nullptr);
    EXPECT_EQ(button->getParent(), home);
    EXPECT_NE(engine::Director::getInstance()->getRunningScene()->getChildByName(BaseLayer::kDataFaultMessageName), nullptr);
}

}  // namespace
