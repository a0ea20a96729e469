#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "games/placing/CakeMania/CakeObject.h"
#include "games/placing/DragFrame/DragFrame.h"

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
class StarLayer1;

/// Game 42, the cake: a character tells a story beside a board; 7 s later a question picture
/// shows and up to seven pieces lie below it. One press and release on a piece decides the
/// stage. With "Teach" a guided teaching page comes first. The round scores 0, 60, 80 or 100
/// for the stages solved.
class CakeManiaLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(CakeManiaLayer)
    ~CakeManiaLayer() override;

    bool init() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    bool skyTouchBegan(engine::Touch* touch, engine::Event* event);
    void skyTouchMoved(engine::Touch* touch, engine::Event* event);
    void skyTouchEnded(engine::Touch* touch, engine::Event* event);
    void skyTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// The skip button of the teaching page, or the end of its last step.
    void skipStudyCallBack();

    bool isFinished() const { return finished; }
    bool isTouchOn() const { return touchInput.isOn(); }
    int getStudyStep() const { return studyStep; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    CakeManiaLayer();

private:
    std::string gamePath(const std::string& file) const;
    void createUI();
    void logicInit();
    void startGame();
    void isWin(CakeObject* cake);
    void stageSucCallBcak();
    void stageLoseCallBcak();
    void nextStage();
    void initStudy();
    void nextStudy();
    void studyTap(const engine::Vec2& point);
    void setTouchState(bool on);
    engine::SkeletonAnimation* makeNpc(engine::Node* parent) const;
    /// A data fault: one log line, the round ends with the stages solved so far.
    void endWithFault(const std::string& why);
    void endRound();

    gameinput::TouchSwitch touchInput;
    dragframe::TouchDrag press;  // the one tracked touch; it holds nothing
    gameinput::DesignArea area;
    engine::Layer* boardLayer = nullptr;
    engine::SkeletonAnimation* npc = nullptr;
    engine::Sprite* board = nullptr;
    std::vector<std::unique_ptr<CakeObject>> cakeList;
    CakeObject* pressedCake = nullptr;
    StarLayer1* starLayer = nullptr;
    std::vector<int> stageIdList;
    int stageIndex = 0;
    int stageCount = 0;
    bool isTeach = false;
    int picSetId = 10;
    int winCount = 0;
    engine::Layer* studyLayer = nullptr;
    int studyStep = 0;
    engine::ui::Button* skipButton = nullptr;
    engine::SkeletonAnimation* studyNpc = nullptr;
    engine::Sprite* studyBoard = nullptr;
    dragframe::KeptAction storyVoiceAction;
    bool finished = false;
};
