// The node's end of the body link (declared in Node.h, kept with the physics module).
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsWorld.h"
#include "physics/PhysicsAccess.h"

namespace engine {

void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == _physicsBody) return;
    if (body && body->_node) {
        log("Node::setPhysicsBody: the body is attached to %s already",
            body->_node->getDescription().c_str());
        return;
    }
    if (PhysicsBody* old = _physicsBody) {
        _physicsBody = nullptr;
        old->_node = nullptr;
        old->removeFromWorld();
        old->release();
    }
    if (!body) return;
    body->retain();
    _physicsBody = body;
    body->_node = this;
    body->forgetNodePlacement();
    if (_running) PhysicsAccess::nodeEntered(*this);
}

}  // namespace engine
