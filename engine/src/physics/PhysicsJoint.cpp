/*
 * Ties two bodies together with a Chipmunk constraint. The constraint is built outside any space,
 * with its pivot given in each body's own frame, and the world adds it and takes it out. A joint
 * retains both bodies from constructor to destructor, because the constraint points into them.
 */
#include "engine/PhysicsJoint.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsWorld.h"
#include "physics/PhysicsDetail.h"

namespace engine {

using physics::isFinite;
using physics::toCp;
using physics::toCpAngle;

PhysicsJoint::PhysicsJoint(PhysicsBody* a, PhysicsBody* b) : _bodyA(a), _bodyB(b) {
    _bodyA->retain();
    _bodyB->retain();
}

PhysicsJoint::~PhysicsJoint() {
    // The world takes a joint out of its space before destroying it.
    if (_constraint) cpConstraintFree(_constraint);
    // Only now, with the constraint freed, may the bodies it pointed at go away.
    _bodyA->release();
    _bodyB->release();
}

void PhysicsJoint::setMaxForce(float force) {
    // NaN fails every comparison, so it needs its own test; infinity passes and means no limit.
    if (std::isnan(force) || force < 0.f) {
        log("PhysicsJoint::setMaxForce: unusable force %g", force);
        return;
    }
    _maxForce = force;
    if (_constraint) cpConstraintSetMaxForce(_constraint, force);
}

void PhysicsJoint::setCollisionEnable(bool enable) {
    _collisionEnabled = enable;
    if (_constraint) cpConstraintSetCollideBodies(_constraint, enable);
}

void PhysicsJoint::removeFromWorld() {
    if (_world) _world->removeJoint(this);
}

namespace {
// The pivot in the body's own frame, with the body where its node stands now (a node moved
// since the last step has not carried its body yet).
cpVect localPivot(const PhysicsBody& body, const Vec2& pivot) {
    cpVect position = cpv(body.getPosition().x, body.getPosition().y);
    double angle = toCpAngle(body.getRotation());
    if (const Node* node = body.getNode()) {
        const Node* parent = node->getParent();
        const Vec2 at = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
        float rotation = node->getRotation();
        // Rotations add up along the parents: 30 degrees on the node under a parent turned by 20
        // gives 50.
        for (const Node* n = parent; n; n = n->getParent()) rotation += n->getRotation();
        if (isFinite(at) && std::isfinite(rotation)) {
            position = toCp(at);
            angle = toCpAngle(rotation);
        }
    }
    // Undoes the body's translation, then its rotation. With the body at (10, 0) turned 90 degrees
    // clockwise, a pivot at (10, 5) becomes (0, 5) and then (-5, 0).
    return cpvunrotate(cpvsub(toCp(pivot), position), cpvforangle(angle));
}
}  // namespace

PhysicsJointPin* PhysicsJointPin::construct(PhysicsBody* a, PhysicsBody* b, const Vec2& pivot) {
    if (!a || !b || a == b) {
        log("PhysicsJointPin::construct: needs two different bodies");
        return nullptr;
    }
    if (!isFinite(pivot)) {
        log("PhysicsJointPin::construct: unusable pivot");
        return nullptr;
    }
    auto* joint = new (std::nothrow) PhysicsJointPin(a, b);
    if (!joint) return nullptr;
    joint->_constraint =
        cpPivotJointNew2(a->_cpBody, b->_cpBody, localPivot(*a, pivot), localPivot(*b, pivot));
    if (!joint->_constraint) {
        // The destructor copes with a joint that has no constraint and gives back both bodies.
        delete joint;
        return nullptr;
    }
    cpConstraintSetUserData(joint->_constraint, joint);
    return joint;
}

}  // namespace engine
