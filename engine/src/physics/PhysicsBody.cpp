/*
 * Holds the game's settings for a rigid body, pushes them into a Chipmunk body and passes
 * placement between that body and a scene node. Setters that alter mass, type or membership store
 * the value first and then push it through applyType and the world's syncBody; while the world is
 * locked in a step, the push is handed to deferBody instead. readNode carries the node's placement
 * into the body and writeNode carries it back. Both record what was last exchanged, which is how a
 * move by the game is told from a move by the simulation.
 */
#include "engine/PhysicsBody.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PhysicsJoint.h"
#include "engine/PhysicsWorld.h"
#include "physics/PhysicsAccess.h"
#include "physics/PhysicsDetail.h"

namespace engine {

using physics::fromCp;
using physics::fromCpAngle;
using physics::isFinite;
using physics::toBits;
using physics::toCp;
using physics::toCpAngle;

namespace {

// Sums that stay infinite once a part is; a difference with an infinite part is recomputed by
// the caller.
float addAmount(float total, float part) {
    if (std::isinf(total) || std::isinf(part)) return PHYSICS_INFINITY;
    return total + part;
}

// Infinity passes here because it has a meaning: an infinite mass makes the body kinematic and an
// infinite velocity limit means no limit. setLinearDamping rules it out separately.
bool usableAmount(float value) {
    return !std::isnan(value) && value >= 0.f;
}

}  // namespace

PhysicsBody::PhysicsBody() = default;

PhysicsBody::~PhysicsBody() {
    // The world keeps every body it simulates alive, so nothing here is in a space any more.
    for (PhysicsShape* shape : _shapes) shape->detach();
    // Shapes removed during a step wait in this list still attached, so they too must let go
    // before the Chipmunk body is freed.
    for (PhysicsShape* shape : _leavingShapes) shape->detach();
    if (_cpBody) cpBodyFree(_cpBody);
}

bool PhysicsBody::init(float mass, float moment) {
    if (!usableAmount(mass) || !usableAmount(moment)) {
        log("PhysicsBody: unusable mass %g or moment %g", mass, moment);
        return false;
    }
    // The zeros only hold until applyType, which reads _mass and _moment and so has to come after
    // both are stored.
    _cpBody = cpBodyNew(0.0, 0.0);
    if (!_cpBody) return false;
    // updateVelocity finds its way back to this object through the user data.
    cpBodySetUserData(_cpBody, this);
    cpBodySetVelocityUpdateFunc(_cpBody, &PhysicsAccess::updateVelocity);
    _mass = mass;
    _moment = moment;
    applyType();
    return true;
}

PhysicsBody* PhysicsBody::create() {
    // Starting from zero lets the shapes supply the totals as they are added.
    return createWithInit<PhysicsBody>(0.f, 0.f);
}

PhysicsBody* PhysicsBody::create(float mass) {
    // With an infinite moment the body does not turn under forces, and addAmount keeps it infinite
    // when shapes are added.
    return createWithInit<PhysicsBody>(mass, PHYSICS_INFINITY);
}

PhysicsBody* PhysicsBody::create(float mass, float moment) {
    return createWithInit<PhysicsBody>(mass, moment);
}

PhysicsBody* PhysicsBody::createWithShape(PhysicsShape* shape, bool dynamic) {
    // A shape factory that returns null ends here as a null body, so the create functions below
    // need no check of their own.
    if (!shape) return nullptr;
    PhysicsBody* body = create();
    if (!body) return nullptr;
    body->addShape(shape);
    if (!dynamic) body->setDynamic(false);
    return body;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& material, const Vec2& offset) {
    return createWithShape(PhysicsShapeCircle::create(radius, material, offset), true);
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& material, const Vec2& offset) {
    return createWithShape(PhysicsShapeBox::create(size, material, offset), true);
}

PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                        const Vec2& offset) {
    return createWithShape(PhysicsShapePolygon::create(points, count, material, offset), true);
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& material,
                                            float border) {
    return createWithShape(PhysicsShapeEdgeSegment::create(a, b, material, border), false);
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& material, float border,
                                        const Vec2& offset) {
    return createWithShape(PhysicsShapeEdgeBox::create(size, material, border, offset), false);
}

