#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Vector.h"

struct cpSpace;
struct cpArbiter;

namespace engine {

class PhysicsBody;
class PhysicsContact;
class PhysicsJoint;
class PhysicsShape;
class Scene;

/// The physics simulation of one scene (`Scene::createWithPhysics`), in the scene's (world)
/// coordinates. It outlives the games played in the scene one after another: gravity and the
/// stepping mode stay as the last game left them.
///
/// Stepping: by default the world steps itself once per frame with the frame's dt, after the
/// actions (director frame hook order 100), while its scene is the running one. With
/// `setAutoStep(false)` it moves only when the game calls `step`. Either way nothing moves
/// while the director is paused, since neither the frame hooks nor the game's updates run.
///
/// One step: every body first takes its node's scale, a static body its node's position, and
/// a dynamic body whose node was moved by the game is carried there; then the simulation runs,
/// calling the contact listeners for contacts that begin; then dynamic bodies write their
/// nodes' positions and rotations. Main thread only.
class PhysicsWorld {
public:
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld();

    /// Scene whose world this is.
    Scene& getScene() const { return _scene; }

    /// Acceleration of every body with gravity enabled, in points per second squared
    /// (default (0, -98)).
    void setGravity(const Vec2& gravity);
    Vec2 getGravity() const;

    /// Whether the world steps itself with each frame (default true).
    void setAutoStep(bool autoStep) { _autoStep = autoStep; }
    bool isAutoStep() const { return _autoStep; }
    /// Advances the simulation by dt seconds (nothing for dt <= 0). Refused with a log line
    /// when called from inside a contact handler.
    void step(float dt);
    /// True while Chipmunk is stepping, i.e. inside contact handlers: changes then wait for the
    /// end of the step.
    bool isLocked() const;

    // --- Bodies -------------------------------------------------------------------------------
    /// Adds the body (retained); a body in another world leaves that one first. Bodies of
    /// nodes join by themselves when the node enters the scene.
    void addBody(PhysicsBody* body);
    /// Takes the body out, with its joints, which are destroyed. Inside a step the removal
    /// waits for the step's end; removing a body that is not (or no longer) here does nothing.
    void removeBody(PhysicsBody* body);
    /// Removes the first body with the tag.
    void removeBody(int tag);
    void removeAllBodies();
    /// Bodies in order of adding, disabled ones included.
    const Vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
    /// The first body with the tag, or null.
    PhysicsBody* getBody(int tag) const;

    // --- Joints -------------------------------------------------------------------------------
    /// Takes ownership of the joint; both bodies should be in this world. A joint whose bodies
    /// are not (yet) simulated waits out of the simulation.
    void addJoint(PhysicsJoint* joint);
    /// Takes the joint out and destroys it (inside a step, at the step's end).
    void removeJoint(PhysicsJoint* joint);
    void removeAllJoints();
    const std::vector<PhysicsJoint*>& getAllJoints() const { return _joints; }

    // --- Queries ------------------------------------------------------------------------------
    /// Called for each shape found; return false to stop the query.
    using QueryPointCallback = std::function<bool(PhysicsWorld& world, PhysicsShape& shape, void* data)>;
    /// Every shape of an enabled body that contains the world point, in the world's order.
    void queryPoint(const QueryPointCallback& callback, const Vec2& point, void* data = nullptr);
    /// The shapes at the world point (retained in the vector).
    Vector<PhysicsShape*> getShapes(const Vec2& point);
    /// The first shape at the point, or null.
    PhysicsShape* getShape(const Vec2& point);

    // --- Inspection ---------------------------------------------------------------------------
    /// Sees every reported contact after its listeners, with their joint answer (tests, logs).
    using ContactObserver = std::function<void(const PhysicsContact& contact, bool accepted)>;
    void setContactObserver(ContactObserver observer) { _contactObserver = std::move(observer); }
    /// Steps run so far (automatic and manual).
    unsigned int getStepCount() const { return _stepCount; }

private:
    friend class Scene;
    friend class PhysicsBody;
    friend class PhysicsJoint;
    friend struct PhysicsAccess;

    explicit PhysicsWorld(Scene& scene);

    // Body membership.
    void finishRemoval(PhysicsBody* body);
    void enterSpace(PhysicsBody* body);
    void leaveSpace(PhysicsBody* body);
    void enterSpace(PhysicsShape* shape);
    void leaveSpace(PhysicsShape* shape);
    void autoStep(float dt);
    /// Brings the body's Chipmunk state in line with its settings (space unlocked).
    void syncBody(PhysicsBody* body);
    /// Queues the body for `syncBody` at the end of the current step.
    void deferBody(PhysicsBody* body);
    void deferJoint(PhysicsJoint* joint);
    void scheduleFlush();
    void flush();
    void destroyJoint(PhysicsJoint* joint);
    void syncJoints();
    /// Brings every body in line with its node (before a step or a query).
    void readNodes();
    /// Removes bodies whose nodes left the scene while it was not running.
    void dropStrayBodies();

    // Collision callbacks.
    /// The contact's two shapes, when both have bodies, enabled ones, and one of them can move.
    static bool contactShapes(cpArbiter* arbiter, PhysicsShape*& shapeA, PhysicsShape*& shapeB);
    bool onBegin(cpArbiter* arbiter);
    bool onPreSolve(cpArbiter* arbiter);

    Scene& _scene;
    cpSpace* _space = nullptr;
    Vector<PhysicsBody*> _bodies;
    std::vector<PhysicsJoint*> _joints;
    Vector<PhysicsBody*> _pendingBodies;
    std::vector<PhysicsJoint*> _pendingJoints;
    bool _autoStep = true;
    bool _checkMembers = false;
    unsigned int _stepCount = 0;
    ContactObserver _contactObserver;

    struct FrameHookState;
    std::shared_ptr<FrameHookState> _hook;
};

}  // namespace engine
