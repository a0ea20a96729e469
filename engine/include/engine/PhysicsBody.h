#pragma once

#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/PhysicsMaterial.h"
#include "engine/PhysicsShape.h"
#include "engine/Ref.h"
#include "engine/Vector.h"

struct cpBody;

namespace engine {

class Node;
class PhysicsJoint;
class PhysicsWorld;

/// A rigid body made of shapes, usually attached to a node (`Node::setPhysicsBody`). While the
/// node is in a scene with a physics world, the body is in that world:
/// - a dynamic body moves its node: after each step the node's position and rotation are
///   written from the body; a node moved by the game (or an action) carries its body along
///   before the next step;
/// - a static body follows its node: before each step it takes the node's world position and
///   rotation, and is never moved by the simulation;
/// - before each step every shape takes the node's world scale.
/// A dynamic body of infinite mass is moved by nothing but its own velocity (no gravity, no
/// contacts). Two bodies that cannot move (static or of infinite mass) never touch.
///
/// Bitmasks: a contact between two bodies is reported to the contact listeners only when each
/// body's category shares a bit with the other's contact-test mask; the two collide only when
/// each category shares a bit with the other's collision mask. Defaults: category all bits,
/// collision all bits, contact-test 0 (collide, report nothing).
///
/// Changes made inside a contact handler: disabling takes effect at once for the contacts
/// still to be reported in that step; removal from the world, shape removal and type changes
/// wait for the end of the step. Main thread only.
class PhysicsBody : public Ref {
public:
    /// A dynamic body without shapes; shapes added later bring their mass and moment.
    static PhysicsBody* create();
    /// A dynamic body of that mass; its moment stays infinite (it does not turn) until set.
    static PhysicsBody* create(float mass);
    static PhysicsBody* create(float mass, float moment);
    /// Dynamic bodies of one shape, with the shape's mass and moment.
    static PhysicsBody* createCircle(float radius,
                                     const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size,
                                  const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createPolygon(const Vec2* points, int count,
                                      const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                      const Vec2& offset = Vec2::ZERO);
    /// Static bodies of one edge shape (see the shapes for the meaning of border).
    static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b,
                                          const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                          float border = 1.f);
    static PhysicsBody* createEdgeBox(const Size& size,
                                      const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                      float border = 1.f, const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createEdgePolygon(const Vec2* points, int count,
                                          const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                          float border = 1.f);
    static PhysicsBody* createEdgeChain(const Vec2* points, int count,
                                        const PhysicsMaterial& material = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                        float border = 1.f);

    ~PhysicsBody() override;

    // --- Shapes -------------------------------------------------------------------------------
    /// Adds the shape (retained); with `addMassAndMoment` its mass and moment are added to the
    /// body's. A shape that already belongs to a body is refused (null, with a log line).
    PhysicsShape* addShape(PhysicsShape* shape, bool addMassAndMoment = true);
    /// Takes the shape off the body (its mass and moment too, when asked).
    void removeShape(PhysicsShape* shape, bool reduceMassAndMoment = true);
    void removeAllShapes(bool reduceMassAndMoment = true);
    const Vector<PhysicsShape*>& getShapes() const { return _shapes; }
    /// The first shape, or null.
    PhysicsShape* getFirstShape() const { return _shapes.empty() ? nullptr : _shapes.at(0); }

    // --- Links --------------------------------------------------------------------------------
    /// The node the body is attached to, or null.
    Node* getNode() const { return _node; }
    /// The world the body is in, or null.
    PhysicsWorld* getWorld() const { return _world; }
    /// Leaves the world (its joints leave with it and are destroyed); nothing when in none.
    void removeFromWorld();
    /// Joints of the body's world that hold this body.
    std::vector<PhysicsJoint*> getJoints() const;

    // --- Motion -------------------------------------------------------------------------------
    /// Dynamic (moved by the simulation, the default) or static (follows its node). Switching
    /// keeps the position; a body made dynamic again starts at rest.
    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    /// Mass and moment; PHYSICS_INFINITY makes the body immovable (mass) or unable to turn
    /// (moment). Without a positive mass a dynamic body moves as if it weighed 1.
    void setMass(float mass);
    float getMass() const { return _mass; }
    void setMoment(float moment);
    float getMoment() const { return _moment; }
    /// Velocity in points per second; a static body has none.
    void setVelocity(const Vec2& velocity);
    Vec2 getVelocity() const;
    /// The speed is clamped to the limit after every step's velocity update (default infinite).
    void setVelocityLimit(float limit);
    float getVelocityLimit() const { return _velocityLimit; }
    /// Fraction of velocity lost per second, applied as v / (1 + damping·dt) each step (default 0).
    void setLinearDamping(float damping);
    float getLinearDamping() const { return _linearDamping; }
    /// Whether the world's gravity pulls the body (default true).
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return _gravityEnabled; }
    /// A body that may not rotate keeps its angle whatever hits it (default true).
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }
    /// A disabled body stays in its world's list but takes no part: no contacts, no queries,
    /// no motion. Inside a contact handler it stops taking part at once.
    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }

    /// Where the body is, in world coordinates (its node's position in the scene).
    Vec2 getPosition() const;
    /// Its angle in the world, in clockwise degrees like a node's rotation.
    float getRotation() const;

    // --- Identity and masks -------------------------------------------------------------------
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setCategoryBitmask(int bitmask);
    int getCategoryBitmask() const { return _categoryBitmask; }
    void setCollisionBitmask(int bitmask);
    int getCollisionBitmask() const { return _collisionBitmask; }
    void setContactTestBitmask(int bitmask);
    int getContactTestBitmask() const { return _contactTestBitmask; }

