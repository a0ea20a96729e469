#include "UILayer/LogoLayer.h"

#include "Utilities/Global.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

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
    engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();

    // The logo, when the package has one; the screen works without it.
    if (engine::Sprite* logo = engine::Sprite::create("UtilitiesImage/logo.png")) {
        logo->setPosition(origin.x + visibleSize.width / 2, origin.y + visibleSize.height / 2);
        addChild(logo);
    }

    // Before the version check: the device id is read and no access token is held.
    Global* global = Global::getInstance();
    global->initDeviceId();
    global->setAccessToken("");
    return true;
}
