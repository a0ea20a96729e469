#pragma once

#include <functional>
#include <vector>

#include "engine/EventListener.h"

namespace engine {

class Event;
class Touch;

/// Gets touches one at a time. `onTouchBegan` claims a touch by returning true; only claimed
/// touches bring moved, ended and cancelled. A swallowing claim withholds the touch from every
/// listener below. Missing handlers are allowed (no began: never claims).
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using TouchCallback = std::function<void(Touch*, Event*)>;

    /// A new autoreleased listener, or null.
    static EventListenerTouchOneByOne* create();

    /// Called once per new touch; return true to claim it. May be called again for a second
    /// finger while the first is held, and may refuse it.
    BeganCallback onTouchBegan;
    TouchCallback onTouchMoved;
    TouchCallback onTouchEnded;
    TouchCallback onTouchCancelled;

    /// When on, a touch this listener claims is withheld from the listeners below it.
    void setSwallowTouches(bool swallow) { _swallow = swallow; }
    bool isSwallowTouches() const { return _swallow; }

    /// Touches claimed and not yet ended or cancelled.
    const std::vector<Touch*>& getClaimedTouches() const { return _claimed; }

    ~EventListenerTouchOneByOne() override;
    bool init() { return true; }

protected:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

private:
    friend class EventDispatcher;
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);

    bool _swallow = false;
    std::vector<Touch*> _claimed;  // retained
};

/// Gets every touch of an event in one call, in the order the input gave them. A touch reaches
/// it in later phases only when it got the touch's began (and nothing above swallowed it).
class EventListenerTouchAllAtOnce : public EventListener {
public:
    using TouchesCallback = std::function<void(const std::vector<Touch*>&, Event*)>;

    static EventListenerTouchAllAtOnce* create();

    TouchesCallback onTouchesBegan;
    TouchesCallback onTouchesMoved;
    TouchesCallback onTouchesEnded;
    TouchesCallback onTouchesCancelled;

    ~EventListenerTouchAllAtOnce() override;
    bool init() { return true; }

protected:
    EventListenerTouchAllAtOnce() : EventListener(Type::TOUCH_ALL_AT_ONCE) {}

private:
    friend class EventDispatcher;
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);

    std::vector<Touch*> _tracked;  // retained: touches whose began this listener got
};

}  // namespace engine
