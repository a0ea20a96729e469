#pragma once

#include <functional>
#include <map>
#include <string>

#include "Utilities/LazyPicture.h"
#include "engine/Layer.h"

namespace engine {
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine
class BaseLayer;
class SettleAccountsLayer;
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
    /// Removes the pet tutorial overlay; the backdrop lets its picture go.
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
    /// A pet won (1..4): the arrival under a touch-swallowing veil, the flight into the pet
    /// button's corner, then the record write, the save, the upload and the tutorial step.
    /// Returns at once; the veil is gone 5.0 s (pet 1), 9.0 s (pet 2) or 8.5 s later.
    void createPetAction(int pet);
    /// The end of a school month (event 5..16): the month's animation and voices, or the
    /// month's pet again without a record write, under a veil for 5.0 to 12.0 s.
    void createEndAction(int event);
    /// Pet 1's light under the pet on `veil`.
    void showPetLight(engine::Node* veil);
    /// The pet on `veil` shrinks into the pet button within 1.5 s (pet 1's light hidden first).
    void flyPetToButton(engine::Node* veil, int pet);
    /// Writes the won pet (and its starter items) into the record, saves, uploads and shows
    /// the tutorial step that points at the pet button.
    void recordPetWon(int pet);
    SettleAccountsLayer* getSettleLayer() const { return settleLayer; }
    engine::Node* getPetTutorialLayer() const { return petTutorialLayer; }
    /// Removes the pet tutorial overlay and forgets it (a later pet step creates a new one).
    void closePetTutorial();

    StageLayer* getStageLayer() const { return stageLayer; }
    engine::Sprite* getBackdrop() const { return backdrop; }
    engine::ui::Button* getBackButton() const { return backButton; }
    engine::ui::Button* getPauseButton() const { return pauseButton; }
    engine::ui::Button* getPausePanel() const { return pausePanel; }

    /// Makes the scene the back button opens when set (a host or test hook); otherwise the
    /// home screen, and without one the month scene again.
    static std::function<engine::Scene*()> homeSceneMaker;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    MainLayer() = default;

private:
    /// A button of the scene at half size that keeps the layout's `size` (a plain stand-in with
    /// `title` when its picture is missing or too small).
    engine::ui::Button* smallButton(const char* picture, const engine::Size& size, const char* title,
                                    engine::Node* parent, int z, const char* name);
    void setResultsVisible(bool visible);
    /// Drops the game layer and the caches it used.
    void discardGame();
    /// Shows the map and the back button again (after a game that could not start or left).
    void showMapAgain();
    void delayedLockUpdate();
    /// The pause protocol's two directions: the loop and the sounds first, then the game.
    void switchPause(bool paused);
    /// The backdrop holds its picture only while nothing covers the screen (the map lacks a
    /// page, or neither a round nor its results show over a hidden map): at once when `now`,
    /// else from the loading thread.
    void keepBackdrop(bool now);

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Size logicVisibleDifference;
    engine::Sprite* backdrop = nullptr;
    LazyPicture backdropPicture;
    BaseLayer* curGameLayer = nullptr;
    StageLayer* stageLayer = nullptr;
    SettleAccountsLayer* settleLayer = nullptr;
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
