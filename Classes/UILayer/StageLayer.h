#pragma once

#include <string>
#include <vector>

#include "UILayer/StageUINode.h"
#include "Utilities/LazyPicture.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class RenderContext;
class SkeletonAnimation;
class Sprite;
class Touch;
class Event;
namespace ui {
class Button;
}
}  // namespace engine

/// The stage map of one month: four week pages side by side, each with its background and its
/// stage nodes, the player marker, the month star counter, the pet button and the month-end
/// button. Built once by the month scene; taps start stages through the month scene, drags
/// scroll the pages, and the way back after a round recomputes the locks and moves the marker.
/// Main thread only.
class StageLayer : public engine::Layer {
public:
    using TouchPhase = engine::ui::Widget::TouchEventType;

    ENGINE_CREATE_FUNC(StageLayer)

    /// Builds the whole map of `Global`'s current month; true also when it stops at the
    /// missing-content frame.
    bool init() override;
    /// Removes the loading overlay left by the visit to the pet; the pages in view get their
    /// backgrounds.
    void onEnter() override;
    /// Covered by the pet home, the map lets its week backgrounds go.
    void onExit() override;
    /// Hidden (a round is played over it), the map lets its week backgrounds go; shown again,
    /// the pages in view get theirs in the next update or before the map is next drawn.
    void setVisible(bool visible) override;
    void visit(engine::RenderContext& context) override;

    /// Registers (on) or removes (off, taps off too) the map's touch listener.
    void setTouchState(bool on);
    bool skyTouchBegan(engine::Touch* touch, engine::Event* event);
    void skyTouchMoved(engine::Touch* touch, engine::Event* event);
    void skyTouchEnded(engine::Touch* touch, engine::Event* event);

    /// Centres the view on node `index` when `forward` and it lies ahead of the marker, else on
    /// the last touched node.
    void updatePosition(bool forward, int index);
    /// Recomputes the unlocks; with `animate`, plays them and moves the marker to `index`.
    void updateLockState(bool animate, int index);
    /// Moves the marker to node `index` when it lies ahead, then the daily-gift check.
    void isPlayerMove(int index);
    /// The daily-task gift, once, when the three tasks are done; else taps come back.
    void isDailyTasksAction();
    void dailyTasksActionCallBack();
    /// Writes "<stars>/<maximum>" of the month.
    void updateCurMonthStarCount();
    /// Shows the pet button of a won pet after the pet's arrival delay.
    void showPetBtn(int pet, float duration);
    void goToPet(engine::Ref* sender, TouchPhase phase);
    void playEndAction(engine::Ref* sender, TouchPhase phase);
    engine::ui::Button* getEndActionBtn() const { return m_endActionBtn; }
    /// The missing-content frame's buttons: tag 2 first deletes the month's folder and zip.
    void noResourceTipCallback(engine::Ref* sender);

    // --- State, for the month scene and tests ---------------------------------------------------
    const engine::Vector<StageUINode*>& getStageNodes() const { return m_stageNodes; }
    const std::vector<WeekStageInfo>& getWeekList() const { return m_weekList; }
    engine::Node* getPageContainer() const { return m_pageContainer; }
    engine::SkeletonAnimation* getPlayerMarker() const { return m_playerMarker; }
    engine::SkeletonAnimation* getWeekCloud() const { return m_weekCloud; }
    engine::ui::Button* getPetBtn() const { return m_petBtn; }
    engine::Label* getStarCountLabel() const { return m_starCountLabel; }
    int getPlayerPos() const { return m_playerPos; }
    const engine::Vec2& getMarkerPos() const { return m_markerPos; }
    int getCurDeviceWeek() const { return m_curDeviceWeek; }
    bool isTapEnabled() const { return m_tapEnabled; }
    bool isDragEnabled() const { return m_dragEnabled; }
    bool isTouchListenerOn() const { return m_touchListenerOn; }
    engine::Node* getDailyGiftLayer() const { return m_dailyGiftLayer; }
    /// Week page k (0..3) holds its background picture now (pages far from the view let theirs
    /// go; see `keepNearBackgrounds`).
    bool isWeekBackgroundShown(int k) const;
    /// Every week page on the screen shows its background (else what lies under the map shows
    /// through).
    bool coversTheView() const;

    /// Week backgrounds come in as their pages near the view: within this many points of the
    /// screen's edge a page's picture is decoded on the loading thread; a page farther than
    /// `kBackgroundLetGo` lets its picture go.
    static constexpr float kBackgroundNear = 284.f;
    static constexpr float kBackgroundLetGo = 568.f;

    /// Pictures and skeletons of the map.
    static constexpr const char* kUi = "UILayer/";

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    StageLayer() = default;

private:
    /// Writes "hadW" of the date week when the map's month is the date month; the new week's
    /// index (0..3) or -1.
    int openWeekByDate();
    bool buildBackgrounds();
    /// A plain page in place of a missing week background, for a month that comes with the
    /// app; null for a month that can be downloaded again.
    engine::Sprite* plainWeekPage(const std::string& missing) const;
    void showNoResourceTip();
    void buildNodes();
    void applyLockList();
    void buildMarker();
    bool monthEndReached() const;
    void buildButtons();
    void startStageTutorial();
    void petCatchUp();
    /// Shows pet `pet`'s picture on the pet button (a plain stand-in when it is missing).
    void showPetPicture(int pet);
    void sendStarInRecord();
    void startStage(StageUINode* node);
    void drawDailyGiftItems();
    /// The node progress the unlock rule looks at.
    std::vector<bool> computeUnlocks() const;

    /// The background sprite of week page k, sized by its picture but without it yet; null when
    /// the file is missing or no picture.
    engine::Sprite* weekBackground(int k, const std::string& file);
    /// While the map shows: pages in view get their pictures at once when `now` (the map's
    /// first frame, its return after a round) and pages near it from the loading thread; far
    /// pages, and every page while the map is hidden, let theirs go. Run every frame.
    void keepNearBackgrounds(bool now);
    /// Points between the page and the nearest edge of the screen; -1 while it shows.
    float pageDistanceFromView(engine::Sprite* page) const;

    std::vector<WeekStageInfo> m_weekList;
    engine::Vector<StageUINode*> m_stageNodes;
    engine::Node* m_pageContainer = nullptr;
    std::string m_curMonth;
    int m_curDeviceWeek = 4;
    int m_totalWidth = 4544;
    engine::Size m_winSize;
    engine::Size m_logicVisibleDiff;
    engine::Size m_logicSize;
    engine::Size m_pageSize;
    engine::SkeletonAnimation* m_playerMarker = nullptr;
    int m_playerPos = 0;
    engine::Vec2 m_markerPos;
    engine::SkeletonAnimation* m_weekCloud = nullptr;
    engine::ui::Button* m_petBtn = nullptr;
    engine::ui::Button* m_endActionBtn = nullptr;
    bool m_tapEnabled = true;
    bool m_dragEnabled = true;
    engine::Node* m_newbieLayer = nullptr;
    engine::Label* m_starCountLabel = nullptr;

    StageUINode* m_curTouchStageNode = nullptr;
    bool m_touchListenerOn = false;
    engine::EventListenerTouchOneByOne* m_touchListener = nullptr;
    engine::Vec2 m_touchStart;
    engine::ui::Button* m_dailyGiftCloseBtn = nullptr;
    engine::Node* m_dailyGiftLayer = nullptr;
    engine::SkeletonAnimation* m_dailyGiftAnim = nullptr;
    std::vector<LazyPicture> m_weekBackgrounds;  // by week page
};
