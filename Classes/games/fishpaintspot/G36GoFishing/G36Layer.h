#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "GameInput.h"
#include "engine/Geometry.h"
#include "games/fishpaintspot/G36GoFishing/G36AnswerObj.h"

namespace engine {
class Event;
class Layer;
class SkeletonAnimation;
class Touch;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class StarLayer1;

/// Game 44, shape fishing: a fisher asks for fish showing two shapes; up to seven fish hang in
/// the water and the child taps the matching ones. Enough right taps solve a stage, one wrong
/// tap fails it; three stages, solved 0..3 score 0, 60, 80, 100. A non-zero "Teach" opens with
/// a scripted tutorial.
class G36Layer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(G36Layer)
    ~G36Layer() override;

    bool init() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// Builds the stage `stageIndex` from its file; a fault ends the play through the base's data-fault end.
    void initLogic();
    /// Registers (true) or removes (false) the non-swallowing one-by-one listener.
    void setTouchState(bool on);
    bool skyTouchBegan(engine::Touch* touch, engine::Event* event);
    void skyTouchMoved(engine::Touch* touch, engine::Event* event);
    void skyTouchEnded(engine::Touch* touch, engine::Event* event);
    void skyTouchCancelled(engine::Touch* touch, engine::Event* event);
    /// A completed tap on fish `index` of the stage.
    void touchOverCallBack(int index);
    void isWin();
    void errorCallBack();
    void nextStage();

    // The tutorial.
    void initStudyLayer();
    void nextStudy();
    /// Ends the tutorial and builds stage 1; later calls do nothing.
    void skipStudyCallBack();

    // For tests.
    const std::vector<G36AnswerObj>& getFishes() const { return fishes; }
    engine::Layer* getFishLayer() const { return fishLayer; }
    engine::Layer* getStudyLayer() const { return studyLayer; }
    bool isTouchOn() const { return touchInput.isOn(); }
    int getStageIndex() const { return stageIndex; }
    int getSolvedCount() const { return solvedCount; }
    int getRemainingCount() const { return remainingCount; }
    int getStudyStep() const { return studyStep; }
    bool isSettled() const { return settled; }
    /// World point of fish `index`'s sprite.
    engine::Vec2 fishWorldPoint(int index) const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G36Layer() = default;

private:
    std::string gamePath(const std::string& file) const;
    std::string picture(const std::string& pattern, const std::string& name = {}) const;
    engine::Rect hitRect(engine::Node* sprite) const;
    void buildBubble(engine::Node* parent, float y, const std::string& first, const std::string& second);
    void clearStage();
    void endOnFault(const std::string& fault);
    void settle();

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Size logicOffset;
    std::vector<int> questIds;
    int stageIndex = 0;
    bool isTeach = false;
    int picSet = 0;
    int solvedCount = 0;
    StarLayer1* starBar = nullptr;
    engine::Layer* fishLayer = nullptr;
    std::vector<G36AnswerObj> fishes;
    int remainingCount = 0;
    int selectedFish = -1;
    gameinput::TouchSwitch touchInput{gameinput::oneByOneTouches(this)};
    engine::Touch* trackedTouch = nullptr;
    engine::SkeletonAnimation* npcAnim = nullptr;
    engine::Layer* studyLayer = nullptr;
    engine::SkeletonAnimation* studyNpc = nullptr;
    engine::ui::Button* skipButton = nullptr;
    int studyStep = 0;
    bool settled = false;
};
