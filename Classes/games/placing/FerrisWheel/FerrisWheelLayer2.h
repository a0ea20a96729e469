#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "games/placing/DragFrame/DragFrame.h"
#include "games/placing/FerrisWheel/FerrisWheelData.h"

namespace engine {
class Event;
class Layer;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine
class SpriteBasket;
class StarLayer1;

/// Game 16, the Ferris wheel: twelve baskets on a wheel (play types 1, 2) or in a row of
/// carriages (3, 4) carry items in a repeating pattern; the child drags items from a tray into
/// the empty baskets so that the pattern goes on, and may take an item out again. Each round is
/// judged when its last empty basket is filled; three formal rounds score 0, 60, 80 or 100.
/// With "Teach" a teaching round with a demonstrating hand comes first.
class FerrisWheelLayer2 : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(FerrisWheelLayer2)
    ~FerrisWheelLayer2() override;

    bool init() override;
    void onExit() override;
    void update(float dt) override;
    void pauseCallBack() override;
    void resumeCallBack() override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    void skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

    /// The teaching round's skip button.
    void skipTeachBtnClick();

    // What tests and benchmarks look at.
    bool isFinished() const { return finished; }
    bool isTouchEnabled() const { return touchEnable; }
    bool isFormalRound() const { return isFormal; }
    int getStageNum() const { return stageNum; }
    int getScore() const { return curScore; }
    int getTeachStep() const { return teachStep; }
    int getFilledCount() const { return filledCount; }
    const std::vector<int>& getQuestList() const { return questList; }
    const std::vector<int>& getItemNums() const { return itemNums; }
    const ferriswheel::Round& getRound() const { return round; }
    /// The playfield (design) point of a world point.
    engine::Vec2 playfieldPoint(const engine::Vec2& world) const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    FerrisWheelLayer2();

private:
    std::string gamePath(const std::string& file) const;
    std::string itemPicture(int kind) const;
    void storyStep();
    void startStep();
    bool loadList();
    void creatUI();
    bool creatNextUI();
    /// Adds a node of the round to `gameLayer`; the next round removes it.
    void addToRound(engine::Node* node, int z);
    void basketCome();
    void waitPeopleMoveToFitPos();
    void setTouchState(bool on);
    bool blankBasketClick(engine::Node* tapArea);
    void addTapArea(int basket);
    /// Judges the held item's release at world point `world`.
    void releaseItem(const engine::Vec2& world);
    /// Puts kind `kind` into the placeholder `placeholder` (basket index `basket`).
    void fillBasket(SpriteBasket* placeholder, int kind);
    void dropHeldItem();
    void updateCustom(float dt);
    void theWinOrLoseMusic();
    void beginToFade();
    void clearAllFadeOut();
    void stepToNextStage();
    void endTigerCome();
    void addCheckPointWinScreen();
    void startTeachTimeline();
    void addHand();
    void handClick();
    /// A data fault: one log line, the play ends through the base's data-fault end.
    void endWithFault(const std::string& why);
    /// A picture the child must touch or drop onto, as a basket sprite; null after the data-fault
    /// end when it is missing, does not read or is smaller than `least`.
    SpriteBasket* needBasket(const std::string& file, const engine::Size& least);

    gameinput::TouchSwitch touchInput;
    dragframe::TouchDrag drag;  // the touch holding an item; other fingers are refused
    engine::Size visibleSize;
    engine::Size gameSize;
    engine::Size marginSize;
    engine::Layer* gameLayer = nullptr;
    StarLayer1* starLayer = nullptr;
    ferriswheel::Round round;
    engine::Size itemSize;
    int selectIndex = 10000;
    bool isDropped = false;
    std::vector<int> basketStates;
    engine::Node* wheelNode = nullptr;
    std::vector<SpriteBasket*> trayItems;
    std::vector<SpriteBasket*> blankBaskets;
    std::vector<SpriteBasket*> presetItems;
    std::vector<SpriteBasket*> basketItems;
    int rightCount = 0;
    int filledCount = 0;
    SpriteBasket* dragItem = nullptr;
    bool isRightPos = false;
    std::vector<engine::Sprite*> fadeSprites;
    std::vector<int> itemNums;
    std::vector<std::string> lawPictures;
    int stageNum = 1;
    std::vector<SpriteBasket*> checkSprites;
    int checkIndex = 0;
    bool canCheck = true;
    engine::SkeletonAnimation* npcSpine = nullptr;
    int waitCount = 0;
    engine::SkeletonAnimation* handSpine = nullptr;
    int gameType = 0;
    int questIdx = 0;
    int curScore = 0;
    int picIdx = 0;
    bool isTeach = false;
    bool touchEnable = false;
    bool isFromBasket = false;
    int fromBasketTag = 0;
    bool isAllRight = true;
    int comeCount = 0;
    bool canTakeBack = true;
    std::vector<SpriteBasket*> hintItems;
    engine::Sprite* heartSprite = nullptr;
    engine::Sprite* chocolateSprite = nullptr;
    bool isFormal = false;
    int teachStep = 0;
    engine::Sprite* startSprite = nullptr;
    bool handReady = true;
    engine::Sprite* teachItem = nullptr;
    engine::Sprite* teachGray = nullptr;
    engine::ui::Button* skipBtn = nullptr;
    int winCount = 0;
    engine::SkeletonAnimation* enterSpine = nullptr;
    engine::Sprite* storyGray = nullptr;
    std::vector<int> questList;
    int teachDelay = 4;
    std::vector<engine::Node*> roundNodes;  // every node of the round in gameLayer
    bool finished = false;
};
