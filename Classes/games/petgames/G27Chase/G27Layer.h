#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/ui/Widget.h"
#include "games/petgames/PetRound/PetRound.h"

namespace engine {
class Layer;
class LabelAtlas;
class Node;
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine
class CashInLayerForPet;

/// Game 27, the pet chase: two figures run round a planet; the chaser turns back at random
/// moments, the child's runner at every tap. Until the first tap it plays by itself (nobody is
/// caught); then the seconds survived fill the reward meter until the chaser comes within 19
/// degrees, or passes the runner between two ticks, and the meter ends the game.
class G27Layer : public BaseLayer {
public:
    ENGINE_CREATE_FUNC(G27Layer)
    /// A scene holding one new layer; nothing in the app calls it.
    static engine::Scene* createScene();

    enum State { kDemonstration = 0, kPlay = 1, kCaught = 2 };

    static constexpr const char* kFolder = "G27Chase/";
    /// Timer keys of the game's own two timers.
    static constexpr const char* kTurnKey = "npcAction";
    static constexpr const char* kTickKey = "action";
    /// Distance in whole degrees at which the runner is caught.
    static constexpr int kCatchDistance = 19;
    /// The meter's maximum, in seconds survived.
    static constexpr float kMeterSeconds = 50.f;

    bool init() override;
    /// The round clock, every frame.
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;
    void onExit() override;

    /// The runner's turn: the tap area's handler, or (null sender) a turn the game makes itself.
    void controlBtnCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    /// The chaser's turn, rescheduling itself.
    void npcAction(float dt);
    /// The game tick, every 0.1 s: the demonstration's dodges, or time, meter and catch test.
    void action(float dt);
    /// Wall-clock milliseconds in wrapping 32-bit arithmetic (only differences count).
    static int32_t getCurrentTime();
    /// Whole-degree angle 0..359 of a rotation (truncated toward zero).
    static int wholeAngle(float rotation);
    /// Distance 0..180 in whole degrees between two rotations.
    static int distance(float a, float b);
    /// Whether two figures passed each other between two samples of their rotations.
    static bool crossed(float chaserBefore, float runnerBefore, float chaserNow, float runnerNow);

    // --- Inspection -------------------------------------------------------------------------
    int getChaseState() const { return chaseState; }
    float getSpeedFactor() const { return speedFactor; }
    float getTurnInterval() const { return turnInterval; }
    engine::Sprite* getChaser() const { return chaser; }
    engine::Sprite* getRunner() const { return runner; }
    engine::ui::Button* getTapArea() const { return tapArea; }
    engine::LabelAtlas* getTimeLabel() const { return timeLabel; }
    CashInLayerForPet* getMeter() const { return meter; }
    const PetRound& getRound() const { return round; }

protected:
    /// The leaving statistic of a play ended on damaged content is the round's.
    void recordFaultEnd() override { round.recordFaultEnd(); }
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G27Layer() = default;

private:
    static std::string path(const std::string& file);
    /// The chaser looks left and right (1.5 s).
    void lookAround();
    /// From the first tap: figures reset, the timers again 1.5 s later, the runner 0.3 s after.
    void startPlay();
    /// A figure turns back: flipped while its rotation grows, a new rotation from where it is.
    static void turn(engine::Sprite* figure, float seconds);
    float runnerSeconds() const;
    float chaserSeconds() const;
    void catchRunner();

    engine::Size visibleSize;
    engine::Size logicSize;
    engine::Layer* rootLayer = nullptr;
    int chaseState = kDemonstration;
    engine::Sprite* planet = nullptr;
    engine::Node* runnerHolder = nullptr;
    engine::Sprite* chaser = nullptr;
    engine::Sprite* runner = nullptr;
    engine::ui::Button* tapArea = nullptr;
    float speedFactor = 0.f;
    float turnInterval = 0.f;
    int lastDistance = 0;
    bool demoTurnPending = false;
    engine::LabelAtlas* timeLabel = nullptr;
    int32_t startMs = 0;
    CashInLayerForPet* meter = nullptr;
    // Rotations at the previous play tick, for the passing test.
    bool havePrevious = false;
    float previousChaser = 0.f;
    float previousRunner = 0.f;
    PetRound round;
};
