#pragma once

#include <functional>
#include <utility>

#include "engine/EventListenerTouch.h"
#include "engine/Geometry.h"

namespace engine {
class Action;
class EventListener;
class Node;
class SkeletonAnimation;
}  // namespace engine

/// What the games of several families share for touch input: the design area their touches
/// are laid out on, a node's hit box in world coordinates, a touch listener switched on and off,
/// the one-by-one listener over a game's touch handlers, and the glide that brings a refused
/// drag back. Plain helpers; they own no nodes. Main thread only.
namespace gameinput {

/// The sizes a game lays out with: the design size of the month scene (1024 x 640 when no
/// month scene has stored one), the engine's visible size, and their difference, half of which
/// places a content layer so that the design area sits centred on the screen.
struct DesignArea {
    engine::Size logic;
    engine::Size visible;
    engine::Size difference;
};
DesignArea designArea();

/// The rectangle of the node's bounding-box size centred on its position converted to world
/// coordinates through its parent (the node's own position when it has no parent).
engine::Rect worldBox(const engine::Node* node);
/// True when the world point lies in the node's `worldBox`; false for a null node.
bool boxContains(const engine::Node* node, const engine::Vec2& worldPoint);

/// Where a teaching hand's fingertip lies from the hand's position, in its parent's units as the
/// hand is now scaled, turned and flipped: the bone "tip" of a hand picture that marks it, else
/// the position itself. A hand set at a point minus this has its fingertip there.
engine::Vec2 fingertipFromPosition(const engine::SkeletonAnimation* hand);

/// A game's touch input, switched on and off: on registers a fresh listener from `make` at the
/// owner's scene-graph priority (touches are not swallowed); off removes it. Switching to the
/// state it is in does nothing.
class TouchSwitch {
public:
    using Make = std::function<engine::EventListener*()>;
    explicit TouchSwitch(Make make) : make(std::move(make)) {}
    void set(engine::Node* owner, bool on);
    bool isOn() const { return listener != nullptr; }

private:
    Make make;
    engine::EventListener* listener = nullptr;  // the dispatcher holds it while registered
};

/// A `TouchSwitch` maker for a game that tracks one touch at a time: a one-by-one listener,
/// touches not swallowed, bound to the game's `skyTouchBegan`, `skyTouchMoved`, `skyTouchEnded`
/// and `skyTouchCancelled`.
template <class Game>
std::function<engine::EventListener*()> oneByOneTouches(Game* game) {
    return [game] {
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [game](engine::Touch* t, engine::Event* e) {
            return game->skyTouchBegan(t, e);
        };
        listener->onTouchMoved = [game](engine::Touch* t, engine::Event* e) { game->skyTouchMoved(t, e); };
        listener->onTouchEnded = [game](engine::Touch* t, engine::Event* e) { game->skyTouchEnded(t, e); };
        listener->onTouchCancelled = [game](engine::Touch* t, engine::Event* e) {
            game->skyTouchCancelled(t, e);
        };
        return listener;
    };
}

/// The refused drop: moves `node` to `home` (in its parent's coordinates) in `seconds`, then
/// calls `done` (when given). Returns the running action, which the node's action manager owns.
engine::Action* returnToPlace(engine::Node* node, const engine::Vec2& home, float seconds,
                              std::function<void()> done = nullptr);

}  // namespace gameinput
