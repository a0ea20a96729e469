/*
 * Gives the physics games a common set of free functions around the scene's world. The stepping
 * and gravity helpers find that world through worldOf and do nothing when there is none, so they
 * take effect only once the node is in a scene with physics. Contact handlers come in through
 * listenToContacts or listenToPair, turn the contact into a ContactSides with sidesOf, and let an
 * orderBy method put the side they look for first. The rest places scene pieces by the visible
 * size and reads numbers from text.
 */
#include "games/physics/PhysicsFrame/PhysicsFrame.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "Utilities/AudioGlobal.h"
#include "Utilities/Global.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerPhysicsContact.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/PhysicsBody.h"
#include "engine/PhysicsContact.h"
#include "engine/PhysicsShape.h"
#include "engine/PhysicsWorld.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace physicsframe {

engine::PhysicsWorld* worldOf(const engine::Node* node) {
    if (!node) return nullptr;
    engine::Scene* scene = node->getScene();
    return scene ? scene->getPhysicsWorld() : nullptr;
}

// The switch stays with the world, not with the game. It has to be off before stepFrame is used,
// or the world advances by itself and through stepFrame as well.
void stepByGame(const engine::Node* node) {
    if (engine::PhysicsWorld* world = worldOf(node)) world->setAutoStep(false);
}

void stepWithFrame(const engine::Node* node) {
    if (engine::PhysicsWorld* world = worldOf(node)) world->setAutoStep(true);
}

void stepFrame(const engine::Node* node) {
    engine::PhysicsWorld* world = worldOf(node);
    if (!world) return;
    // The count is fixed, so simulated time follows the frame rate: at 30 displayed frames a
    // second the world advances 30 * 3 / 180 = 0.5 s per real second.
    for (int i = 0; i < kStepsPerFrame; ++i) world->step(kStepSeconds);
}

void setGravity(const engine::Node* node, const engine::Vec2& gravity) {
    if (engine::PhysicsWorld* world = worldOf(node)) world->setGravity(gravity);
}

// Bodies, nodes and normal change in one go, so the normal still points from A to B: (0, 1)
// becomes (0, -1).
void ContactSides::swap() {
    std::swap(bodyA, bodyB);
    std::swap(nodeA, nodeB);
    normal = engine::Vec2(-normal.x, -normal.y);
}

// Side A is tested first, so the sides stay as they are when both nodes pass.
bool ContactSides::orderBy(const std::function<bool(const engine::Node&)>& first) {
    if (nodeA && first(*nodeA)) return true;
    if (nodeB && first(*nodeB)) {
        swap();
        return true;
    }
    return false;
}

// The swap waits for a full match of both names; after false the sides are untouched.
bool ContactSides::orderByNames(const std::string& first, const std::string& second) {
    if (!nodeA || !nodeB) return false;
    if (nodeA->getName() == first && nodeB->getName() == second) return true;
    if (nodeB->getName() == first && nodeA->getName() == second) {
        swap();
        return true;
    }
    return false;
}

// Needs the bodies alone: after true, nodeA or nodeB may still be null.
bool ContactSides::orderByBodyNames(const std::string& first, const std::string& second) {
    if (!bodyA || !bodyB) return false;
    if (bodyA->getName() == first && bodyB->getName() == second) return true;
    if (bodyB->getName() == first && bodyA->getName() == second) {
        swap();
        return true;
    }
    return false;
}

ContactSides sidesOf(const engine::PhysicsContact& contact) {
    ContactSides sides;
    if (engine::PhysicsShape* a = contact.getShapeA()) sides.bodyA = a->getBody();
    if (engine::PhysicsShape* b = contact.getShapeB()) sides.bodyB = b->getBody();
    if (sides.bodyA) sides.nodeA = sides.bodyA->getNode();
    if (sides.bodyB) sides.nodeB = sides.bodyB->getNode();
    // The contact data is read without a null test, so the contact must carry it.
    sides.normal = contact.getContactData()->normal;
    return sides;
}

engine::EventListenerPhysicsContact* listenToContacts(engine::Node* owner, ContactHandler handler) {
    engine::EventListenerPhysicsContact* listener = engine::EventListenerPhysicsContact::create();
    listener->onContactBegin = std::move(handler);
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

engine::EventListenerPhysicsContactWithBodies* listenToPair(engine::Node* owner, engine::PhysicsBody* a,
                                                            engine::PhysicsBody* b, ContactHandler handler) {
    // Nothing is registered when a body is missing, and the handler is dropped.
    if (!a || !b) return nullptr;
    engine::EventListenerPhysicsContactWithBodies* listener = engine::EventListenerPhysicsContactWithBodies::create(a, b);
    listener->onContactBegin = std::move(handler);
    owner->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, owner);
    return listener;
}

std::string monthPath(const char* folder, const std::string& name) {
    // No separator goes between folder and name, so the folder brings its own slash: "a/" and
    // "b.png" give "<month>/a/b.png".
    return Global::getInstance()->getCurMonthStr() + "/" + folder + name;
}

engine::Sprite* addBackground(engine::Node* layer, const std::string& path) {
    engine::Sprite* background = engine::Sprite::create(path);
    if (!background) return nullptr;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    background->setScale(0.5f);
    layer->addChild(background);
    return background;
}

engine::Node* addPlayArea(engine::Node* layer, const engine::Size& playSize) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Node* area = engine::Layer::create();
    // playSize serves the position alone. A visible width of 1136 and a play width of 1024 give x
    // = 56; a wider play area gives a negative x and stays centred.
    area->setPosition(engine::Vec2((visible.width - playSize.width) / 2, (visible.height - playSize.height) / 2));
    layer->addChild(area);
    return area;
}

engine::ProgressTimer* createFillBar(const std::string& path) {
    engine::Sprite* fill = engine::Sprite::create(path);
    if (!fill) fill = engine::Sprite::create();
    engine::ProgressTimer* bar = engine::ProgressTimer::create(fill);
    bar->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint pins the left edge and the change rate lets the width alone vary: 40 % shows
    // the left 40 %.
    bar->setMidpoint(engine::Vec2(0.f, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1.f, 0.f));
    bar->setPercentage(0.f);
    return bar;
}

unsigned int playSound(const std::string& path, bool force) {
    return AudioGlobal::getInstance()->playEffect(path, false, force, 1.0f, 0.0f, 1.0f);
}

int leadingInt(const std::string& text) {
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Where long has 64 bits, 3000000000 would not survive the cast; it becomes INT_MAX. "12ab"
    // gives 12.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float leadingFloat(const std::string& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

long long wallMilliseconds() { return static_cast<long long>(engine::clock::wallMillis()); }

}  // namespace physicsframe
