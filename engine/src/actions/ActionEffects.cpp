// The 2D stand-ins of the 3D effects: the orbit-camera card turn and the shaky grid.

#include <cstdlib>

#include "actions/ActionDetail.h"
#include "engine/ActionCamera.h"
#include "engine/ActionGrid.h"
#include "engine/ActionTargets.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

// --- OrbitCamera ------------------------------------------------------------------------------

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ,
                                 float deltaAngleZ, float angleX, float deltaAngleX) {
    auto* action = new (std::nothrow) OrbitCamera();
    if (action) {
        action->_radius = radius;
        action->_deltaRadius = deltaRadius;
        action->_angleZ = angleZ;
        action->_deltaAngleZ = deltaAngleZ;
        action->_angleX = angleX;
        action->_deltaAngleX = deltaAngleX;
    }
    return finishCreate(action, action && action->initWithDuration(duration));
}

OrbitCamera* OrbitCamera::clone() const {
    return create(_duration, _radius, _deltaRadius, _angleZ, _deltaAngleZ, _angleX, _deltaAngleX);
}

void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Looked up once per start and kept for the updates. A target without this interface is logged
    // and then left alone, but the action still takes its full duration, so the timing of a
    // sequence around it does not change.
    _orbit = dynamic_cast<OrbitTarget*>(target);
    if (target && !_orbit) log("OrbitCamera: the target cannot turn; nothing to do");
}

void OrbitCamera::update(float t) {
    // Of the stored values just the Z angle drives the turn; the others are handed on to clones.
    // From 0 with a delta of 90, t = 0.5 sets 45 degrees.
    if (_target && _orbit) _orbit->setOrbitAngle(detail::lerp(_angleZ, _angleZ + _deltaAngleZ, t));
}

// --- Shaky grid -------------------------------------------------------------------------------

namespace {
/// Fixed seed: the jitter sequence is the same on every run, and no other generator is touched.
constexpr uint32_t kShakeSeed = 0x5AC3u;
}  // namespace

Shaky3D* Shaky3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    auto* action = new (std::nothrow) Shaky3D();
    return finishCreate(action, action && action->init(duration, gridSize, range, shakeZ));
}

bool Shaky3D::init(float duration, const Size& gridSize, int range, bool shakeZ) {
    _gridSize = gridSize;
    // A negative range counts by its size.
    _range = std::abs(range);
    _shakeZ = shakeZ;
    return initWithDuration(duration);
}

Shaky3D* Shaky3D::clone() const {
    return create(_duration, _gridSize, _range, _shakeZ);
}

void Shaky3D::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Seeded at each start, so a repeated or restarted shake goes through the same jitter again.
    _generator.seed(kShakeSeed);
    _grid = dynamic_cast<GridTarget*>(target);
    if (target && !_grid) log("Shaky3D: the target has no grid; nothing to shake");
}

// Ignores the progress: each call draws a new seed and hands over a complete shake, so the picture
// changes with each update and does not grow or fade over the duration.
void Shaky3D::update(float) {
    if (!_target || !_grid) return;
    GridShake shake;
    shake.gridSize = _gridSize;
    shake.range = _range;
    shake.shakeZ = _shakeZ;
    shake.tiles = shakesTiles();
    shake.seed = static_cast<uint32_t>(_generator());
    _grid->setGridShake(shake);
}

void Shaky3D::stop() {
    if (_grid) {
        GridTarget* grid = _grid;
        // Cleared before the call, so a nested or second stop does not clear the shake twice, and
        // a later update finds no grid to shake.
        _grid = nullptr;
        grid->clearGridShake();
    }
    ActionInterval::stop();
}

ShakyTiles3D* ShakyTiles3D::create(float duration, const Size& gridSize, int range, bool shakeZ) {
    // Shares init with the plain shake; the update above asks shakesTiles which kind to draw.
    auto* action = new (std::nothrow) ShakyTiles3D();
    return finishCreate(action, action && action->init(duration, gridSize, range, shakeZ));
}

ShakyTiles3D* ShakyTiles3D::clone() const {
    return create(_duration, _gridSize, _range, _shakeZ);
}

}  // namespace engine
