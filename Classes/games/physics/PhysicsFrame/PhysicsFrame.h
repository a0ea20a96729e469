#pragma once

#include <functional>
#include <string>

#include "Utilities/TextFormat.h"
#include "engine/Geometry.h"

namespace engine {
class EventListenerPhysicsContact;
class EventListenerPhysicsContactWithBodies;
class Node;
class PhysicsBody;
class PhysicsContact;
class PhysicsWorld;
class ProgressTimer;
class Sprite;
}  // namespace engine

/// What the physics games share: the month scene's world (one world that the games use one
/// after another, each setting at its start what it needs), the game-driven step and the
/// routing of contacts to the games' handlers. Main thread only.
namespace physicsframe {

/// Sub-steps of one displayed frame when a game steps the world itself.
constexpr int kStepsPerFrame = 3;
/// Length of one sub-step, 1/180 s.
constexpr float kStepSeconds = 1.0f / 180.0f;

/// The physics world of the node's scene, or null (no scene, or a scene without physics).
engine::PhysicsWorld* worldOf(const engine::Node* node);

/// The game steps the world from its update: automatic stepping off.
void stepByGame(const engine::Node* node);
/// The world steps itself with every frame.
void stepWithFrame(const engine::Node* node);
/// One displayed frame of a game-stepped world: three steps of 1/180 s, whatever the frame's
/// real length, so the simulation advances 1/60 s a frame.
void stepFrame(const engine::Node* node);
/// The world's gravity, when the node has a world.
void setGravity(const engine::Node* node, const engine::Vec2& gravity);

/// The two sides of a contact: each shape's body and that body's node (either may be null).
struct ContactSides {
    engine::PhysicsBody* bodyA = nullptr;
    engine::PhysicsBody* bodyB = nullptr;
    engine::Node* nodeA = nullptr;
    engine::Node* nodeB = nullptr;
    /// Unit normal pointing from side A to side B.
    engine::Vec2 normal;

    /// Swaps the sides (the normal turns with them).
    void swap();
    /// Puts the side whose node passes the test first; false (unchanged) when neither does.
    bool orderBy(const std::function<bool(const engine::Node&)>& first);
    /// Puts a side whose node is named `first` first and requires the other to be named
    /// `second`; false when the pair does not match in either order.
    bool orderByNames(const std::string& first, const std::string& second);
    /// The same with the bodies' names.
    bool orderByBodyNames(const std::string& first, const std::string& second);
};
ContactSides sidesOf(const engine::PhysicsContact& contact);

using ContactHandler = std::function<bool(engine::PhysicsContact& contact)>;
/// A listener for every contact of the owner's world, registered with the owner's scene-graph
/// priority.
engine::EventListenerPhysicsContact* listenToContacts(engine::Node* owner, ContactHandler handler);
/// A listener for the contacts of one pair of bodies, with the owner's scene-graph priority.
engine::EventListenerPhysicsContactWithBodies* listenToPair(engine::Node* owner, engine::PhysicsBody* a,
                                                            engine::PhysicsBody* b, ContactHandler handler);

// --- The games' common scene pieces ------------------------------------------------

/// "<month>/<folder><name>": a file of the game folder in the current month's content.
std::string monthPath(const char* folder, const std::string& name);
/// The background picture at the centre of the visible area, at scale 0.5, added to the layer;
/// null (nothing added) when the picture cannot be read.
engine::Sprite* addBackground(engine::Node* layer, const std::string& path);
/// An empty layer of `playSize` centred on the visible area, added to the layer.
engine::Node* addPlayArea(engine::Node* layer, const engine::Size& playSize);
/// A bar that fills from the left over the picture (an empty sprite when it cannot be read),
/// at 0 %.
engine::ProgressTimer* createFillBar(const std::string& path);
/// An effect that is not looped, forced or following the sound-effect switch.
unsigned int playSound(const std::string& path, bool force = false);

/// printf-style formatting into a string (resource paths, node names).
using ::format;

/// The C library's text-to-integer reading: leading blanks, an optional sign, digits up to the
/// first other character; no number reads as 0. Out-of-range values saturate.
int leadingInt(const std::string& text);
/// Text-to-double reading in the same manner (0 without a number), narrowed to float.
float leadingFloat(const std::string& text);

/// Milliseconds since the epoch of the wall clock, in 64 bits.
long long wallMilliseconds();

}  // namespace physicsframe