PhysicsBody* PhysicsBody::createEdgePolygon(const Vec2* points, int count, const PhysicsMaterial& material,
                                            float border) {
    return createWithShape(PhysicsShapeEdgePolygon::create(points, count, material, border), false);
}

PhysicsBody* PhysicsBody::createEdgeChain(const Vec2* points, int count, const PhysicsMaterial& material,
                                          float border) {
    return createWithShape(PhysicsShapeEdgeChain::create(points, count, material, border), false);
}

// --- Chipmunk state ---------------------------------------------------------------------------

int PhysicsBody::wantedType() const {
    // The flag wins over the mass: a body of infinite mass that is not dynamic becomes static, not
    // kinematic.
    if (!_dynamic) return CP_BODY_TYPE_STATIC;
    if (std::isinf(_mass)) return CP_BODY_TYPE_KINEMATIC;  // moved by its velocity only
    return CP_BODY_TYPE_DYNAMIC;
}

// Brings the Chipmunk body in line with the stored settings. Callers check canChangeNow first,
// since a type change is not allowed during a step.
void PhysicsBody::applyType() {
    const auto type = static_cast<cpBodyType>(wantedType());
    if (cpBodyGetType(_cpBody) != type) cpBodySetType(_cpBody, type);
    // Chipmunk accepts a mass only for dynamic bodies, so the type is set first and the other two
    // types stop here. From here on _mass is finite.
    if (type != CP_BODY_TYPE_DYNAMIC) return;
    // Zero cannot be simulated, so it is replaced here while the fields keep it: mass 0 and moment
    // 0 become mass 1 and an infinite moment, a body that moves but does not turn.
    const double mass = _mass > 0.f ? _mass : 1.0;
    const double moment = (_rotationEnabled && _moment > 0.f) ? static_cast<double>(_moment) : INFINITY;
    // Setting a mass or moment wakes a sleeping body, so equal values are left alone.
    if (cpBodyGetMass(_cpBody) != mass) cpBodySetMass(_cpBody, mass);
    if (cpBodyGetMoment(_cpBody) != moment) cpBodySetMoment(_cpBody, moment);
    // An infinite moment stops new spin but keeps the spin the body already has, so that is
    // cleared too.
    if (!_rotationEnabled) cpBodySetAngularVelocity(_cpBody, 0.0);
}

bool PhysicsBody::canChangeNow() const {
    return !_world || !_world->isLocked();
}

void PhysicsBody::deferSync() {
    if (_world) _world->deferBody(this);
}

// Both sides must agree. Category 1 with collision mask 2 meets category 2 with collision mask 1;
// if either collision mask drops to 0, the pair passes through.
bool PhysicsBody::collidesWith(const PhysicsBody& other) const {
    return (toBits(_categoryBitmask) & toBits(other._collisionBitmask)) != 0 &&
           (toBits(other._categoryBitmask) & toBits(_collisionBitmask)) != 0;
}

// Works like collidesWith but on the contact test masks, so a pair can be reported without
// colliding.
bool PhysicsBody::reportsWith(const PhysicsBody& other) const {
    return (toBits(_categoryBitmask) & toBits(other._contactTestBitmask)) != 0 &&
           (toBits(other._categoryBitmask) & toBits(_contactTestBitmask)) != 0;
}

// Has to run after every mask change and for each new shape. With collision mask 0 and contact
// mask 4 the shapes get 4, so a pair that is only to be reported still reaches the begin callback.
void PhysicsBody::applyFilter() {
    // Chipmunk drops pairs that can neither collide nor be reported; the begin callback sorts
    // out the rest.
    const unsigned int mask = toBits(_collisionBitmask) | toBits(_contactTestBitmask);
    for (PhysicsShape* shape : _shapes) shape->applyFilter(toBits(_categoryBitmask), mask);
}

// --- Shapes -----------------------------------------------------------------------------------

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape, bool addMassAndMoment) {
    if (!shape) return nullptr;
    // Adding a shape twice changes nothing, so its mass is not counted twice.
    if (shape->_body == this) return shape;
    if (shape->_body) {
        log("PhysicsBody::addShape: the shape belongs to another body");
        return nullptr;
    }
    _shapes.pushBack(shape);
    shape->attach(this, _cpBody);
    // Goes through _shapes, so it must follow the pushBack for the new shape to get this body's
    // masks.
    applyFilter();
    if (addMassAndMoment) {
        _mass = addAmount(_mass, shape->getMass());
        _moment = addAmount(_moment, shape->getMoment());
    }
    if (canChangeNow()) {
        applyType();
        if (_world) _world->syncBody(this);
    } else {
        deferSync();
    }
    return shape;
}

