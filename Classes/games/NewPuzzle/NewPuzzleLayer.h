#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/Vector.h"
#include "games/DragFrame/DragFrame.h"
#include "games/PuzzleSpots/PuzzleObject.h"

namespace engine {
class Event;
class EventListener;
class EventListenerTouchOneByOne;
class Layer;
class LayerColor;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine
namespace engine::ui {
class Button;
}  // namespace engine::ui
class StarLayer1;

/// Game 19, the shape puzzle: a picture with outlined spots and a tray of four shapes. A copy of
/// a tray shape dragged onto a spot of its type stays there; any other drop sends it back. A
/// stage is done when every spot holds its shape; "StageNum" stages, after a teaching stage when
/// "Teach" is set. The game cannot be failed and settles with 100.
class NewPuzzleLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(NewPuzzleLayer)
    ~NewPuzzleLayer() override;

    bool init() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// Touch off, then paused.
    void pauseCallBack() override;
    /// Not paused, then touch on (also during a glide: the glide then leaves the new drag alone).
    void resumeCallBack() override;

    /// Registers or removes the one-by-one touch listener; nothing while paused.
    void setTouchState(bool on);
    /// Reads a stage file and lays the stage; a stage that cannot be played ends the game.
    void loadStageForPlist(const std::string& path);
    /// The music, the tray, touch on, and the teaching hand in the teaching stage.
    void initGame();
    /// The stage with index `stageIndex`, or the end after the last.
    void nextStage();
    /// After a placed piece: touch on again, or the stage's completion once every spot is filled.
    void isWin();
    void sucActionCallBcak();
    void sucGameCallBack();
    void skipStudyCallBack();
    void clearRes() {}

    bool skyTouchBegan(engine::Touch* touch, engine::Event* event);
    void skyTouchMoved(engine::Touch* touch, engine::Event* event);
    void skyTouchEnded(engine::Touch* touch, engine::Event* event);
    void skyTouchCancelled(engine::Touch* touch, engine::Event* event);

    // --- For tests and the desktop scripts ---------------------------------------------------
    bool isFinished() const { return finished; }
    bool isTeaching() const { return isTeach; }
    bool isTouchOn() const { return touchOn; }
    int getStageIndex() const { return stageIndex; }
    const std::vector<std::string>& getStageIds() const { return stageIdList; }
    /// The spots not yet filled.
    const engine::Vector<PuzzleObject*>& getSpots() const { return spotList; }
    const engine::Vector<engine::Sprite*>& getTrayPieces() const { return trayPieces; }
    engine::Sprite* getDragSprite() const { return dragSprite; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    NewPuzzleLayer() = default;

private:
    std::string gamePath(const std::string& file) const;
    /// Logs a data fault and ends the play with the score so far (0: no stage was finished).
    void endForFault(const std::string& fault);
    void returnCopy(engine::Sprite* copy);
    void showHandLooping();
    void removeHand();
    engine::EventListener* makeTouchListener();

    engine::Size visibleSize;
    bool touchOn = false;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Size logicSize;
    engine::Size logicVisibleDiff;
    engine::Layer* boardLayer = nullptr;
    engine::Touch* curTouch = nullptr;
    engine::Sprite* dragSprite = nullptr;
    engine::Vec2 dragStartPos;
    int selectedType = -1;
    bool isDragging = false;
    engine::Vector<PuzzleObject*> spotList;
    engine::Sprite* stagePic = nullptr;
    std::string sucImagePath;
    bool isPause = false;
    int stageIndex = 0;
    int stageCount = 0;
    int picSetId = 0;
    bool isTeach = false;
    std::vector<std::string> stageIdList;
    engine::Sprite* bgSprite = nullptr;
    engine::LayerColor* maskLayer = nullptr;
    engine::Sprite* sucSprite = nullptr;
    int answerBoxType = 1;
    engine::Vector<engine::Sprite*> trayPieces;
    StarLayer1* starLayer = nullptr;
    engine::SkeletonAnimation* teachHand = nullptr;
    engine::Vec2 handHomePos;
    engine::ui::Button* skipButton = nullptr;
    bool finished = false;
    dragframe::TouchSwitch touchInput{[this] { return makeTouchListener(); }};
};
