#pragma once

#include "engine/Node.h"

namespace engine {

class PhysicsWorld;

/// The root of a tree the director runs. Its position is its lower-left corner (the anchor is
/// ignored) and its content size is the visible size when it is created.
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    /// A scene of the given content size.
    static Scene* createWithSize(const Size& size);
    /// A scene with a physics world of its own.
    static Scene* createWithPhysics();

    bool init() override;
    bool initWithSize(const Size& size);
    bool initWithPhysics();

    /// The scene's physics world, or null for a plain scene.
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }

    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    Scene();
    ~Scene() override;
    PhysicsWorld* _physicsWorld = nullptr;
};

}  // namespace engine
