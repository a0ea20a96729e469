#pragma once

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

/// One finger, the same object through all phases of its touch. Locations are in world (design)
/// coordinates with the origin at the lower left; "view" locations are frame pixels, y down.
class Touch : public Ref {
public:
    Touch() = default;
    int getId() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    /// Location minus previous location.
    Vec2 getDelta() const { return _point - _prevPoint; }
    Vec2 getLocationInView() const;
    Vec2 getPreviousLocationInView() const;
    Vec2 getStartLocationInView() const;

    /// Sets the first location of the touch (start = previous = current).
    void setTouchInfo(int id, const Vec2& worldPoint);
    /// Moves the touch: previous takes the old current.
    void moveTo(const Vec2& worldPoint);

private:
    int _id = 0;
    Vec2 _startPoint;
    Vec2 _prevPoint;
    Vec2 _point;
};

}  // namespace engine
