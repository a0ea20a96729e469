#pragma once

#include "engine/Layer.h"

namespace engine {
class Scene;
}

/// The first screen of every start.
class LogoLayer : public engine::Layer {
public:
    /// A new scene holding a new logo screen; null when either cannot be made.
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(LogoLayer)

    bool init() override;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    LogoLayer() = default;

    engine::Size visibleSize;
};
