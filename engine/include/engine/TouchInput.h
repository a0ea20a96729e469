#pragma once

#include <map>
#include <vector>

#include "engine/Geometry.h"

namespace engine {

class EventDispatcher;
class Touch;

/// Where backends and tests feed input. Keeps one Touch per finger id from began to ended or
/// cancelled, updates its locations, and dispatches each phase as one EventTouch through the
/// director's event dispatcher. Main thread only; calls from inside a handler are allowed.
class InputRouter {
public:
    static InputRouter* getInstance();
    /// Drops the router and its live touches without dispatching anything (tests).
    static void destroyInstance();

    /// New fingers at world points. An id already down is cancelled first, then begins afresh.
    void touchesBegan(const std::vector<int>& ids, const std::vector<Vec2>& worldPoints);
    /// Moves live fingers; unknown ids are ignored.
    void touchesMoved(const std::vector<int>& ids, const std::vector<Vec2>& worldPoints);
    /// Lifts live fingers at the points; unknown ids are ignored.
    void touchesEnded(const std::vector<int>& ids, const std::vector<Vec2>& worldPoints);
    void touchesCancelled(const std::vector<int>& ids, const std::vector<Vec2>& worldPoints);

    /// As above, with points in view coordinates (frame pixels, y down).
    void touchesBeganInView(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
    void touchesMovedInView(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
    void touchesEndedInView(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);
    void touchesCancelledInView(const std::vector<int>& ids, const std::vector<Vec2>& viewPoints);

    /// Cancels every live finger at its current location.
    void cancelAllTouches();
    /// Forgets every live finger without dispatching.
    void reset();

    /// One accelerometer sample in units of gravity, dispatched as an EventAcceleration when
    /// the accelerometer is on (Device::setAccelerometerEnabled); dropped otherwise.
    void acceleration(double x, double y, double z);

    /// The live Touch of an id, or null.
    Touch* getTouch(int id) const;
    std::vector<int> getLiveTouchIds() const;

    /// Dispatch through this dispatcher instead of the director's (null: the director's).
    void setEventDispatcher(EventDispatcher* dispatcher) { _dispatcher = dispatcher; }

    ~InputRouter();

private:
    enum class Phase { BEGAN, MOVED, ENDED, CANCELLED };
    InputRouter() = default;
    void route(Phase phase, const std::vector<int>& ids, const std::vector<Vec2>& points);
    void dispatch(Phase phase, const std::vector<Touch*>& touches);
    EventDispatcher* dispatcher() const;
    static std::vector<Vec2> toWorld(const std::vector<Vec2>& viewPoints);

    std::map<int, Touch*> _live;  // retained
    EventDispatcher* _dispatcher = nullptr;
};

}  // namespace engine
