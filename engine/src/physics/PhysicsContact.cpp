/*
 * Passes contact events from a physics world on to listener callbacks. A listener subscribes to
 * the contact event name, and handle asks hitTest whether the contact concerns it before it runs
 * onContactBegin. A callback that returns false marks the contact as not accepted, and a later
 * listener returning true does not undo that. The variant with two bodies narrows hitTest to that
 * pair.
 */
#include "engine/PhysicsContact.h"

#include "engine/EventListenerPhysicsContact.h"
#include "engine/Node.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsShape.h"
#include "engine/Scene.h"

namespace engine {

EventListenerPhysicsContact::EventListenerPhysicsContact() = default;

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    return createWithInit<EventListenerPhysicsContact>();
}

bool EventListenerPhysicsContact::init() {
    return EventListenerCustom::init(PhysicsContact::EVENT_NAME, [this](EventCustom* event) {
        // Only the world sends this name; anything else under it is ignored.
        if (auto* contact = dynamic_cast<PhysicsContact*>(event)) handle(*contact);
    });
}

bool EventListenerPhysicsContact::hitTest(const PhysicsContact& contact) const {
    const Node* node = getAssociatedNode();
    // With no node the listener hears contacts from any world; with a node that is in no scene it
    // hears none.
    if (!node) return true;
    const Scene* scene = node->getScene();
    return scene && scene->getPhysicsWorld() == contact.getWorld();
}

void EventListenerPhysicsContact::handle(PhysicsContact& contact) {
    if (!onContactBegin || !hitTest(contact)) return;
    // Every listener is asked; one rejection is enough.
    if (!onContactBegin(contact)) contact._accepted = false;
}

EventListenerPhysicsContactWithBodies* EventListenerPhysicsContactWithBodies::create(PhysicsBody* bodyA,
                                                                                     PhysicsBody* bodyB) {
    return createWithInit<EventListenerPhysicsContactWithBodies>(bodyA, bodyB);
}

bool EventListenerPhysicsContactWithBodies::init(PhysicsBody* bodyA, PhysicsBody* bodyB) {
    if (!EventListenerPhysicsContact::init()) return false;
    // Weak references, so listening does not keep either body alive.
    _bodyA = WeakRef<PhysicsBody>(bodyA);
    _bodyB = WeakRef<PhysicsBody>(bodyB);
    return true;
}

bool EventListenerPhysicsContactWithBodies::test(PhysicsBody* a, PhysicsBody* b) const {
    PhysicsBody* mine = _bodyA.get();
    PhysicsBody* other = _bodyB.get();
    if (!mine || !other) return false;
    // The order of the two shapes in a contact is not fixed, so a listener for A and B also
    // matches B and A.
    return (a == mine && b == other) || (a == other && b == mine);
}

bool EventListenerPhysicsContactWithBodies::hitTest(const PhysicsContact& contact) const {
    return EventListenerPhysicsContact::hitTest(contact) &&
           test(contact.getShapeA()->getBody(), contact.getShapeB()->getBody());
}

}  // namespace engine
