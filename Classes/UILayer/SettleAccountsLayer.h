#pragma once

#include <map>
#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine

/// The results screen of the month scene. The month scene builds one, keeps it hidden and
/// reuses it for every round: `loadGameInfo` keeps the round's best score and stars in the stage
/// node and the user record, finds a first pass and its reward event, saves and uploads;
/// `showSettleAccountsUI` then shows the fail presentation (restart and list buttons) or the win
/// presentation (stars, then a gift box of pet items that a tap opens and a second tap leaves).
/// Leaving hands the month scene the reward event and the index the player marker walks to.
/// Main thread only; every timed step is an action on the layer or its children.
class SettleAccountsLayer : public engine::Layer {
public:
    using StageMap = std::map<std::string, std::string>;

    ENGINE_CREATE_FUNC(SettleAccountsLayer)
    bool init() override;

    /// Shows or hides the layer and switches its touch listener with it.
    void setVisibleSettleAccounts(bool on);
    /// Scores and records the round: 0..100, a score outside it is logged and taken as the nearest
    /// end of it. The stage data is not read.
    void loadGameInfo(int score, StageMap& stage);
    /// Builds the win presentation for a round above 59, else the fail presentation.
    void showSettleAccountsUI();
    /// Opens the gift box: the items are drawn 2.0 s later, the tutorial step 1.0 s after that.
    void giftBoxCallBcak();
    /// Restarts the round's stage.
    void againGameCallBack();
    /// Back to the stage map with the reward event.
    void skipHomeCallBack();
    /// Registers (on) or removes (off) the layer's swallowing touch listener.
    void setTouchState(bool on);

    bool skyTouchesBegan(engine::Touch* touch, engine::Event* event);
    void skyTouchesMoved(engine::Touch*, engine::Event*) {}
    void skyTouchesEnded(engine::Touch* touch, engine::Event* event);
    void skyTouchesCancelled(engine::Touch*, engine::Event*) {}
    /// Writes the play-time budget into `m_budgetLabel` (nothing schedules it).
    void settleCountdown(float dt);
    static int myrandomForSettle(int n);

    /// Stars of a best score: 1 above 59, 2 above 79, 3 above 99; `current` at 59 or less.
    static int starCountForScore(int best, int current);
    /// The reward event of a stage's first pass (-1 for none). The September test and the
    /// first pet's state guard stage 901 alone.
    static int stageEventTable(int stageUUID, const std::string& month, int pet1State);
    /// Stars shown for this round's score (0..3).
    static int earnedStars(int roundScore);
    /// The date's month name: the month after the calendar month `tmMonth` (0-based).
    static const char* dateMonthName(int tmMonth);
    /// Whether the round finished the last stage of the device's current week.
    static bool finishesDeviceWeek(const std::string& curMonth, const std::string& nodeWeek, int weekEnd,
                                   const std::string& dateMonth, int deviceWeek);

    // --- Inspection ---------------------------------------------------------------------------
    int getBestScore() const { return m_bestScore; }
    int getRewardEvent() const { return m_rewardEvent; }
    int getRoundScore() const { return m_roundScore; }
    int getTouchMode() const { return m_touchMode; }
    bool isTouchListenerOn() const { return m_touchListenerOn; }
    engine::ui::Button* getRestartButton() const { return m_restartButton; }
    engine::ui::Button* getListButton() const { return m_listButton; }
    engine::SkeletonAnimation* getGiftBox() const { return m_giftBox; }
    engine::Node* getResultPanel() const { return m_resultPanel; }
    engine::Node* getTutorialOverlay() const { return m_tutorialOverlay; }
    /// Tag of every drawn gift item sprite.
    static constexpr int kGiftItemTag = 15;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    SettleAccountsLayer() = default;

private:
    void showFail(float w, float h);
    void showWin(float w, float h);
    void showGiftBox();
    void drawSettleGiftItem();
    void showSettleTutorial();
    void finishRound();
    void updateWeekEndFlag();

    engine::Size m_visibleSize;
    engine::Size m_layoutSize;
    bool m_touchListenerOn = false;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    engine::ui::Button* m_restartButton = nullptr;
    engine::ui::Button* m_listButton = nullptr;
    engine::Sprite* m_lightA = nullptr;
    engine::Sprite* m_lightB = nullptr;
    int m_bestScore = 0;
    int m_rewardEvent = -1;
    int m_roundScore = 0;
    int m_touchMode = 0;
    engine::SkeletonAnimation* m_giftBox = nullptr;
    engine::Node* m_resultPanel = nullptr;
    engine::Node* m_tutorialOverlay = nullptr;
    engine::Label* m_budgetLabel = nullptr;
};
