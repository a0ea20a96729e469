#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "games/placing/CakeMania2/CakeObject2.h"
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

/// Game 43, the second cake: a character beside an answer board with a question picture; four
/// pieces glide onto a table and the child taps the right ones (a tap on a selected piece
/// deselects it). When "answerCount" pieces are selected the stage is judged once. Three stages;
/// with "Teach" a guided teaching page comes first. Scores 0, 60, 80 or 100.
class CakeManiaLayer2 : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(CakeManiaLayer2)
    ~CakeManiaLayer2() override;

    bool init() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    bool skyTouchBegan(engine::Touch* touch, engine::Event* event);
    void skyTouchMoved(engine::Touch* touch, engine::Event* event);
    void skyTouchEnded(engine::Touch* touch, engine::Event* event);
    void skyTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// The skip button of the teaching page, or the end of its last step.
    void skipStudyCallBcak();

    bool isFinished() const { return finished; }
    bool isTouchOn() const { return touchInput.isOn(); }
    int getStudyStep() const { return studyStep; }
    int pickedCount() const { return static_cast<int>(pickedList.size()); }
    int getWinCount() const { return winCount; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    CakeManiaLayer2();

private:
    std::string gamePath(const std::string& file) const;
    void createUI();
    void logicInit();
    void startGame();
    void isWin(CakeObject2* cake);
    void stageSucCallBcak();
    void stageLoseCallBcak();
    void nextStage();
    void initStudyLayer();
    void nextStudy();
    void studyTap(const engine::Vec2& point);
    void studyHandOn(int piece);
    void setTouchState(bool on);
    engine::SkeletonAnimation* makeNpc(engine::Node* parent) const;
    /// Glides the first four pieces from the right onto their places on `tableSprite`; `arrived`
    /// runs when the fourth is there.
    void bringPieces(const std::vector<std::unique_ptr<CakeObject2>>& pieces, engine::Sprite* tableSprite,
                     std::function<void()> arrived);
    /// A data fault: one log line, the round ends with the stages solved so far.
    void endWithFault(const std::string& why);
    void endRound();

    gameinput::TouchSwitch touchInput;
    dragframe::TouchDrag press;  // the one tracked touch; it holds nothing
    gameinput::DesignArea area;
    engine::Layer* boardLayer = nullptr;
    engine::SkeletonAnimation* npc = nullptr;
    engine::Sprite* answerBoard = nullptr;
    engine::Sprite* questionPic = nullptr;
    engine::Sprite* successPic = nullptr;
    engine::Sprite* table = nullptr;
    std::vector<std::unique_ptr<CakeObject2>> cakeList;
    std::vector<CakeObject2*> pickedList;
    CakeObject2* pressedCake = nullptr;
    StarLayer1* starLayer = nullptr;
    int answerCount = 0;
    std::vector<int> stageIdList;
    int stageIndex = 0;
    bool isTeach = false;
    int picSetId = 0;
    int winCount = 0;
    int studyStep = 0;
    bool isStudyTouch = false;
    engine::ui::Button* skipButton = nullptr;
    engine::Sprite* studyResultPic = nullptr;
    engine::Sprite* studyQuestionPic = nullptr;
    engine::Sprite* studyTable = nullptr;
    engine::SkeletonAnimation* studyNpc = nullptr;
    engine::Sprite* studyBoard = nullptr;
    bool studyTapped1 = false;
    bool studyTapped2 = false;
    engine::Layer* studyLayer = nullptr;
    std::vector<std::unique_ptr<CakeObject2>> studyCakeList;
    dragframe::KeptAction studyVoiceAction;  // the two voices of the second teaching step
    bool finished = false;
};
