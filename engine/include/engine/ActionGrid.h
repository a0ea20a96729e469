#pragma once

#include <cstdint>
#include <random>

#include "engine/ActionInterval.h"
#include "engine/ActionTargets.h"

namespace engine {

/// The shaky grid: every step hands a GridTarget a fresh jitter of up to `range` points per grid
/// vertex, drawn from a generator of the action's own (never the app's random sources). Drawing
/// only: positions stay as they are. When it ends or is stopped, the jitter is removed.
class Shaky3D : public ActionInterval {
public:
    static Shaky3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    Shaky3D* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Shaky3D() = default;
    bool init(float duration, const Size& gridSize, int range, bool shakeZ);
    virtual bool shakesTiles() const { return false; }

    Size _gridSize;
    int _range = 0;
    bool _shakeZ = false;
    std::minstd_rand _generator;
    GridTarget* _grid = nullptr;
};

/// As Shaky3D, jittering whole tiles instead of vertices.
class ShakyTiles3D : public Shaky3D {
public:
    static ShakyTiles3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    ShakyTiles3D* clone() const override;

protected:
    ShakyTiles3D() = default;
    bool shakesTiles() const override { return true; }
};

}  // namespace engine