void PhysicsBody::removeShape(PhysicsShape* shape, bool reduceMassAndMoment) {
    if (!shape || shape->_body != this) return;
    // The list may hold the last reference, and the shape is still used below; the release at the
    // end balances this.
    shape->retain();
    _shapes.eraseObject(shape);
    if (reduceMassAndMoment) {
        if (std::isinf(_mass) || std::isinf(shape->getMass()) || std::isinf(_moment) ||
            std::isinf(shape->getMoment())) {
            // Infinity cannot be taken back: count again what is left.
            float mass = 0.f, moment = 0.f;
            // One infinite value among the four sends both totals through the recount. With shapes
            // of mass 2 and infinity, removing the infinite one leaves 2, where a subtraction
            // would give NaN.
            for (PhysicsShape* rest : _shapes) {
                mass = addAmount(mass, rest->getMass());
                moment = addAmount(moment, rest->getMoment());
            }
            _mass = mass;
            _moment = moment;
        } else {
            // setMass may have put the total below the sum of the shapes: mass 1 less a shape of 3
            // gives 0, not -2.
            _mass = std::max(0.f, _mass - shape->getMass());
            _moment = std::max(0.f, _moment - shape->getMoment());
        }
    }
    // Only a shape that is in the space has to wait; any other can be detached even during a step.
    if (shape->_inSpace && !canChangeNow()) {
        // Chipmunk is in the middle of a step with this shape: it goes at the step's end.
        _leavingShapes.pushBack(shape);
        deferSync();
    } else {
        if (shape->_inSpace) _world->leaveSpace(shape);
        shape->detach();
        if (canChangeNow()) {
            applyType();
        } else {
            deferSync();
        }
    }
    shape->release();
}

// removeShape takes the shape out of _shapes at once, even when its leaving the space is deferred,
// so the loop ends during a step as well.
void PhysicsBody::removeAllShapes(bool reduceMassAndMoment) {
    while (!_shapes.empty()) removeShape(_shapes.at(_shapes.size() - 1), reduceMassAndMoment);
}

// --- Links ------------------------------------------------------------------------------------

void PhysicsBody::removeFromWorld() {
    if (_world) _world->removeBody(this);
}

// Searches all joints of the world on each call. A body without a world gets an empty list.
std::vector<PhysicsJoint*> PhysicsBody::getJoints() const {
    std::vector<PhysicsJoint*> joints;
    if (!_world) return joints;
    for (PhysicsJoint* joint : _world->getAllJoints())
        if (joint->getBodyA() == this || joint->getBodyB() == this) joints.push_back(joint);
    return joints;
}

// --- Motion -----------------------------------------------------------------------------------

void PhysicsBody::setDynamic(bool dynamic) {
    if (_dynamic == dynamic) return;
    _dynamic = dynamic;
    if (canChangeNow()) {
        applyType();
        if (_world) _world->syncBody(this);
    } else {
        deferSync();
    }
}

void PhysicsBody::setMass(float mass) {
    if (!usableAmount(mass)) {
        log("PhysicsBody::setMass: unusable mass %g", mass);
        return;
    }
    _mass = mass;
    if (canChangeNow()) {
        applyType();
        // Going between finite and infinite mass switches the body between dynamic and kinematic,
        // so the world is synced too.
        if (_world) _world->syncBody(this);
    } else {
        deferSync();
    }
}

void PhysicsBody::setMoment(float moment) {
    if (!usableAmount(moment)) {
        log("PhysicsBody::setMoment: unusable moment %g", moment);
        return;
    }
    _moment = moment;
    // A moment never changes the body's type, so the world needs no sync here.
    if (canChangeNow())
        applyType();
    else
        deferSync();
}

