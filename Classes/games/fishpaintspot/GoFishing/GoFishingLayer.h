#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "GameInput.h"
#include "engine/Geometry.h"
#include "engine/Vector.h"
#include "games/fishpaintspot/GoFishing/FishNode.h"

namespace engine {
class Event;
class Layer;
class Scale9Sprite;
class Sprite;
class Touch;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class StarLayer1;

/// Game 36, fishing: a boat sails in, a voice asks for fish showing a pair of shapes, up to six
/// fish swim in on fixed tracks; a tap casts the hook at a fish. Right fish fill the boat's
/// baskets and win the round when all are caught; a distractor escapes and loses it. Rounds
/// won 0..3 score 0, 60, 80, 100. A non-zero "Teach" opens with a scripted tutorial.
class GoFishingLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(GoFishingLayer)

    bool init() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// The intro (veil and skeleton for 2 s), then the tutorial or round 1.
    void startAction();
    /// Builds the round `stageIndex` and starts it; a round-file fault ends the play.
    void loadStageInfoForList();
    /// The picture of shape n (1..5), else empty.
    static std::string getPuzName(int n);
    void randFishPos();
    void startGame();
    void createQuesBox();
    void fishGoGame();
    void moveFishingAction();
    void updateLineAction(float dt);
    void sucFishingAction();
    void loseFishingAction();
    void hookComebcakAction();
    void hookActionOverCallBcak();
    void clearGameLayer();
    void nextStage();
    /// Registers (true) or removes (false) the non-swallowing one-by-one listener.
    void setTouchState(bool on);
    bool skyTouchBegan(engine::Touch* touch, engine::Event* event);
    void skyTouchMoved(engine::Touch* touch, engine::Event* event);
    void skyTouchEnded(engine::Touch* touch, engine::Event* event);
    void skyTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The tutorial.
    void studyInit();
    /// Runs the next numbered step of the tutorial.
    void nextStudy();
    /// Ends the tutorial once and starts round 1; later calls do nothing.
    void skipStudyCallBcak();
    void studyUpdateLine(float dt);

    // For tests.
    const engine::Vector<FishNode*>& getFishes() const { return fishes; }
    bool isTouchOn() const { return touchInput.isOn(); }
    int getStageIndex() const { return stageIndex; }
    int getStageNum() const { return stageNum; }
    int getSolvedCount() const { return solvedCount; }
    int getCaughtCount() const { return caughtCount; }
    int getQuesCount() const { return quesCount; }
    int getStudyStep() const { return studyStep; }
    bool isSettled() const { return settled; }
    engine::Layer* getFishLayer() const { return fishLayer; }
    engine::Layer* getStudyLayer() const { return studyLayer; }
    engine::Sprite* getHook() const { return hook; }
    engine::Scale9Sprite* getFishingLine() const { return fishingLine; }
    /// How many times round 1 was built (a tutorial ends into it once).
    int getRoundBuilds() const { return roundBuilds; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    GoFishingLayer() = default;

private:
    std::string gamePath(const std::string& file) const;
    std::string picture(const std::string& pattern) const;
    void voice(const std::string& file) const;
    engine::Vec2 rodTip() const;
    float fisherWidth() const;
    /// Ends the play with the score of the rounds won, after one log line.
    void endOnFault(const std::string& fault);
    void settle();
    void swimOff(FishNode* fish);

    engine::Vector<FishNode*> fishes;
    std::vector<std::string> shapePictures;
    std::vector<std::string> comboTypes;
    std::vector<std::string> questIds;
    engine::Layer* fishLayer = nullptr;
    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Size logicOffset;
    int quesCount = 0;
    int caughtCount = 0;
    int stageIndex = 0;
    int stageNum = 3;
    gameinput::TouchSwitch touchInput{gameinput::oneByOneTouches(this)};
    engine::Touch* trackedTouch = nullptr;
    engine::Node* boatNode = nullptr;
    engine::Node* quesBox = nullptr;
    FishNode* selectedFish = nullptr;
    engine::Scale9Sprite* fishingLine = nullptr;
    engine::Sprite* hook = nullptr;
    engine::Sprite* background = nullptr;
    int solvedCount = 0;
    StarLayer1* starBar = nullptr;
    int studyStep = 0;
    engine::Layer* studyLayer = nullptr;
    int picSet = 0;
    bool isTeach = false;
    engine::ui::Button* skipButton = nullptr;
    bool settled = false;
    int roundBuilds = 0;
};
