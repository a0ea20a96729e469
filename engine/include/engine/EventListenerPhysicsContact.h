#pragma once

#include <functional>

#include "engine/EventListenerCustom.h"
#include "engine/Ref.h"

namespace engine {

class PhysicsBody;
class PhysicsContact;
class PhysicsShape;

/// Hears the beginning of every reported contact of a physics world. Register it with the
/// event dispatcher like any listener: with a node's scene-graph priority (it then hears the
/// world of that node's scene, and only while the node is running and visible, like other
/// listeners) or with a fixed priority (every world). A listener removed with its node, or
/// while its node is out of the scene, hears nothing.
///
/// `onContactBegin` runs on the main thread inside the physics step. It answers true to let
/// the shapes collide, false to leave the contact unresolved (the bodies pass through each
/// other until they separate). Every listener of a contact is called; the contact is resolved
/// only if all of them accept. Inside the handler bodies may be disabled (effective at once),
/// removed from the world, and nodes removed with clean-up (both effective at the step's end).
class EventListenerPhysicsContact : public EventListenerCustom {
public:
    static EventListenerPhysicsContact* create();

    std::function<bool(PhysicsContact& contact)> onContactBegin;

protected:
    EventListenerPhysicsContact();
    bool init();
    /// Whether this listener hears a contact between the two shapes (of the listener's world).
    virtual bool hitTest(const PhysicsContact& contact) const;

private:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    void handle(PhysicsContact& contact);
};

/// Hears only the contacts between two given bodies, in either order. Holds them weakly: once
/// either body is gone the listener hears nothing.
class EventListenerPhysicsContactWithBodies : public EventListenerPhysicsContact {
public:
    static EventListenerPhysicsContactWithBodies* create(PhysicsBody* bodyA, PhysicsBody* bodyB);
    /// Whether the two bodies are this listener's pair (in either order).
    bool test(PhysicsBody* a, PhysicsBody* b) const;

protected:
    EventListenerPhysicsContactWithBodies() = default;
    bool init(PhysicsBody* bodyA, PhysicsBody* bodyB);
    bool hitTest(const PhysicsContact& contact) const override;

private:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    WeakRef<PhysicsBody> _bodyA;
    WeakRef<PhysicsBody> _bodyB;
};

}  // namespace engine
