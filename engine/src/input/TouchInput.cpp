/*
 * Turns raw finger and accelerometer input into engine events. The touch entry points, after
 * converting view points to world points where needed, meet in route, which creates, moves or
 * retires the Touch objects in _live and passes the affected ones to dispatch as one event. _live
 * holds one reference for each finger that is down, from its BEGAN to its ENDED or CANCELLED.
 * Listeners run synchronously inside these calls and may call back into the router.
 */
#include "engine/TouchInput.h"

#include <algorithm>
#include <memory>

#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/EventAcceleration.h"
#include "engine/EventDispatcher.h"
#include "engine/EventTouch.h"
#include "engine/Log.h"
#include "engine/Touch.h"
#include "engine/Vector.h"

namespace engine {

namespace {
std::unique_ptr<InputRouter>& routerSlot() {
    static std::unique_ptr<InputRouter> router;
    return router;
}
}  // namespace

InputRouter* InputRouter::getInstance() {
    auto& slot = routerSlot();
    if (!slot) slot.reset(new InputRouter());
    return slot.get();
}

void InputRouter::destroyInstance() { routerSlot().reset(); }

// Drops the references of touches still down; no cancel event goes out.
InputRouter::~InputRouter() { reset(); }

EventDispatcher* InputRouter::dispatcher() const {
    // A dispatcher set on the router wins; otherwise the Director is asked on each call, so a
    // replaced one is picked up.
    return _dispatcher ? _dispatcher : Director::getInstance()->getEventDispatcher();
}

std::vector<Vec2> InputRouter::toWorld(const std::vector<Vec2>& viewPoints) {
    std::vector<Vec2> world;
    world.reserve(viewPoints.size());
    Director* director = Director::getInstance();
    for (const Vec2& point : viewPoints) world.push_back(director->convertToGL(point));
    return world;
}

void InputRouter::touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& worldPoints) {
    route(Phase::BEGAN, ids, worldPoints);
}
void InputRouter::touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& worldPoints) {
    route(Phase::MOVED, ids, worldPoints);
}
void InputRouter::touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& worldPoints) {
    route(Phase::ENDED, ids, worldPoints);
}
void InputRouter::touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& worldPoints) {
    route(Phase::CANCELLED, ids, worldPoints);
}
void InputRouter::touchesBeganInView(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    route(Phase::BEGAN, ids, toWorld(viewPoints));
}
void InputRouter::touchesMovedInView(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    route(Phase::MOVED, ids, toWorld(viewPoints));
}
void InputRouter::touchesEndedInView(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    route(Phase::ENDED, ids, toWorld(viewPoints));
}
void InputRouter::touchesCancelledInView(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints) {
    route(Phase::CANCELLED, ids, toWorld(viewPoints));
}

void InputRouter::route(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& points) {
    if (ids.size() != points.size()) {
        log("InputRouter: %zu touch ids but %zu points, extra entries ignored", ids.size(), points.size());
    }
    // With 3 ids and 2 points only the first 2 pairs are used.
    const std::size_t n = std::min(ids.size(), points.size());

    if (phase == Phase::BEGAN) {
        // A finger reported down twice lost its lift somewhere: close the old touch first.
        std::vector<int> stale;
        std::vector<Vec2> stalePoints;
        for (std::size_t i = 0; i < n; ++i) {
            auto it = _live.find(ids[i]);
            // The second test keeps an id that is listed twice in this call from being cancelled
            // twice.
            if (it != _live.end() && std::find(stale.begin(), stale.end(), ids[i]) == stale.end()) {
                log("InputRouter: touch %d began while down, cancelling the old one", ids[i]);
                stale.push_back(ids[i]);
                // The cancel is reported at the last known position, not at the new one.
                stalePoints.push_back(it->second->getLocation());
            }
        }
        // Goes one level deep only, as CANCELLED skips this block. It also erases the ids from
        // _live, which the count check below relies on to let the new touches in.
        if (!stale.empty()) route(Phase::CANCELLED, stale, stalePoints);
    }

    std::vector<Touch*> touches;
    // Finished touches lose their creation reference before the dispatch, so held has to keep them
    // alive until the listeners are done.
    Vector<Touch*> held;
    for (std::size_t i = 0; i < n; ++i) {
        const int id = ids[i];
        if (phase == Phase::BEGAN) {
            if (_live.count(id)) continue;  // the same id twice in one call
            auto* touch = new Touch();
            touch->setTouchInfo(id, points[i]);
            _live[id] = touch;  // keeps the creation reference
            touches.push_back(touch);
            held.pushBack(touch);
            continue;
        }
        auto it = _live.find(id);
        // Input for a finger that is not down is dropped silently, for example a move that arrives
        // after cancelAllTouches.
        if (it == _live.end()) continue;
        Touch* touch = it->second;
        // A repeated id moves its touch once, and the first point wins.
        if (std::find(touches.begin(), touches.end(), touch) != touches.end()) continue;
        touch->moveTo(points[i]);
        touches.push_back(touch);
        held.pushBack(touch);
        if (phase == Phase::ENDED || phase == Phase::CANCELLED) {
            // The finger is gone for any input that arrives during the dispatch.
            _live.erase(it);
            touch->release();
        }
    }
    // No event is sent when nothing matched, so listeners do not see an empty touch list from
    // here.
    if (touches.empty()) return;
    dispatch(phase, touches);
}

void InputRouter::dispatch(Phase phase, const std::vector<Touch*>& touches) {
    // Indexed by the numeric value of Phase, so the order here must match the order of that enum.
    static constexpr EventTouch::EventCode codes[] = {EventTouch::EventCode::BEGAN, EventTouch::EventCode::MOVED,
                                                      EventTouch::EventCode::ENDED,
                                                      EventTouch::EventCode::CANCELLED};
    EventTouch event(codes[static_cast<int>(phase)], touches);
    dispatcher()->dispatchEvent(&event);
}

void InputRouter::cancelAllTouches() {
    // Ids and points are copied first because route erases from _live while it works.
    std::vector<int> ids;
    std::vector<Vec2> points;
    for (const auto& [id, touch] : _live) {
        ids.push_back(id);
        points.push_back(touch->getLocation());
    }
    if (!ids.empty()) route(Phase::CANCELLED, ids, points);
}

void InputRouter::reset() {
    // The map is emptied before the releases, so a lookup made during them finds no touch that is
    // going away. Unlike cancelAllTouches, listeners are not told.
    std::map<int, Touch*> old;
    old.swap(_live);
    for (auto& [id, touch] : old) touch->release();
}

void InputRouter::acceleration(double x, double y, double z) {
    if (!Device::isAccelerometerEnabled()) return;
    // The sample is stamped on arrival with the monotonic clock, so changes of the wall clock do
    // not disturb intervals between samples.
    Acceleration sample{x, y, z, clock::monotonicSeconds()};
    EventAcceleration event(sample);
    dispatcher()->dispatchEvent(&event);
}

// The pointer is borrowed: the router drops its reference when the finger lifts. During the ENDED
// or CANCELLED event this already returns null for that id.
Touch* InputRouter::getTouch(int id) const {
    auto it = _live.find(id);
    return it == _live.end() ? nullptr : it->second;
}

// The ids come out in ascending order, the order of the map, not in the order the fingers came
// down.
std::vector<int> InputRouter::getLiveTouchIds() const {
    std::vector<int> ids;
    for (const auto& entry : _live) ids.push_back(entry.first);
    return ids;
}

}  // namespace engine
