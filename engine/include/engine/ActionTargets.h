#pragma once

#include <cstdint>

#include "engine/Geometry.h"

namespace engine {

// Small interfaces that some actions drive on their target. A node class that supports the
// action implements the interface next to Node; an action whose target lacks it logs once and
// does nothing.

/// A node that can be mirrored without touching its scale (sprites). Driven by FlipX/FlipY.
class Flippable {
public:
    virtual ~Flippable() = default;
    virtual void setFlippedX(bool flipped) = 0;
    virtual void setFlippedY(bool flipped) = 0;
    virtual bool isFlippedX() const = 0;
    virtual bool isFlippedY() const = 0;
};

/// A node that shows a percentage (the progress timer). Driven by ProgressTo.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual float getPercentage() const = 0;
    virtual void setPercentage(float percentage) = 0;
};

/// A node that can be turned about its vertical axis like a card. Driven by OrbitCamera. The
/// renderer draws |cos(angle)| as a horizontal factor on top of the node's own scale, which the
/// turn leaves untouched.
class OrbitTarget {
public:
    virtual ~OrbitTarget() = default;
    /// Turn angle in degrees; 0 faces the viewer, 90 is edge-on.
    virtual void setOrbitAngle(float degrees) = 0;
    virtual float getOrbitAngle() const = 0;
};

/// One frame of a shaky grid: every grid vertex (or tile, for `tiles`) is jittered by up to
/// `range` points, from a generator seeded with `seed`, so the jitter changes with the seed and
/// never draws from the app's random sources.
struct GridShake {
    Size gridSize;
    int range = 0;
    bool shakeZ = false;
    bool tiles = false;
    uint32_t seed = 0;
};

/// A node whose children can be drawn through a jittered grid (the grid node). Driven by Shaky3D
/// and ShakyTiles3D; drawing only, positions stay as they are.
class GridTarget {
public:
    virtual ~GridTarget() = default;
    /// Applies the jitter of one frame.
    virtual void setGridShake(const GridShake& shake) = 0;
    /// Removes the jitter; the picture is as before the effect.
    virtual void clearGridShake() = 0;
};

}  // namespace engine
