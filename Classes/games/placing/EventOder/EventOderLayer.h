#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "games/placing/DragFrame/DragFrame.h"

namespace engine {
class EventListenerTouchOneByOne;
class Event;
class Layer;
class Sprite;
class Touch;
}  // namespace engine
class StarLayer1;

/// One numbered frame of a story board.
struct EObjQuestion {
    bool isFilled = false;
    int index = 0;  // the story place it asks for, from 0
    engine::Sprite* sprite = nullptr;
};

/// One story picture: in the list until it is dropped on its own frame.
struct EObjAnswer {
    float listScale = 0.3f;
    int listIndex = 0;
    int order = 0;  // the frame it belongs to
    engine::Sprite* sprite = nullptr;
};

/// Game 23, story order: pictures of a short story are dragged from a list at the right edge
/// into the numbered frames of their places. A picture dropped anywhere else glides back to the
/// list; a full board gains a star and, 3 s later, the next stage; the round scores 100.
class EventOderLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(EventOderLayer)
    ~EventOderLayer() override;

    bool init() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// Turns touch off, remembering whether it was on; a picture held at that moment goes back.
    void pauseCallBack() override;
    /// Turns touch on again when it was on at the pause.
    void resumeCallBack() override;

    bool skyTouchBegan(engine::Touch* touch, engine::Event* event);
    void skyTouchMoved(engine::Touch* touch, engine::Event* event);
    void skyTouchEnded(engine::Touch* touch, engine::Event* event);
    void skyTouchCancelled(engine::Touch* touch, engine::Event* event);

    /// The round's results have been asked for.
    bool isFinished() const { return finished; }
    bool isTouchOn() const { return touchInput.isOn(); }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    EventOderLayer();

private:
    std::string gamePath(const std::string& file) const;
    /// Builds stage number `stageIndex`; a data fault ends the round.
    void initGameUI(const std::string& stageFile);
    void initGameStage(int imageCount, int questionCount);
    void drop(engine::Touch* touch, bool cancelled);
    void dropIntoFrame(EObjAnswer* answer, int frame);
    void backToList(EObjAnswer* answer);
    void isWin();
    void updateList();
    void nextStage();
    void clearRes();
    void setTouchState(bool on);
    /// A data fault: one log line, the round ends with what was played so far.
    void endWithFault(const std::string& why);
    /// A picture the child drags or drops onto, shown at `shownScale` at its smallest; null
    /// after the data-fault end when it is missing, does not read or is too small for a finger.
    engine::Sprite* needStoryPicture(const std::string& file, float shownScale);
    EObjAnswer* answerOf(engine::Node* sprite) const;

    std::vector<EObjQuestion> questionList;
    std::vector<EObjAnswer*> answerList;
    std::vector<std::unique_ptr<EObjAnswer>> answers;  // every picture of the stage
    gameinput::TouchSwitch touchInput;
    dragframe::TouchDrag drag;
    dragframe::DropBoxes frames;
    int imageCount = 0;
    int questionCount = 0;
    int picSetId = 0;
    std::vector<engine::Vec2> listPosArr;
    EObjAnswer* dragAnswer = nullptr;
    gameinput::DesignArea area;
    engine::Layer* boardLayer = nullptr;
    engine::Sprite* listBack = nullptr;
    bool isPause = false;
    bool touchAtPause = false;
    int stageIndex = 0;
    int stageCount = 0;
    std::vector<std::string> stageIdList;
    StarLayer1* starLayer = nullptr;
    bool finished = false;
};
