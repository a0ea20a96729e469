#pragma once

#include <array>
#include <map>
#include <set>
#include <string>

#include "BaseLayer.h"
#include "engine/Geometry.h"
#include "engine/Value.h"
#include "games/physics/G13GravityMaze/G13Data.h"

namespace engine {
struct Acceleration;
class Event;
class PhysicsBody;
class PhysicsContact;
class Sprite;
}  // namespace engine

/// Game 13, the tilt maze: the device's tilt is the gravity of the month scene's world, and a
/// ball rolls over a map of tiles to the goal, which ends the stage with 100. The game steps
/// the world itself (three steps of 1/180 s a frame) and applies the tiles' effects in a tick
/// every 0.017 s. No touch input. Main thread only.
class G13Layer : public BaseLayer {
public:
    static G13Layer* create();
    ~G13Layer() override;

    bool init() override;
    /// Nothing: the layer and its children start running in `loadInfoStartGame`.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void loadInfoStartGame(std::map<std::string, std::string>& stageData) override;

    /// Makes maze n the maze in play; builds it last.
    void switchToGate(int n);
    /// Builds the maze `mazeNumber` from its map file.
    void readData();
    /// The tile tick (every 0.017 s).
    void action(float dt);
    /// Every accelerometer event: the world's gravity is the tilt times 1500.
    void onAcceleration(engine::Acceleration* acceleration, engine::Event* event);
    /// The clock's whole seconds (micro false) or its microseconds.
    static long getUSecond(bool micro);

    // --- For tests and the road -------------------------------------------------------------
    engine::Sprite* getBall() const { return ball; }
    engine::Sprite* getTileLayer() const { return tileLayer; }
    const g13::Records& getRecords() const { return records; }
    int getMazeNumber() const { return mazeNumber; }
    int getPictureSet() const { return pictureSet; }
    bool isFinished() const { return finished; }
    bool isTeleporting() const { return teleporting; }
    engine::Vec2 getLastCell() const { return lastCell; }
    engine::Vec2 getHeldVelocity() const { return heldVelocity; }
    /// The path of the map file of maze n.
    std::string mapPath(int n) const;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    G13Layer() = default;

private:
    std::string res(const std::string& name) const;
    void buildTile(const g13::TileEntry& tile);
    void attachTileBody(engine::Sprite* sprite, const g13::TileEntry& tile, const g13::TileKind& kind);
    void addBridge(engine::Sprite* sprite, const g13::TileEntry& tile);
    void fireCannons(long seconds);
    void updateBridges(const engine::Vec2& p);
    void setBridge(engine::Node* tile, engine::Node* deck, g13::BridgeState state);
    void enterTile(engine::Node* tile, engine::Vec2& v);
    bool onContactBegin(engine::PhysicsContact& contact);
    void removeBullet(engine::Node* bullet);
    void reachGoal();
    /// A data fault: one log line, and the stage ends with 0.
    void endForDataFault(const std::string& why);
    engine::PhysicsBody* ballBody() const;
    engine::Vec2 ballVelocity() const;
    void setBallVelocity(const engine::Vec2& v);

    engine::Size visibleSize;
    engine::Size playSize;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Node* playArea = nullptr;
    engine::Sprite* tileLayer = nullptr;
    engine::Sprite* ball = nullptr;
    int pictureSet = 0;
    int mazeNumber = 0;
    engine::Vec2 lastCell;
    bool teleporting = false;
    engine::Vec2 heldVelocity;
    std::array<int, 4> cannonParity{};
    bool finished = false;
    bool started = false;
    unsigned int walkSoundId = 0;
    engine::ValueMap mapData;
    g13::Records records;
    /// One-way walls whose pair listener is registered (once per wall).
    std::set<engine::Node*> oneWayListened;
};
