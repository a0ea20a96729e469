/*
 * Builds the listener kinds through createWithInit and, when a touch listener is destroyed, gives
 * back the Touch references still in its list.
 */
#include "engine/EventListenerAcceleration.h"
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouch.h"
#include "engine/Touch.h"

namespace engine {

namespace {
void releaseAll(std::vector<Touch*>& touches) {
    // The list is emptied before the first release, so code that runs as a touch is destroyed
    // finds no pointer to it here, and a second call releases nothing twice.
    std::vector<Touch*> old;
    old.swap(touches);
    for (Touch* touch : old) touch->release();
}
}  // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createWithInit<EventListenerTouchOneByOne>();
}

EventListenerTouchOneByOne::~EventListenerTouchOneByOne() { releaseAll(_claimed); }

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create() {
    return createWithInit<EventListenerTouchAllAtOnce>();
}

EventListenerTouchAllAtOnce::~EventListenerTouchAllAtOnce() { releaseAll(_tracked); }

EventListenerAcceleration* EventListenerAcceleration::create(Callback callback) {
    return createWithInit<EventListenerAcceleration>(std::move(callback));
}

EventListenerCustom* EventListenerCustom::create(const std::string& eventName, Callback callback) {
    return createWithInit<EventListenerCustom>(eventName, std::move(callback));
}

}  // namespace engine