void PhysicsBody::setVelocity(const Vec2& velocity) {
    if (!isFinite(velocity)) {
        log("PhysicsBody::setVelocity: unusable velocity");
        return;
    }
    // Static bodies do not move, so the velocity is dropped without a message. Kinematic bodies
    // take it and move by it.
    if (cpBodyGetType(_cpBody) == CP_BODY_TYPE_STATIC) return;
    cpBodySetVelocity(_cpBody, toCp(velocity));
}

Vec2 PhysicsBody::getVelocity() const {
    return fromCp(cpBodyGetVelocity(_cpBody));
}

void PhysicsBody::setVelocityLimit(float limit) {
    if (!usableAmount(limit)) {
        log("PhysicsBody::setVelocityLimit: unusable limit %g", limit);
        return;
    }
    _velocityLimit = limit;
}

void PhysicsBody::setLinearDamping(float damping) {
    // Infinity is refused because updateVelocity divides by 1 + dt * damping, which would wipe out
    // the velocity, or give NaN when dt is 0.
    if (!usableAmount(damping) || std::isinf(damping)) {
        log("PhysicsBody::setLinearDamping: unusable damping %g", damping);
        return;
    }
    _linearDamping = damping;
}

void PhysicsBody::setGravityEnable(bool enable) {
    // updateVelocity reads the flag each time it runs, so nothing has to be pushed to Chipmunk or
    // deferred.
    _gravityEnabled = enable;
}

void PhysicsBody::setRotationEnable(bool enable) {
    if (_rotationEnabled == enable) return;
    // _moment is left untouched, so turning rotation back on restores the moment set before.
    _rotationEnabled = enable;
    if (canChangeNow())
        applyType();
    else
        deferSync();
}

void PhysicsBody::setEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!_world) return;
    // Contacts still to come in this step see the flag at once; Chipmunk follows at its end.
    if (canChangeNow())
        _world->syncBody(this);
    else
        deferSync();
}

Vec2 PhysicsBody::getPosition() const {
    return fromCp(cpBodyGetPosition(_cpBody));
}

float PhysicsBody::getRotation() const {
    return fromCpAngle(cpBodyGetAngle(_cpBody));
}

// --- Masks ------------------------------------------------------------------------------------

void PhysicsBody::setCategoryBitmask(int bitmask) {
    _categoryBitmask = bitmask;
    applyFilter();
}

void PhysicsBody::setCollisionBitmask(int bitmask) {
    _collisionBitmask = bitmask;
    applyFilter();
}

void PhysicsBody::setContactTestBitmask(int bitmask) {
    _contactTestBitmask = bitmask;
    applyFilter();
}

// --- Node link --------------------------------------------------------------------------------

namespace {

struct Placement {
    Vec2 position;
    float rotation = 0.f;  // clockwise degrees in the world
    float scaleX = 1.f, scaleY = 1.f;
};

// Where a node's position lies in the world, with the summed rotations and multiplied scales
// of the node and its ancestors.
Placement placementOf(const Node& node) {
    Placement p;
    const Node* parent = node.getParent();
    // A node's position is given in its parent's space, so the parent does the conversion; a
    // root's position is already in the world.
    p.position = parent ? parent->convertToWorldSpace(node.getPosition()) : node.getPosition();
    p.rotation = node.getRotation();
    p.scaleX = node.getScaleX();
    p.scaleY = node.getScaleY();
    for (const Node* n = parent; n; n = n->getParent()) {
        // A node at 30 degrees under a parent at 45 ends at 75; scales 2 and 0.5 multiply to 1.
        p.rotation += n->getRotation();
        p.scaleX *= n->getScaleX();
        p.scaleY *= n->getScaleY();
    }
    return p;
}

float ancestorRotation(const Node& node) {
    float rotation = 0.f;
    for (const Node* n = node.getParent(); n; n = n->getParent()) rotation += n->getRotation();
    return rotation;
}

}  // namespace

