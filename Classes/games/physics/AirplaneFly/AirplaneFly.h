#pragma once

#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/Vector.h"
#include "games/physics/AirplaneFly/AirplaneFlyData.h"

namespace engine {
class Event;
class FiniteTimeAction;
class EventListenerTouchAllAtOnce;
class PhysicsBody;
class PhysicsContact;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

/// Game 35, the dodging flight: while a finger is down the flyer rises, released it falls under
/// gravity inside a boundary frame; obstacles come from the right in waves, faster as the
/// waves go on, and waves 3, 20 and 40 light the stars (60, 80, 100). The first obstacle that
/// touches the flyer ends the round with the score reached. The world steps itself with the
/// frame. Main thread only.
class AirplaneFly : public BaseLayer {
public:
    static AirplaneFly* create();
    ~AirplaneFly() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    /// Makes the flyer static (the month scene has frozen the loop first).
    void pauseCallBack() override;
    /// Makes the flyer dynamic again.
    void resumeCallBack() override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    void creatUI();
    /// One wave of obstacles.
    void updateCustom(float dt);
    /// The hold tick: the flyer rises at 200 a second.
    void updatelongprogress(float dt);
    /// Registers (true) or removes (false) the all-at-once touch listener; repeats do nothing.
    void setTouchState(bool on);
    bool onContactBegin(engine::PhysicsContact& contact);
    void skyTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void skyTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    /// The end: the results with the score reached.
    void addCheckPointWinScreen();

    // --- For tests, the road and the benchmark ----------------------------------------------
    engine::SkeletonAnimation* getPlayer() const { return playerAnim; }
    engine::PhysicsBody* getPlayerBody() const { return playerBody; }
    const engine::Vector<engine::Sprite*>& getObstacles() const { return obstacleList; }
    engine::Sprite* getBarFrame() const { return barFrame; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    engine::Sprite* getStarFill(int i) const { return starFills.at(static_cast<std::size_t>(i)); }
    engine::Node* getPlayArea() const { return playArea; }
    int getWaveCount() const { return waveCount; }
    int getRoundScore() const { return roundScore; }
    int getObstacleSpeed() const { return wave.speed; }
    int getObstaclesPerWave() const { return wave.perWave; }
    bool isTeachingDone() const { return teachingDone; }
    bool isRoundOver() const { return roundOver; }
    bool isTouchOn() const { return touchListenerOn; }
    bool isFlying() const { return flying; }
    bool isSettled() const { return settled; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    AirplaneFly() = default;

private:
    std::string res(const std::string& name) const;
    void showDigit(int k);
    void startFlight();
    engine::FiniteTimeAction* countdown();

    engine::Size visibleSize;
    engine::Size playSize;
    engine::Node* playArea = nullptr;
    int pictureSet = 0;
    bool teachingDone = true;
    bool roundOver = false;
    int roundScore = 0;
    engine::SkeletonAnimation* playerAnim = nullptr;
    engine::PhysicsBody* playerBody = nullptr;
    engine::Vector<engine::Sprite*> obstacleList;
    int waveCount = 0;
    airplanefly::Wave wave{0, 0, 2.0f};
    engine::Sprite* barFrame = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    std::vector<engine::Sprite*> starFills;
    engine::SkeletonAnimation* teachingHand = nullptr;
    engine::Sprite* countdownDigit = nullptr;
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    bool touchListenerOn = false;
    bool flying = false;
    bool settled = false;
    bool heightLogged = false;
};
