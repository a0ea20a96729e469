#pragma once

#include <limits>

namespace engine {

/// Infinite mass, moment or density: a body with infinite mass is never moved by forces,
/// contacts or gravity.
inline constexpr float PHYSICS_INFINITY = std::numeric_limits<float>::infinity();

/// What a shape is made of. Density is mass per square point (in the node's own units);
/// restitution 0 is a dead stop, 1 a perfect bounce; friction 0 is ice. Two touching shapes
/// combine by multiplying their restitutions and their frictions.
struct PhysicsMaterial {
    float density = 0.1f;
    float restitution = 0.5f;
    float friction = 0.5f;

    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float density_, float restitution_, float friction_)
        : density(density_), restitution(restitution_), friction(friction_) {}
};

/// The material of shapes made without one: density 0.1, restitution 0.5, friction 0.5.
inline constexpr PhysicsMaterial PHYSICSSHAPE_MATERIAL_DEFAULT{0.1f, 0.5f, 0.5f};

}  // namespace engine