// Carries the node's placement and scale into the body. With force the placement is written even
// if it equals the last one recorded.
void PhysicsBody::readNode(bool force) {
    if (!_node) return;
    const Placement p = placementOf(*_node);
    // Chipmunk cannot work with NaN or infinite coordinates, so the body keeps its last usable
    // placement.
    if (!isFinite(p.position) || !std::isfinite(p.rotation)) return;
    bool reshaped = false;
    // The |= runs applyScale for every shape; a short-circuiting || would stop at the first one
    // that changed.
    for (PhysicsShape* shape : _shapes) reshaped |= shape->applyScale(p.scaleX, p.scaleY);
    const bool moved =
        force || !_placementKnown || p.position != _nodeWorldPosition || p.rotation != _nodeWorldRotation;
    if (moved) {
        // A static body follows its node; a dynamic one is carried along when the game moved the
        // node since the body last wrote it.
        cpBodySetPosition(_cpBody, toCp(p.position));
        cpBodySetAngle(_cpBody, toCpAngle(p.rotation));
        // Recorded as Chipmunk holds it, in double precision, so writeNode's exact comparison does
        // not take this move for one by the simulation.
        const cpVect at = cpBodyGetPosition(_cpBody);
        _bodyX = at.x;
        _bodyY = at.y;
        _bodyAngle = cpBodyGetAngle(_cpBody);
        _nodeWorldPosition = p.position;
        _nodeWorldRotation = p.rotation;
        _placementKnown = true;
    }
    // Chipmunk does not refresh its spatial index when a position is set directly, so collisions
    // and queries could go on using the old bounds. The index must not be touched while the space
    // is locked.
    if ((moved || reshaped) && _inSpace && _world && !_world->isLocked())
        cpSpaceReindexShapesForBody(_world->_space, _cpBody);
}

// Carries the simulated placement back to the node, converted into the parent's space. Static
// bodies are left out because they follow the node instead.
void PhysicsBody::writeNode() {
    if (!_node || !_inSpace || cpBodyGetType(_cpBody) == CP_BODY_TYPE_STATIC) return;
    const cpVect at = cpBodyGetPosition(_cpBody);
    const double angle = cpBodyGetAngle(_cpBody);
    const bool moved = at.x != _bodyX || at.y != _bodyY;
    const bool turned = angle != _bodyAngle;
    // A body at rest leaves its node alone, so repeated conversions add no rounding drift and a
    // move by the game is not overwritten.
    if (!moved && !turned) return;
    Node* parent = _node->getParent();
    if (moved) {
        const Vec2 world = fromCp(at);
        const Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
        // Returns before anything is recorded, so the move still counts as unwritten on the next
        // call.
        if (!isFinite(local)) return;  // a parent scaled to nothing
        _node->setPosition(local);
    }
    const float parentRotation = ancestorRotation(*_node);
    // Inverse of the sum in placementOf: a body at 75 degrees under ancestors adding up to 45
    // gives the node 30.
    if (turned) _node->setRotation(fromCpAngle(angle) - parentRotation);
    _bodyX = at.x;
    _bodyY = at.y;
    _bodyAngle = angle;
    // Remember the node as it now stands, so that only a move by someone else carries the body.
    _nodeWorldPosition = parent ? parent->convertToWorldSpace(_node->getPosition()) : _node->getPosition();
    _nodeWorldRotation = _node->getRotation() + parentRotation;
    _placementKnown = true;
}

// Chipmunk calls this for its bodies during a step in place of its own velocity update, which is
// still used for the basic integration.
void PhysicsAccess::updateVelocity(cpBody* cpbody, cpVect gravity, cpFloat damping, cpFloat dt) {
    if (cpBodyGetType(cpbody) != CP_BODY_TYPE_DYNAMIC) return;
    const auto* body = static_cast<const PhysicsBody*>(cpBodyGetUserData(cpbody));
    cpBodyUpdateVelocity(cpbody, body->_gravityEnabled ? gravity : cpvzero, damping, dt);
    cpVect v = cpBodyGetVelocity(cpbody);
    // Dividing instead of subtracting slows the body without ever reversing it: damping 6 with dt
    // 1/60 scales the velocity by 1 / 1.1, about 0.91.
    if (body->_linearDamping > 0.f) v = cpvmult(v, 1.0 / (1.0 + dt * body->_linearDamping));
    // Comes after gravity and damping so that the final speed obeys the limit. It clamps the
    // length and keeps the direction: (300, 400) with limit 100 becomes (60, 80).
    if (!std::isinf(body->_velocityLimit)) v = cpvclamp(v, body->_velocityLimit);
    cpBodySetVelocity(cpbody, v);
}

}  // namespace engine
