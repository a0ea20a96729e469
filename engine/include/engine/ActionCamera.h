#pragma once

#include "engine/ActionInterval.h"

namespace engine {

class OrbitTarget;

/// The card turn, drawn in 2D: turns an OrbitTarget about its vertical axis from `angleZ` to
/// `angleZ + deltaAngleZ` degrees (the renderer draws |cos(angle)| as a horizontal factor). The
/// node's scale is not touched and the angle stays where the turn ends. Radius and the X angles
/// are kept for the caller's sake and have no effect in 2D.
class OrbitCamera : public ActionInterval {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ,
                               float deltaAngleZ, float angleX, float deltaAngleX);
    OrbitCamera* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    OrbitCamera() = default;
    float _radius = 1.f, _deltaRadius = 0.f;
    float _angleZ = 0.f, _deltaAngleZ = 0.f;
    float _angleX = 0.f, _deltaAngleX = 0.f;
    OrbitTarget* _orbit = nullptr;
};

}  // namespace engine
