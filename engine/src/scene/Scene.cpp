#include "engine/Scene.h"

#include "engine/Director.h"

namespace engine {

Scene::Scene() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Scene::~Scene() = default;

Scene* Scene::createWithSize(const Size& size) {
    Scene* scene = new (std::nothrow) Scene();
    if (scene && scene->initWithSize(size)) {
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

std::string Scene::getDescription() const {
    return "<Scene | tag = " + std::to_string(_tag) + ">";
}

}  // namespace engine
