#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "BaseLayer.h"
#include "engine/Geometry.h"

namespace engine {
class Event;
class LayerColor;
class PhysicsContact;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

/// Game 10, the snake: a head and its body segments step across the screen on a timer, each
/// touch turns the head towards it by at most 20 degrees, and the chain wraps at the edges.
/// Coloured dots grow it and fill a bar with stars at 20, 55 and 80; once it passes 19,
/// drifting obstacles come, and the first obstacle the head touches ends the round. The game
/// steps the world itself (three steps of 1/180 s a frame) for the contacts only; all movement
/// is done by actions. Main thread only.
class G10Layer3 : public BaseLayer {
public:
    static G10Layer3* create();
    ~G10Layer3() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// One step of the head and its segments.
    void action(float dt);
    /// Four dots, every 6 s.
    void spawnFood(float dt);
    /// One obstacle, every 8 s once they have started.
    void spawnObstacle(float dt);
    /// Adds an eaten dot's worth: stars, the bar, new segments.
    void increaseBodyLength(int worth);
    /// Creates the next body segment at the point (the lists are not touched).
    engine::Sprite* spawnBody(const engine::Vec2& position);
    /// Milliseconds of the wall clock, in 64 bits.
    static long long getCurrentTime();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // --- For tests, the road and the benchmark ----------------------------------------------
    engine::Sprite* getHead() const { return headSprite; }
    engine::Node* getField() const { return fieldLayer; }
    engine::Sprite* getBarFrame() const { return barFrame; }
    engine::ProgressTimer* getProgressBar() const { return progressBar; }
    engine::Sprite* getStarIcon(int i) const { return starIcons.at(static_cast<std::size_t>(i)); }
    engine::Vec2 getDirection() const { return direction; }
    engine::Vec2 getHeadTarget() const { return headTarget; }
    const std::vector<engine::Vec2>& getBodyPositions() const { return bodyPositions; }
    int getTotalEatLength() const { return totalEatLength; }
    float getStepInterval() const { return stepInterval; }
    bool isRoundOver() const { return roundOver; }
    bool haveObstaclesStarted() const { return obstaclesStarted; }
    int getObstacleCount() const { return obstacleCount; }
    bool isSettled() const { return settled; }
    int getScore() const { return finalScore; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G10Layer3() = default;

private:
    std::string res(const std::string& name) const;
    void steerTowards(engine::Touch* touch);
    bool onContactBegin(engine::PhysicsContact& contact);
    void showRoundOver();
    void settle();
    engine::Sprite* segment(int k) const;

    engine::Size visibleSize;
    engine::Size playSize;
    engine::Node* playArea = nullptr;
    engine::LayerColor* fieldLayer = nullptr;
    engine::Size fieldSize;
    int speedLevel = 0;
    int pictureSet = 0;
    float stepInterval = 0.2f;
    bool roundOver = false;
    bool obstaclesStarted = false;
    engine::Sprite* headSprite = nullptr;
    engine::SkeletonAnimation* headAnim = nullptr;
    int headSkin = 0;
    engine::Vec2 headTarget;
    engine::Vec2 direction{1.f, 0.f};
    std::vector<engine::Vec2> bodyPositions;
    std::vector<float> bodyRotations;
    int initialBodyCount = 10;
    int totalEatLength = 0;
    int lengthRemainder = 0;
    int lengthPerSegment = 10;
    long long lastTouchMs = 0;
    engine::Sprite* barFrame = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    std::array<engine::Sprite*, 3> starIcons{};
    int obstacleCount = 0;
    unsigned int eatVoiceId = 0;
    bool settled = false;
    int finalScore = 0;
};
