#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/Layer.h"

namespace engine {
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine
class BaseLayer;
class StageLayer;
class StageUINode;

/// The month scene: the stage map, the game layer of the round being played, the back button,
/// the pause button and its panel. Starts a round from a stage node through the game table,
/// owns the pause protocol, and is where every game ends its round. Main thread only.
///
/// The game layer is retained while it is the round's layer, so a game that removes its own
/// layer (the pet games) is noticed at the next frame: the month scene forgets it and shows the
/// map. Global's month-scene pointer is cleared when the month scene goes.
class MainLayer : public engine::Layer {
public:
    using StageMap = std::map<std::string, std::string>;

    /// A new scene with a physics world holding one new month scene; null on failure.
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(MainLayer)
    ~MainLayer() override;

    bool init() override;
    void onEnter() override;
    /// Removes the pet tutorial overlay.
    void onExit() override;
    /// Notices a game layer that left the tree by itself.
    void update(float dt) override;

    /// Starts a round of the node's stage. A game id without a built game logs the id and
    /// leaves the child on the map with the back button.
    void createGameForStageInfo(StageUINode* node);
    /// Makes `game` the round's layer: added at z 10 and handed the stage data, the data first
    /// when `loadFirst`, then the play-time tick.
    void attachGame(BaseLayer* game, bool loadFirst, StageMap& stage);
    void setSucStage(bool done) { sucStage = done; }
    bool getSucStage() const { return sucStage; }
    /// Ends the round on the results screen with the score (0..100) and the game's extra data.
    void showSettleAccountsLayer(int score, StageMap& extra);
    void pauseCallBack();
    void resumeCallBack();
    void homeCallBcak();
    void againGameCallBack();
    void systemCallBack();
    /// Back button: a touch shield, then the home screen.
    void skipWorldCallBack();
    void setSystemButVisible(bool visible);
    void enableSystemBut(bool enabled);
    void setMenuBtnsVisible(bool visible);
    BaseLayer* getCurGameLayer() const { return curGameLayer; }
    void musicCallBcak() {}
    /// The way back to the map after a round, with the reward event.
    void specialHomeCallBcak(int event, bool flag, int index);
    /// The stage map's pet catch-up: the pet button and the pet's arrival.
    void showPet(int pet);
    void createPetAction(int pet);
    void createEndAction(int event);

    StageLayer* getStageLayer() const { return stageLayer; }
    engine::ui::Button* getBackButton() const { return backButton; }
    engine::ui::Button* getPauseButton() const { return pauseButton; }
    engine::ui::Button* getPausePanel() const { return pausePanel; }

    /// Makes the home screen the back button opens. The home screen installs it; without one
    /// the back button starts the month scene again.
    static std::function<engine::Scene*()> homeSceneMaker;
    /// Seconds the month scene waits after a round's end before it shows the map again while
    /// no results screen is built.
    static constexpr float kResultsPause = 2.f;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    MainLayer() = default;

private:
    engine::ui::Button* smallButton(const char* picture, engine::Node* parent, int z, const char* name);
    void setResultsVisible(bool visible);
    /// Drops the game layer and the caches it used.
    void discardGame();
    /// Shows the map and the back button again (after a game that could not start or left).
    void showMapAgain();
    /// Keeps the round's best score and stars in the node and the record, then saves.
    void recordRound(int score);
    void delayedLockUpdate();
    /// The pause protocol's two directions: the loop and the sounds first, then the game.
    void switchPause(bool paused);

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Size logicVisibleDifference;
    engine::Sprite* backdrop = nullptr;
    BaseLayer* curGameLayer = nullptr;
    StageLayer* stageLayer = nullptr;
    engine::Node* settleLayer = nullptr;
    engine::ui::Button* backButton = nullptr;
    engine::ui::Button* pauseButton = nullptr;
    engine::ui::Button* pausePanel = nullptr;
    engine::ui::Button* continueButton = nullptr;
    engine::ui::Button* homeButton = nullptr;
    engine::ui::Button* restartButton = nullptr;
    bool sucStage = false;
    bool pendingLockFlag = false;
    int pendingLockIndex = 0;
    engine::Node* petTutorialLayer = nullptr;
};
