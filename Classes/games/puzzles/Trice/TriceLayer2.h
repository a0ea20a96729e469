#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "GameInput.h"
#include "engine/Geometry.h"
#include "engine/Vector.h"
#include "games/puzzles/Trice/AnswerBoxObj2.h"

namespace engine {
class Action;
class Event;
class EventListener;
class Layer;
class LayerColor;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine
class StarLayer1;

/// Game 6, the answer box: a television shows a picture built of shapes; up to eight shapes slide
/// in below it, and each tapped shape bursts and sends its answer to the answer board. When the
/// stage's number of answers has arrived the round is judged by type: a right set wins the round
/// (a star), a wrong one clears the wrong answers and the distractors pop back. Three rounds with
/// "GTpIdx" 1, else one per stage id; a scripted teaching round first when "Teach" is set.
class TriceLayer2 : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(TriceLayer2)
    ~TriceLayer2() override;

    void update(float dt) override;
    bool init() override;
    /// The layer's own update and actions stop, then touch off.
    void pauseCallBack() override;
    /// The layer goes on; touch on while answers are still to come, or while the teaching
    /// round waits for its tap.
    void resumeCallBack() override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    void createUI();
    void openTVCallBcak();
    void setStage(int id);
    void setAnswerPos(int count);
    void initPuzItemName(const std::vector<int>& values);
    std::string getPuzzleString(int index) const;
    void startGame();
    void setTouchState(bool on);
    void skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    /// Delivers the answer of the shape at `shapeIndex` (of type `type`) to the board.
    void carActionEndCallBack(int type, int shapeIndex);
    /// The first free slot takes the answer; -1 when every slot of the stage is taken.
    int addSpriteForAnswerBox(engine::SkeletonAnimation* animation, int type);
    void isWin();
    void loseActionCallBack();
    void winAction();
    void qiaodaActionCallBack();
    void nextStage();
    void skipBalance();
    void pauseGame();
    void resumeGame();

    // The teaching round.
    void studyInit();
    void nextStudy();
    void skipStudyCallBcak();

    /// The least shape picture a finger taps: 20 points a side at the half scale it is shown at.
    static constexpr float kLeastShapePixels = 40.f;
    /// The least picture of the thing to build a child can make out.
    static constexpr float kLeastSignPixels = 16.f;

    // --- For tests and the desktop scripts ---------------------------------------------------
    bool isTeaching() const { return isTeach; }
    bool isTouchOn() const { return touchOn; }
    bool isSettled() const { return settled; }
    int getStudyStep() const { return studyStep; }
    int getRoundIndex() const { return roundIndex; }
    int getRoundCount() const { return roundCount; }
    int getRightCount() const { return rightCount; }
    int getCaughtCount() const { return caughtCount; }
    int getMaxPuzCount() const { return maxPuzCount; }
    const std::vector<int>& getCaughtTypes() const { return caughtTypeList; }
    const std::vector<int>& getNeedTypes() const { return needTypeList; }
    const std::vector<engine::Vec2>& getAnswerPositions() const { return answerPosList; }
    const engine::Vector<AnswerBoxObj2*>& getShapes() const { return shapeBoxList; }
    const std::vector<std::string>& getShapeNames() const { return puzItemNameList; }
    engine::Node* getStudyTarget() const;
    engine::Node* getAnswerNode() const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    TriceLayer2() = default;

private:
    std::string gamePath(const std::string& file) const;
    std::string picSet(const char* pattern) const;
    engine::SkeletonAnimation* shapeAnimation(const char* folder) const;
    engine::EventListener* makeTouchListener();
    void endForFault(const std::string& fault);
    void buildClouds();
    void yunFoeverAction(engine::Node* strip);
    void yunHuanYuanPos(engine::Node* strip);
    void keepVoice(engine::Action* action);
    void stopVoice();
    /// The teaching scene's tidying, shared by its last step and the skip.
    void endStudy();
    void burstStudyShape(const char* shape);
    void deliverStudyAnswer(const char* shape, const engine::Vec2& at);
    void placeStudyShape(size_t index, const engine::Vec2& at, const std::string& picture);
    void showStudyHand();
    engine::Vec2 logic(float x, float y) const;

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Size logicVisibleDiff;
    bool touchOn = false;
    gameinput::TouchSwitch touchInput{[this] { return makeTouchListener(); }};
    std::vector<std::string> stageIdList;
    engine::Layer* gameLayer = nullptr;
    engine::LayerColor* maskLayer = nullptr;
    engine::Node* questionNode = nullptr;
    engine::Node* answerNode = nullptr;
    std::vector<engine::Vec2> answerPosList;
    int roundIndex = 0;
    int roundCount = 0;
    std::vector<int> caughtTypeList;
    std::vector<int> needTypeList;
    std::map<int, AnswerBoxObj2*> answerBoxMap;  // each record retained
    engine::Vector<AnswerBoxObj2*> clearBoxList;
    engine::Vector<AnswerBoxObj2*> shapeBoxList;
    int maxPuzCount = 0;
    int answerAreaWidth = 0;
    int answerAreaHeight = 0;
    int caughtCount = 0;
    engine::Node* winShowNode = nullptr;
    std::vector<std::string> puzItemNameList;
    engine::Sprite* sucSprite = nullptr;
    std::string sucImageName;
    engine::SkeletonAnimation* tvAni = nullptr;
    engine::SkeletonAnimation* answerBoardAni = nullptr;
    engine::SkeletonAnimation* npcAni = nullptr;
    int studyStep = 0;
    engine::Layer* studyLayer = nullptr;
    engine::ui::Button* skipButton = nullptr;
    engine::Vector<engine::Node*> studyTouchList;
    engine::Node* studyQuestionNode = nullptr;
    engine::Node* studyAnswerNode = nullptr;
    int picSetId = 0;
    bool isTeach = true;
    StarLayer1* starLayer = nullptr;
    int rightCount = 0;
    engine::Action* voiceAction = nullptr;  // retained while kept
    bool studyWaitsForTap = false;
    bool tvOpened = false;
    bool settled = false;
    int roundSerial = 0;
};
