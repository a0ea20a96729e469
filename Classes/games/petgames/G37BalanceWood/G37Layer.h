#pragma once

#include <map>
#include <string>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/ui/Widget.h"
#include "games/petgames/PetRound/PetRound.h"

namespace engine {
struct Acceleration;
class Event;
class EventListenerAcceleration;
class Label;
class Layer;
class SkeletonAnimation;
class Sprite;
class Touch;
namespace ui {
class Button;
}
}  // namespace engine
class CashInLayerForPet;

/// Game 37, the pet balance boat: a rider on a bobbing boat leans with a random wind; the child
/// tilts the device to keep it upright. A tap starts the round, the reward meter fills with the
/// seconds balanced (up to 50), and a lean beyond 45 degrees is the fall that ends it.
class G37Layer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(G37Layer)

    static constexpr const char* kFolder = "G37BalanceWood/";
    static constexpr const char* kWindKey = "windUpdate";
    static constexpr const char* kCloudKey = "cloudControl";
    static constexpr float kMeterMax = 50.f;

    bool init() override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    /// The accelerometer goes off with the game.
    void onExit() override;

    /// The start tap (touch ended).
    void btnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// Every 4 s: the meter grows, a new wind.
    void windUpdate(float dt);
    /// The lean rule, every accelerometer sample.
    void onAcceleration(engine::Acceleration* sample, engine::Event* event);
    /// Every 1/60 s: the clouds drift.
    void cloudControl(float dt);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // --- Inspection -------------------------------------------------------------------------
    float getTilt() const { return tilt; }
    float getWind() const { return wind; }
    void setWind(float value) { wind = value; }
    bool isWaiting() const { return waiting; }
    bool hasFallen() const { return fallen; }
    const std::string& getCurrentAnimation() const { return currentAnimation; }
    engine::ui::Button* getStartButton() const { return startButton; }
    engine::Label* getWindLabel() const { return windLabel; }
    engine::Label* getTiltLabel() const { return tiltLabel; }
    engine::SkeletonAnimation* getRider() const { return riderAnimation; }
    engine::Sprite* getCloud(int i) const { return i >= 0 && i < 3 ? clouds[i] : nullptr; }
    float getCloudSpeed(int i) const { return i >= 0 && i < 3 ? cloudSpeed[i] : 0.f; }
    CashInLayerForPet* getMeter() const { return cashInLayer; }
    const PetRound& getRound() const { return round; }

protected:
    /// The leaving statistic of a play ended on damaged content is the round's.
    void recordFaultEnd() override { round.recordFaultEnd(); }
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G37Layer() = default;

private:
    static std::string path(const std::string& file);
    void boatCallback();
    void stoneCallback();
    void spawnStone();

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Layer* rootLayer = nullptr;
    engine::SkeletonAnimation* riderAnimation = nullptr;
    std::string currentAnimation;
    float tilt = 0.f;
    engine::Label* tiltLabel = nullptr;
    float wind = 0.1f;
    engine::Label* windLabel = nullptr;
    engine::Sprite* boat = nullptr;
    engine::Vec2 boatHome;
    engine::Sprite* clouds[3] = {nullptr, nullptr, nullptr};
    float cloudSpeed[3] = {0.f, 0.f, 0.f};
    bool waiting = true;
    /// After the fall the start tap no longer starts balancing.
    bool fallen = false;
    engine::ui::Button* startButton = nullptr;
    CashInLayerForPet* cashInLayer = nullptr;
    engine::EventListenerAcceleration* accelerationListener = nullptr;
    bool havePreviousSample = false;
    double previousSampleTime = 0.0;
    PetRound round;
};
