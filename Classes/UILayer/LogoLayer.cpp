#include "UILayer/LogoLayer.h"

#include "engine/Director.h"
#include "engine/Scene.h"

engine::Scene* LogoLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    LogoLayer* layer = LogoLayer::create();
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool LogoLayer::init() {
    if (!engine::Layer::init()) return false;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    return true;
}
