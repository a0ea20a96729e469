/*
 * Runs one Chipmunk space for a scene. Each step carries node placements into the bodies, steps
 * the space and writes the results back to the nodes, while Chipmunk's collision callbacks come in
 * through PhysicsAccess and go out as contact events. The space cannot be changed while it is
 * locked, so changes asked for then are marked on the object, queued, and carried out by flush at
 * the end of the step. The _inSpace flags record what the space holds, and the sync functions
 * bring that in line with what is wanted.
 */
#include "engine/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsContact.h"
#include "engine/PhysicsJoint.h"
#include "engine/PhysicsShape.h"
#include "engine/Scene.h"
#include "physics/PhysicsAccess.h"
#include "physics/PhysicsDetail.h"

namespace engine {

using physics::fromCp;
using physics::isFinite;
using physics::toCp;

namespace {
constexpr int kPhysicsHookOrder = 100;
const Vec2 kDefaultGravity(0.f, -98.f);

// Static and kinematic bodies are not dynamic and so count as unable to move, as does a disabled
// body.
bool isMovable(const PhysicsBody& body, cpBody* cpbody) {
    return body.isEnabled() && cpBodyGetType(cpbody) == CP_BODY_TYPE_DYNAMIC;
}
}  // namespace

// The director's frame hook outlives no world: a world that is gone leaves the state empty and
// the hook takes itself out at its next run.
struct PhysicsWorld::FrameHookState {
    PhysicsWorld* world = nullptr;
    int id = 0;
};

PhysicsWorld::PhysicsWorld(Scene& scene) : _scene(scene) {
    _space = cpSpaceNew();
    cpSpaceSetUserData(_space, this);
    cpSpaceSetGravity(_space, toCp(kDefaultGravity));
    // The default handler serves pairs of pieces that have no handler of their own. Begin runs
    // when two pieces start to touch, preSolve in each step while they do.
    cpCollisionHandler* handler = cpSpaceAddDefaultCollisionHandler(_space);
    handler->beginFunc = &PhysicsAccess::begin;
    handler->preSolveFunc = &PhysicsAccess::preSolve;
    handler->userData = this;

    _hook = std::make_shared<FrameHookState>();
    _hook->world = this;
    std::shared_ptr<FrameHookState> state = _hook;
    // The id is known only after addFrameHook returns, so the callback reads it through the shared
    // state instead of capturing it.
    state->id = Director::getInstance()->addFrameHook(kPhysicsHookOrder, [state](float dt) {
        if (state->world) {
            state->world->autoStep(dt);
        } else if (Director* director = Director::getInstanceIfExists()) {
            director->removeFrameHook(state->id);
        }
    });
}

PhysicsWorld::~PhysicsWorld() {
    _hook->world = nullptr;
    // Joints go first, since their constraints point at the bodies. The world owns its joints and
    // deletes them, whereas bodies are only let go and may live on.
    for (PhysicsJoint* joint : _joints) {
        if (joint->_inSpace) cpSpaceRemoveConstraint(_space, joint->_constraint);
        joint->_inSpace = false;
        joint->_world = nullptr;
        delete joint;
    }
    _joints.clear();
    _pendingJoints.clear();
    _pendingBodies.clear();
    // With _joints empty, the syncJoints call inside leaveSpace has nothing left to walk.
    for (PhysicsBody* body : _bodies) {
        leaveSpace(body);
        body->_world = nullptr;
        body->_removing = false;
    }
    _bodies.clear();
    cpSpaceFree(_space);
}

// --- Settings and stepping --------------------------------------------------------------------

void PhysicsWorld::setGravity(const Vec2& gravity) {
    if (!isFinite(gravity)) {
        log("PhysicsWorld::setGravity: unusable gravity");
        return;
    }
    cpSpaceSetGravity(_space, toCp(gravity));
}

Vec2 PhysicsWorld::getGravity() const {
    return fromCp(cpSpaceGetGravity(_space));
}

bool PhysicsWorld::isLocked() const {
    return cpSpaceIsLocked(_space);
}

void PhysicsWorld::autoStep(float dt) {
    if (_autoStep && _scene.isRunning()) step(dt);
}

void PhysicsWorld::step(float dt) {
    if (isLocked()) {
        log("PhysicsWorld::step: called from inside a physics callback, ignored");
        return;
    }
    // The negated test also catches NaN. A frame of length 0 moves nothing and does not raise
    // _stepCount.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    if (_checkMembers && _scene.isRunning()) dropStrayBodies();
    // Nodes are read first so that moves made since the last step reach the bodies before they are
    // simulated.
    readNodes();
    // Chipmunk runs the post-step callback before this returns, so queued removals are done by the
    // time the nodes are written.
    cpSpaceStep(_space, dt);
    ++_stepCount;
    // Index walk: a node's setPosition may, in principle, change the list.
    for (std::size_t i = 0; i < _bodies.size(); ++i) _bodies.at(i)->writeNode();
}

void PhysicsWorld::dropStrayBodies() {
    _checkMembers = false;
    // Walks a copy because removeBody erases from _bodies.
    Vector<PhysicsBody*> bodies = _bodies;
    for (PhysicsBody* body : bodies) {
        Node* node = body->getNode();
        // Drops bodies whose node stopped running or now belongs to another scene. A body without
        // a node has nothing to stray from and stays.
        if (node && (!node->isRunning() || node->getScene() != &_scene)) removeBody(body);
    }
}

void PhysicsWorld::readNodes() {
    for (std::size_t i = 0; i < _bodies.size(); ++i) {
        PhysicsBody* body = _bodies.at(i);
        if (body->_inSpace) body->readNode(false);
    }
}

// --- Bodies -----------------------------------------------------------------------------------

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (!body) return;
    if (body->_world == this) {
        if (body->_removing) {  // added back inside the step that removes it: it stays
            body->_removing = false;
            deferBody(body);
        }
        return;
    }
    if (body->_world) {
        body->_world->removeBody(body);
        // If the other world is inside a step, its removeBody only marks the body and _world stays
        // set, so the body cannot be taken over yet.
        if (body->_world) {
            log("PhysicsWorld::addBody: the body is still leaving another world, ignored");
            return;
        }
    }
    // The body is a member from here on, even during a step; only its entry into the space may
    // have to wait.
    _bodies.pushBack(body);
    body->_world = this;
    body->_removing = false;
    body->forgetNodePlacement();
    if (isLocked())
        deferBody(body);
    else
        syncBody(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    if (!body || body->_world != this || body->_removing) return;
    if (isLocked()) {
        // The mark makes further removals do nothing, and lets addBody cancel this one before the
        // step ends.
        body->_removing = true;
        deferBody(body);
        return;
    }
    finishRemoval(body);
}

void PhysicsWorld::removeBody(int tag) {
    for (PhysicsBody* body : _bodies) {
        if (body->getTag() == tag && !body->_removing) {
            removeBody(body);
            // Must stop here: the removal may have changed the list this loop is walking.
            return;
        }
    }
}

void PhysicsWorld::removeAllBodies() {
    Vector<PhysicsBody*> bodies = _bodies;
    for (PhysicsBody* body : bodies) removeBody(body);
}

PhysicsBody* PhysicsWorld::getBody(int tag) const {
    for (PhysicsBody* body : _bodies)
        if (body->getTag() == tag) return body;
    return nullptr;
}

void PhysicsWorld::finishRemoval(PhysicsBody* body) {
    // Deleting the joints and erasing the list entry both drop references, so the body is held
    // until the last line.
    body->retain();
    std::vector<PhysicsJoint*> joints = body->getJoints();
    // Leaving the world destroys the body's joints. Merely disabling the body does not: syncJoints
    // then just takes their constraints out of the space.
    for (PhysicsJoint* joint : joints) destroyJoint(joint);
    leaveSpace(body);
    body->_world = nullptr;
    body->_removing = false;
    _bodies.eraseObject(body);
    body->release();
}

void PhysicsWorld::syncBody(PhysicsBody* body) {
    // A queued body may have left this world before its turn came.
    if (body->_world != this) return;
    if (body->_removing) {
        finishRemoval(body);
        return;
    }
    body->applyType();
    // Shapes taken off the body during a step end here. Their pieces have to leave the space
    // before detach frees them.
    for (PhysicsShape* shape : body->_leavingShapes) {
        if (shape->_inSpace) leaveSpace(shape);
        shape->detach();
    }
    body->_leavingShapes.clear();
    // Compares what is wanted with what the space holds: enabled but outside enters, disabled but
    // inside leaves, and a body that stays inside only gains the shapes added since.
    if (body->_enabled && !body->_inSpace) {
        enterSpace(body);
    } else if (!body->_enabled && body->_inSpace) {
        leaveSpace(body);
    } else if (body->_inSpace) {
        for (PhysicsShape* shape : body->_shapes)
            if (!shape->_inSpace) enterSpace(shape);
        body->readNode(false);
    }
    // Comes last, because whether a constraint belongs in the space depends on the type and
    // _inSpace flag of its bodies, which may just have changed.
    syncJoints();
}

void PhysicsWorld::enterSpace(PhysicsBody* body) {
    // The placement has to be right before the shapes are added, since Chipmunk works out their
    // world position from the body at that moment.
    body->readNode(true);
    cpSpaceAddBody(_space, body->_cpBody);
    body->_inSpace = true;
    for (PhysicsShape* shape : body->_shapes) enterSpace(shape);
}

void PhysicsWorld::leaveSpace(PhysicsBody* body) {
    if (body->_inSpace) {
        // Cleared before syncJoints runs, because that flag is what makes it see the body's
        // constraints as unwanted.
        body->_inSpace = false;
        syncJoints();  // constraints go before their bodies
    }
    for (PhysicsShape* shape : body->_shapes)
        if (shape->_inSpace) leaveSpace(shape);
    for (PhysicsShape* shape : body->_leavingShapes) {
        if (shape->_inSpace) leaveSpace(shape);
        shape->detach();
    }
    body->_leavingShapes.clear();
    // Asks the space itself, since the flag was already cleared above. The body goes last, after
    // the constraints and shapes that refer to it.
    if (cpSpaceContainsBody(_space, body->_cpBody)) cpSpaceRemoveBody(_space, body->_cpBody);
}

void PhysicsWorld::enterSpace(PhysicsShape* shape) {
    // One shape may bring several pieces: a closed edge path of 4 points adds 4 segments.
    for (cpShape* piece : shape->pieces()) cpSpaceAddShape(_space, piece);
    shape->_inSpace = true;
}

void PhysicsWorld::leaveSpace(PhysicsShape* shape) {
    for (cpShape* piece : shape->pieces())
        if (cpSpaceContainsShape(_space, piece)) cpSpaceRemoveShape(_space, piece);
    shape->_inSpace = false;
}

// --- Joints -----------------------------------------------------------------------------------

void PhysicsWorld::addJoint(PhysicsJoint* joint) {
    if (!joint) return;
    if (joint->_world == this) return;
    if (joint->_world) {
        log("PhysicsWorld::addJoint: the joint belongs to another world, ignored");
        return;
    }
    // The world now owns the joint. Its bodies may join later; the constraint stays out until
    // syncJoints finds both in the space.
    _joints.push_back(joint);
    joint->_world = this;
    joint->_removing = false;
    if (isLocked())
        scheduleFlush();
    else
        syncJoints();
}

void PhysicsWorld::removeJoint(PhysicsJoint* joint) {
    if (!joint || joint->_world != this || joint->_removing) return;
    if (isLocked()) {
        // The joint stays alive and listed until flush, as the solver may still be using its
        // constraint.
        joint->_removing = true;
        deferJoint(joint);
        return;
    }
    destroyJoint(joint);
}

void PhysicsWorld::removeAllJoints() {
    std::vector<PhysicsJoint*> joints = _joints;
    for (PhysicsJoint* joint : joints) removeJoint(joint);
}

void PhysicsWorld::destroyJoint(PhysicsJoint* joint) {
    // The constraint has to be out of the space before delete frees it.
    if (joint->_inSpace) cpSpaceRemoveConstraint(_space, joint->_constraint);
    joint->_inSpace = false;
    joint->_world = nullptr;
    _joints.erase(std::remove(_joints.begin(), _joints.end(), joint), _joints.end());
    // Also struck from the queue, so that flush cannot meet a deleted joint.
    _pendingJoints.erase(std::remove(_pendingJoints.begin(), _pendingJoints.end(), joint),
                         _pendingJoints.end());
    delete joint;
}

// Works out afresh for each joint whether its constraint belongs in the space, so extra calls do
// no harm. A joint between a dynamic and a static body is in; disabling the dynamic one takes it
// out, and enabling that body puts it back.
void PhysicsWorld::syncJoints() {
    for (PhysicsJoint* joint : _joints) {
        PhysicsBody* a = joint->_bodyA;
        PhysicsBody* b = joint->_bodyB;
        // A joint between two bodies that cannot move has nothing to solve (and Chipmunk
        // cannot solve it).
        const bool wanted = !joint->_removing && a->_world == this && b->_world == this && a->_inSpace &&
                            b->_inSpace && (isMovable(*a, a->_cpBody) || isMovable(*b, b->_cpBody));
        if (wanted && !joint->_inSpace) {
            cpSpaceAddConstraint(_space, joint->_constraint);
            joint->_inSpace = true;
        } else if (!wanted && joint->_inSpace) {
            cpSpaceRemoveConstraint(_space, joint->_constraint);
            joint->_inSpace = false;
        }
    }
}

// --- Work deferred to the end of a step -------------------------------------------------------

void PhysicsWorld::deferBody(PhysicsBody* body) {
    // A body added and removed several times in one step is queued once; its flags at flush time
    // decide the outcome.
    if (!_pendingBodies.contains(body)) _pendingBodies.pushBack(body);
    scheduleFlush();
}

void PhysicsWorld::deferJoint(PhysicsJoint* joint) {
    if (std::find(_pendingJoints.begin(), _pendingJoints.end(), joint) == _pendingJoints.end())
        _pendingJoints.push_back(joint);
    scheduleFlush();
}

// The world serves as the callback's key, and Chipmunk ignores a second registration under the
// same key. Outside a step nothing is scheduled.
void PhysicsWorld::scheduleFlush() {
    // One callback per world and step; Chipmunk runs it once the space is unlocked again.
    if (isLocked()) cpSpaceAddPostStepCallback(_space, &PhysicsAccess::postStep, this, this);
}

void PhysicsAccess::postStep(cpSpace*, void*, void* data) {
    static_cast<PhysicsWorld*>(data)->flush();
}

void PhysicsWorld::flush() {
    std::vector<PhysicsJoint*> joints;
    // Swapped into a local list because destroyJoint edits _pendingJoints during the loop.
    joints.swap(_pendingJoints);
    for (PhysicsJoint* joint : joints)
        if (joint->_world == this && joint->_removing) destroyJoint(joint);
    Vector<PhysicsBody*> bodies = std::move(_pendingBodies);
    // Each body is brought to its final state, which for a marked one means removal.
    for (PhysicsBody* body : bodies) syncBody(body);
    // Picks up joints added during the step even when no body was queued.
    syncJoints();
}

// --- Queries ----------------------------------------------------------------------------------

namespace {
struct QueryContext {
    Vector<PhysicsShape*> found;
};

void collectShape(cpShape* piece, cpVect, cpFloat, cpVect, void* data) {
    auto* context = static_cast<QueryContext*>(data);
    auto* shape = static_cast<PhysicsShape*>(cpShapeGetUserData(piece));
    // Chipmunk reports pieces, so a point at the join of two edge segments could name the same
    // shape twice.
    if (shape && !context->found.contains(shape)) context->found.pushBack(shape);
}
}  // namespace

void PhysicsWorld::queryPoint(const QueryPointCallback& callback, const Vec2& point, void* data) {
    if (!callback || !isFinite(point)) return;
    // During a step the bodies belong to the solver, so nodes are read only outside one.
    if (!isLocked()) readNodes();
    QueryContext context;
    // Only collects here, with a maximum distance of 0 so that nearby shapes are left out.
    cpSpacePointQuery(_space, toCp(point), 0.0, CP_SHAPE_FILTER_ALL, &collectShape, &context);
    // The callback runs outside Chipmunk's lock, so it may change the world.
    for (PhysicsShape* shape : context.found)
        if (!callback(*this, *shape, data)) break;
}

Vector<PhysicsShape*> PhysicsWorld::getShapes(const Vec2& point) {
    Vector<PhysicsShape*> shapes;
    queryPoint(
        [&shapes](PhysicsWorld&, PhysicsShape& shape, void*) {
            shapes.pushBack(&shape);
            return true;
        },
        point);
    return shapes;
}

PhysicsShape* PhysicsWorld::getShape(const Vec2& point) {
    PhysicsShape* first = nullptr;
    queryPoint(
        [&first](PhysicsWorld&, PhysicsShape& shape, void*) {
            // Returning false ends the query at the first shape; with no hit the result stays
            // null.
            first = &shape;
            return false;
        },
        point);
    return first;
}

// --- Contacts ---------------------------------------------------------------------------------

namespace {
// Keeps the two shapes and their bodies alive while handlers run.
struct ContactHold {
    Vector<Ref*> refs;
    ContactHold(PhysicsShape* a, PhysicsShape* b) {
        refs.pushBack(a);
        refs.pushBack(b);
        refs.pushBack(a->getBody());
        refs.pushBack(b->getBody());
    }
};
}  // namespace

cpBool PhysicsAccess::begin(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
    return static_cast<PhysicsWorld*>(data)->onBegin(arbiter);
}

cpBool PhysicsAccess::preSolve(cpArbiter* arbiter, cpSpace*, cpDataPointer data) {
    return static_cast<PhysicsWorld*>(data)->onPreSolve(arbiter);
}

// Finds the shapes behind the two touching pieces through their user data. False means the pair
// must not collide, and onBegin then sends no event either.
bool PhysicsWorld::contactShapes(cpArbiter* arbiter, PhysicsShape*& shapeA, PhysicsShape*& shapeB) {
    CP_ARBITER_GET_SHAPES(arbiter, pieceA, pieceB);
    shapeA = static_cast<PhysicsShape*>(cpShapeGetUserData(pieceA));
    shapeB = static_cast<PhysicsShape*>(cpShapeGetUserData(pieceB));
    if (!shapeA || !shapeB || !shapeA->_body || !shapeB->_body) return false;
    PhysicsBody& a = *shapeA->_body;
    PhysicsBody& b = *shapeB->_body;
    // Disabled inside an earlier handler of this step, or both unable to move.
    if (!a._enabled || !b._enabled) return false;
    return isMovable(a, a._cpBody) || isMovable(b, b._cpBody);
}

bool PhysicsWorld::onBegin(cpArbiter* arbiter) {
    PhysicsShape* shapeA = nullptr;
    PhysicsShape* shapeB = nullptr;
    if (!contactShapes(arbiter, shapeA, shapeB)) return false;
    PhysicsBody& a = *shapeA->_body;
    PhysicsBody& b = *shapeB->_body;
    const bool collide = a.collidesWith(b);
    // Colliding and reporting are decided separately: a pair may collide silently, or pass through
    // each other and still send an event.
    if (!a.reportsWith(b)) return collide;

    PhysicsContactData contactData;
    const cpContactPointSet set = cpArbiterGetContactPointSet(arbiter);
    // Limits the copy to the room in the contact data, which takes the points on the first shape.
    contactData.count = std::min(set.count, PhysicsContactData::POINT_MAX);
    for (int i = 0; i < contactData.count; ++i) contactData.points[i] = fromCp(set.points[i].pointA);
    contactData.normal = fromCp(cpArbiterGetNormal(arbiter));
    PhysicsContact contact(this, shapeA, shapeB, contactData);
    ContactHold hold(shapeA, shapeB);
    // An exception must not unwind through Chipmunk's C code, which would leave the space locked
    // in mid-step. It is turned into a rejection instead.
    try {
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&contact);
    } catch (const std::exception& e) {
        log("PhysicsWorld: a contact handler threw (%s); the contact is rejected", e.what());
        contact._accepted = false;
    } catch (...) {
        log("PhysicsWorld: a contact handler threw; the contact is rejected");
        contact._accepted = false;
    }
    if (_contactObserver) _contactObserver(contact, contact._accepted);
    // Handlers can refuse a collision but not create one: with collide false the result is false
    // even if all accept. After false, Chipmunk ignores the pair until the pieces separate.
    return collide && contact._accepted;
}

