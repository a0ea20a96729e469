#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "games/fishpaintspot/Magic/MagicData.h"

namespace engine {
class Event;
class EventListenerTouchAllAtOnce;
class LabelAtlas;
class Layer;
class NodeGrid;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class StarLayer1;

/// Game 5, spot the difference: a picture and its twin (or one picture) on a white panel; the
/// child taps the differences, each ringed in both pictures. Wrong taps on the panel cost time;
/// a time bar empties in 250 s. Three scored rounds, solved 0..3 score 0, 60, 80, 100. A
/// non-zero "Teach" opens with an untimed teaching round and a skip button; an idle hand points
/// at a difference still to find. The month scene starts it before adding it.
class MagicLayer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(MagicLayer)
    static engine::Scene* createScene();
    ~MagicLayer() override;

    void onExit() override;
    void update(float dt) override;
    bool init() override;
    /// Sets `paused`: the time bar stands still.
    void pauseCallBack() override;
    void resumeCallBack() override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    void creatUI();
    void addNextUI();
    /// Chooses and reads the round file; false (and the play ended) on a data fault.
    bool addPlist();
    void targetClicked(engine::Ref* sender, int type);
    void grayLayerClicked(engine::Ref* sender, int type);
    void setTouchState(bool on);
    void skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    /// The time-bar tick, every 0.2 s.
    void updateCustom(float dt);
    void stopMusic();
    /// Frame `frame` (1..5) of the found ring on the tap areas of difference `index`.
    void showRing(int index, int frame);
    void stepToNextStage();
    void addCheckPointWinScreen();

    // The teaching round and the hint hand.
    void addHand();
    void handClick();
    void skipTeachBtnClick(engine::Ref* sender, int type);

    // For tests.
    int getRound() const { return round; }
    int getRemainingCount() const { return remainingCount; }
    float getTimeLeft() const { return timeLeft; }
    bool isSolved() const { return solved; }
    bool isTimeUp() const { return timeUp; }
    bool isScoredMode() const { return scoredMode; }
    bool areTargetsActive() const { return targetsActive; }
    bool isListenerOn() const { return listenerOn; }
    int getScore() const { return score; }
    int getSolvedCount() const { return solvedCount; }
    bool isSettled() const { return settled; }
    const std::vector<int>& getQuestionIds() const { return questionIds; }
    const std::vector<engine::ui::Button*>& getLeftTargets() const { return leftTargets; }
    const std::vector<engine::ui::Button*>& getRightTargets() const { return rightTargets; }
    engine::Sprite* getPanel() const { return panel; }
    engine::SkeletonAnimation* getHand() const { return hand; }
    const std::string& getLeftImagePath() const { return leftImagePath; }
    const std::string& getRightImagePath() const { return rightImagePath; }
    /// How many times the round after the teaching round was built.
    int getStepCount() const { return stepCount; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    MagicLayer() = default;

private:
    std::string gamePath(const std::string& file) const;
    std::string ui(const std::string& pattern) const;
    std::string voice(const std::string& file) const;
    void runIntroduction(bool firstRound);
    void roundStart(bool firstRound);
    void placeHand();
    void playFirstFindVoice();
    void closeTeachingRound();
    void endOnFault(const std::string& fault);
    /// Damaged content in the teaching round: on to the first scored round, as the skip does.
    void leaveTeachingForFault();

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Size logicOffset;
    engine::Layer* contentLayer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Ref* touchedWidget = nullptr;
    engine::ui::Button* grayOverlay = nullptr;
    engine::Sprite* panel = nullptr;
    engine::Sprite* leftImage = nullptr;
    engine::Sprite* rightImage = nullptr;
    engine::Sprite* midline = nullptr;
    engine::Sprite* title = nullptr;
    engine::Sprite* clock = nullptr;
    engine::Sprite* timeBarBack = nullptr;
    int remainingCount = 0;
    std::string remainingText;
    bool solved = false;
    bool timeUp = false;
    int round = 1;
    std::string leftImagePath;
    std::string rightImagePath;
    float timeLeft = magic::kFullTime;
    int hitIndex = 0;
    bool trembling = false;
    bool paused = false;
    bool targetsActive = false;
    engine::Sprite* wrongCross = nullptr;
    std::vector<engine::ui::Button*> leftTargets;
    std::vector<engine::ui::Button*> rightTargets;
    std::vector<magic::Difference> differences;
    engine::ProgressTimer* timeBar = nullptr;
    engine::NodeGrid* clockGrid = nullptr;
    int gameType = 0;
    int level = 0;
    int stageNum = 0;
    int score = 0;
    int picSet = 0;
    bool isTeach = false;
    engine::SkeletonAnimation* endAnim = nullptr;
    engine::LabelAtlas* remainingLabel = nullptr;
    bool scoredMode = false;
    engine::SkeletonAnimation* hand = nullptr;
    int solvedCount = 0;
    std::vector<int> questionIds;
    StarLayer1* starBar = nullptr;
    engine::ui::Button* skipButton = nullptr;
    int anyFound = 0;
    int roundOver = 0;
    bool listenerOn = false;
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    bool skipPending = false;
    bool settled = false;
    bool faulted = false;
    int stepCount = 0;
};
