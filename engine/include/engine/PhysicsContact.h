#pragma once

#include "engine/EventCustom.h"
#include "engine/Geometry.h"

namespace engine {

class PhysicsShape;
class PhysicsWorld;

/// Where two shapes touch: up to two points (on shape A's surface) and the normal, a unit
/// vector pointing from shape A toward shape B.
struct PhysicsContactData {
    static constexpr int POINT_MAX = 2;
    Vec2 points[POINT_MAX];
    int count = 0;
    Vec2 normal;
};

/// The beginning of a contact between two shapes, handed to the contact listeners inside the
/// physics step that found it. Which shape is A and which is B is the world's choice; the
/// normal always points from A to B. Valid only during the dispatch.
class PhysicsContact : public EventCustom {
public:
    /// Name of the custom event the world dispatches contacts under.
    static constexpr const char* EVENT_NAME = "engine.physics.contact";

    PhysicsShape* getShapeA() const { return _shapeA; }
    PhysicsShape* getShapeB() const { return _shapeB; }
    const PhysicsContactData* getContactData() const { return &_data; }
    PhysicsWorld* getWorld() const { return _world; }
    /// False once any listener has rejected the contact.
    bool isAccepted() const { return _accepted; }

private:
    friend class PhysicsWorld;
    friend class EventListenerPhysicsContact;

    PhysicsContact(PhysicsWorld* world, PhysicsShape* a, PhysicsShape* b, const PhysicsContactData& data)
        : EventCustom(EVENT_NAME), _world(world), _shapeA(a), _shapeB(b), _data(data) {}

    PhysicsWorld* _world;
    PhysicsShape* _shapeA;
    PhysicsShape* _shapeB;
    PhysicsContactData _data;
    bool _accepted = true;
};

}  // namespace engine