bool PhysicsWorld::onPreSolve(cpArbiter* arbiter) {
    PhysicsShape* shapeA = nullptr;
    PhysicsShape* shapeB = nullptr;
    // Asked again in each step of a contact, so a body disabled or given other collision settings
    // stops colliding without having to separate first.
    return contactShapes(arbiter, shapeA, shapeB) && shapeA->_body->collidesWith(*shapeB->_body);
}

// --- Node link --------------------------------------------------------------------------------

void PhysicsAccess::nodeEntered(Node& node) {
    PhysicsBody* body = node.getPhysicsBody();
    Scene* scene = node.getScene();
    // A node outside a scene, or in a scene without a physics world, leaves its body where it is.
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    if (body && world) world->addBody(body);
}

void PhysicsAccess::nodeExited(Node& node) {
    PhysicsBody* body = node.getPhysicsBody();
    PhysicsWorld* world = body ? body->getWorld() : nullptr;
    if (!world) return;
    const Scene* scene = node.getScene();
    if (scene == &world->getScene() && !scene->isRunning()) {
        // The whole scene is leaving (pushed over, replaced): its world keeps bodies and joints
        // for when it comes back, and looks for nodes taken out meanwhile at its next step.
        world->_checkMembers = true;
        return;
    }
    // Here the node leaves on its own, so its body goes too, at the end of the step if one is
    // running.
    world->removeBody(body);
}

}  // namespace engine
