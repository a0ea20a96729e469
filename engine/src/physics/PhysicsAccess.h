#pragma once

#include <chipmunk/chipmunk.h>

// Entry points into the physics module for the node's life cycle and for Chipmunk's callbacks.

namespace engine {

class Node;

struct PhysicsAccess {
    /// The node entered the running tree: its body joins the world of the node's scene.
    static void nodeEntered(Node& node);
    /// The node left the running tree: its body leaves its world.
    static void nodeExited(Node& node);

    static void updateVelocity(cpBody* body, cpVect gravity, cpFloat damping, cpFloat dt);
    static cpBool begin(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static cpBool preSolve(cpArbiter* arbiter, cpSpace* space, cpDataPointer data);
    static void postStep(cpSpace* space, void* key, void* data);
};

}  // namespace engine
