#pragma once

#include <map>
#include <string>
#include <vector>

#include "GameInput.h"
#include "engine/Geometry.h"
#include "engine/Vector.h"
#include "games/puzzles/PuzzleSpots/PuzzleLayerBase.h"
#include "games/puzzles/PuzzleSpots/PuzzleObject.h"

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
class NewPuzzleLayer : public PuzzleLayerBase {
public:
    ENGINE_CREATE_FUNC(NewPuzzleLayer)
    ~NewPuzzleLayer() override;

    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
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

    bool skyTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void skyTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void skyTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void skyTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // --- For tests and the desktop scripts ---------------------------------------------------
    bool isTeaching() const { return isTeach; }
    int getStageIndex() const { return stageIndex; }
    const std::vector<std::string>& getStageIds() const { return stageIdList; }
    /// The spots not yet filled.
    const engine::Vector<PuzzleObject*>& getSpots() const { return spotList; }
    const engine::Vector<engine::Sprite*>& getTrayPieces() const { return trayPieces; }
    engine::Sprite* getDragSprite() const { return dragSprite; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    NewPuzzleLayer();

private:
    void returnCopy(engine::Sprite* copy);
    void showHandLooping();
    void removeHand();

    engine::Layer* boardLayer = nullptr;
    engine::Sprite* dragSprite = nullptr;
    engine::Vec2 dragStartPos;
    int selectedType = -1;
    bool isDragging = false;
    engine::Vector<PuzzleObject*> spotList;
    engine::Sprite* stagePic = nullptr;
    std::string sucImagePath;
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
    /// The hand's fingertip from its root: the hand stands that far off the points it shows.
    engine::Vec2 handTip;
    engine::ui::Button* skipButton = nullptr;
};
