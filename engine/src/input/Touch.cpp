/*
 * Tracks the start, previous and current world points of one finger, and converts them to view
 * coordinates through the Director on request.
 */
#include "engine/Touch.h"

#include "engine/Director.h"

namespace engine {

void Touch::setTouchInfo(int id, const Vec2& worldPoint) {
    _id = id;
    _startPoint = worldPoint;
    _prevPoint = worldPoint;
    _point = worldPoint;
}

void Touch::moveTo(const Vec2& worldPoint) {
    // Order matters: after a start at x 10 and moves to 12 and 15, previous is 12 and start is
    // still 10.
    _prevPoint = _point;
    _point = worldPoint;
}

Vec2 Touch::getLocationInView() const { return Director::getInstance()->convertToUI(_point); }

Vec2 Touch::getPreviousLocationInView() const { return Director::getInstance()->convertToUI(_prevPoint); }

Vec2 Touch::getStartLocationInView() const { return Director::getInstance()->convertToUI(_startPoint); }

}  // namespace engine