private:
    friend class Node;
    friend class PhysicsWorld;
    friend class PhysicsJoint;
    friend class PhysicsJointPin;
    friend struct PhysicsAccess;
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);

    PhysicsBody();
    bool init(float mass, float moment);
    static PhysicsBody* createWithShape(PhysicsShape* shape, bool dynamic);

    /// The Chipmunk type and mass the engine settings call for.
    int wantedType() const;
    /// Sets the Chipmunk type, mass and moment now (the space must not be locked).
    void applyType();
    bool collidesWith(const PhysicsBody& other) const;
    bool reportsWith(const PhysicsBody& other) const;
    void applyFilter();
    /// Whether Chipmunk may be changed now (no locked space in the way).
    bool canChangeNow() const;
    /// Asks the world to bring the body's Chipmunk state in line at the end of the step.
    void deferSync();

    // Node link (PhysicsWorld does the stepping side).
    void readNode(bool force);
    void writeNode();
    void forgetNodePlacement() { _placementKnown = false; }

    cpBody* _cpBody = nullptr;
    Vector<PhysicsShape*> _shapes;
    Vector<PhysicsShape*> _leavingShapes;  // removed inside a step, freed at its end
    Node* _node = nullptr;
    PhysicsWorld* _world = nullptr;
    bool _removing = false;  // removal from the world waits for the end of the step
    bool _inSpace = false;

    bool _dynamic = true;
    bool _enabled = true;
    bool _gravityEnabled = true;
    bool _rotationEnabled = true;
    float _mass = 0.f;
    float _moment = 0.f;
    float _velocityLimit = PHYSICS_INFINITY;
    float _linearDamping = 0.f;

    int _tag = 0;
    std::string _name;
    int _categoryBitmask = -1;
    int _collisionBitmask = -1;
    int _contactTestBitmask = 0;

    // What the body and node looked like at the last sync, to tell who moved whom.
    bool _placementKnown = false;
    Vec2 _nodeWorldPosition;
    float _nodeWorldRotation = 0.f;
    double _bodyX = 0.0, _bodyY = 0.0, _bodyAngle = 0.0;
};

}  // namespace engine
