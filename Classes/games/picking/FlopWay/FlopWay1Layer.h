#pragma once

#include <string>
#include <vector>

#include "engine/Vector.h"
#include "engine/ui/Widget.h"
#include "games/picking/FlopWay/FlopWayData.h"
#include "games/picking/PickingFrame/PickingGameLayer.h"

namespace engine {
class NodeGrid;
class ProgressTimer;
class Sprite;
class SkeletonAnimation;
namespace ui {
class Button;
}
}  // namespace engine

/// Game 8, card flip: N picture cards are dealt in two rows and the child finds the pairs. Play
/// types 1 and 2 keep the cards face up; 3 and 4 show them, turn them face down and let the
/// child turn two at a time, 3 against a 200 s time bar. An optional teaching round with a hand
/// comes first; then three rounds. Card faces are named "card<tag>"; partners' tags differ by N/2.
class FlopWay1Layer : public PickingGameLayer {
public:
    static FlopWay1Layer* create();
    ~FlopWay1Layer() override;

    bool init() override;
    /// Logs and holds the time bar; the play-time tick keeps running.
    void pauseCallBack() override;
    void resumeCallBack() override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    // --- Round set-up ------------------------------------------------------------------------
    /// Loads the coming round's card set; false (and the stage ends) on a data fault.
    bool addPlist();
    void addUI();
    void addNextUI();
    void randomNum();
    void creatPictures();
    void beginMove();
    void creatBegainAction();
    void beginRotateAction1();
    void isCanClickWay();
    /// Removes the round's cards and sets up the next round.
    void stepToNextStage();

    // --- Picking and judging -----------------------------------------------------------------
    void pictureClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void actionRightAndRotate();
    void actionRightAndDisappear();
    void resumeEverythingSuccess();
    void resumeEverythingFail();
    void turn1ToFace3();
    void turn2ToFace3();
    void adjustIfRight();
    void turnToBack();
    void way3IfIsSuccess();
    void setNotTouch();
    void setYesTouch();
    /// The round is won (once a round; a round lost to the time is not won afterwards).
    void addWinScene();
    /// The end of the stage (once).
    void addCheckPointWinScreen();

    // --- Time bar ----------------------------------------------------------------------------
    void addTimeBar();
    /// The time tick, every 0.1 s.
    void updateCustom(float dt);
    void grayLayerClicked(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // --- Teaching ----------------------------------------------------------------------------
    void addHand();
    void handAndAnimation();
    void skipTeachBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// Out of the teaching round into round 1 (the skip button, or its damaged pictures).
    void passOverTeaching();

    // --- For tests -------------------------------------------------------------------------
    int getRoundNumber() const { return roundNumber; }
    int getRightRounds() const { return rightRounds; }
    bool isPlayStarted() const { return playStarted; }
    bool isStageEnded() const { return stageEnded; }
    bool isTimeUpShown() const { return timeUpShown; }
    bool isRoundWon() const { return roundWon; }
    float getTimeLeft() const { return timeLeft; }
    int getMatchedCards() const { return matchedCards; }
    const std::vector<int>& getDrawList() const { return drawList; }
    const std::vector<std::string>& getCardNames() const { return cardNames; }
    const engine::Vector<engine::ui::Button*>& getCardFaces() const { return cardFaces; }
    const engine::Vector<engine::Sprite*>& getCardFrames() const { return cardFrames; }
    const std::vector<int>& getSlotTags() const { return slotTags; }
    int getTeachCardSlot() const { return teachCardSlot; }
    engine::ui::Button* getTimeUpLayer() const { return timeUpLayer; }
    engine::ProgressTimer* getTimeBar() const { return timeBar; }
    engine::SkeletonAnimation* getHand() const { return hand; }
    /// The face whose tag is `tag`, or null.
    engine::ui::Button* faceWithTag(int tag) const;

    static constexpr const char* kTimeTickKey = "flopTimeTick";

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    FlopWay1Layer() = default;
    const char* gameFolder() const override;

private:
    std::string cardBack() const;
    int cardCount() const { return static_cast<int>(cardNames.size()); }
    void opening();
    void roundStart();
    void teachingStep();
    void pairModePick(engine::ui::Button* face);
    void flipModePick(engine::ui::Button* face);
    void appendPick(engine::ui::Button* face);
    void showSelectedLights();
    void hideLights();
    void clearSelection();
    void timeUp();
    void endForDataFault(const std::string& why);
    engine::Sprite* frameOfSlot(int slot) const;

    int playType = 0;
    int questionSet = 0;
    int pictureSet = 0;
    bool playStarted = false;
    int roundNumber = 0;
    int rightRounds = 0;
    std::vector<int> drawList;
    std::vector<std::string> cardNames;
    std::vector<int> cardOrder;
    int backDesign = 1;
    engine::Vector<engine::Sprite*> cardFrames;
    engine::Vector<engine::ui::Button*> cardFaces;
    engine::Vector<engine::Sprite*> cardLights;
    std::vector<int> slotTags;
    engine::Vector<engine::ui::Button*> selection;
    std::vector<int> selectedSlots;
    engine::Vector<engine::ui::Button*> matchedFaces;
    int matchedCards = 0;
    int dealIndex = 0;
    engine::Vec2 dealTarget;
    int previewIndex = 0;
    int teachCardSlot = 0;
    int teachTouchStep = 0;
    bool paused = false;
    float timeLeft = 100.f;
    bool roundWon = false;
    bool trembling = false;
    bool timeUpShown = false;
    /// The round was won or lost to the time; whichever came first holds.
    bool roundSettled = false;
    bool stageEnded = false;

    engine::Sprite* introOverlay = nullptr;
    engine::SkeletonAnimation* introSkeleton = nullptr;
    engine::ui::Button* skipButton = nullptr;
    engine::SkeletonAnimation* hand = nullptr;
    engine::ui::Button* timeUpLayer = nullptr;
    engine::Sprite* timeUpPicture1 = nullptr;
    engine::Sprite* timeUpPicture2 = nullptr;
    engine::Sprite* timeBarBack = nullptr;
    engine::ProgressTimer* timeBar = nullptr;
    engine::Sprite* clock = nullptr;
    engine::NodeGrid* clockGrid = nullptr;
};
