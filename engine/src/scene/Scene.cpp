#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/PhysicsWorld.h"

namespace engine {

Scene::Scene() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scene::~Scene() {
    delete _physicsWorld;
}

Scene* Scene::createWithSize(const Size& size) {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithSize(size)) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

Scene* Scene::createWithPhysics() {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithPhysics()) {
        scene->autorelease();
        return scene;
    }
    delete scene;
    return nullptr;
}

bool Scene::init() {
    return initWithSize(Director::getInstance()->getVisibleSize());
}

bool Scene::initWithSize(const Size& size) {
    if (!Node::init()) return false;
    setContentSize(size);
    return true;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    if (!_physicsWorld) _physicsWorld = new (std::nothrow) PhysicsWorld(*this);
    return _physicsWorld != nullptr;
}

std::string Scene::getDescription() const {
    return "<Scene | tag = " + std::to_string(_tag) + ">";
}

}  // namespace engine
