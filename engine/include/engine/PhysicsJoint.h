#pragma once

#include "engine/Geometry.h"
#include "engine/PhysicsMaterial.h"

struct cpConstraint;

namespace engine {

class PhysicsBody;
class PhysicsWorld;

/// A constraint between two bodies. The caller owns a joint until `PhysicsWorld::addJoint`
/// takes it; from then on the world owns it and destroys it when it is removed, when either
/// body leaves the world (e.g. its node is removed) or when the world ends. A joint keeps its
/// two bodies alive. A joint between two bodies that cannot move (static or infinite mass)
/// holds nothing and is left out of the simulation. Main thread only.
class PhysicsJoint {
public:
    PhysicsJoint(const PhysicsJoint&) = delete;
    PhysicsJoint& operator=(const PhysicsJoint&) = delete;
    virtual ~PhysicsJoint();

    PhysicsBody* getBodyA() const { return _bodyA; }
    PhysicsBody* getBodyB() const { return _bodyB; }
    /// The world that owns the joint, or null.
    PhysicsWorld* getWorld() const { return _world; }

    /// The largest force the joint may use to hold its bodies (default infinite).
    void setMaxForce(float force);
    float getMaxForce() const { return _maxForce; }
    /// Whether the two bodies still collide with each other (default true).
    void setCollisionEnable(bool enable);
    bool isCollisionEnabled() const { return _collisionEnabled; }

    /// Leaves the world and is destroyed (at the end of the step inside a contact handler).
    void removeFromWorld();

protected:
    PhysicsJoint(PhysicsBody* a, PhysicsBody* b);

    PhysicsBody* _bodyA = nullptr;
    PhysicsBody* _bodyB = nullptr;
    cpConstraint* _constraint = nullptr;

private:
    friend class PhysicsWorld;

    PhysicsWorld* _world = nullptr;
    bool _inSpace = false;
    bool _removing = false;
    float _maxForce = PHYSICS_INFINITY;
    bool _collisionEnabled = true;
};

/// Pins two bodies together at a world point: each may turn about it, neither may leave it.
class PhysicsJointPin : public PhysicsJoint {
public:
    /// A pin at `pivot` (world coordinates, taken with both bodies where their nodes stand now),
    /// or null with a log line for missing or equal bodies. The caller owns the result until
    /// it is added to a world.
    static PhysicsJointPin* construct(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot);

private:
    PhysicsJointPin(PhysicsBody* a, PhysicsBody* b) : PhysicsJoint(a, b) {}
};

}  // namespace engine
