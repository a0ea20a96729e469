/*
 * Gives actions their shared life cycle: a start stores the target, each step turns elapsed
 * seconds into a progress value for update, and a stop clears the target. An interval action is
 * done once it has been stepped and its duration has passed. An instant one jumps to progress 1 on
 * its first step.
 */
#include "engine/Action.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Action::startWithTarget(Node* target) {
    _originalTarget = target;
    _target = target;
}

void Action::stop() {
    _target = nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::update(float) {}

// --- ActionInterval ---------------------------------------------------------------------------

bool ActionInterval::initWithDuration(float duration) {
    // NaN, infinite and negative durations become 0, which completes on the first step.
    _duration = (std::isfinite(duration) && duration > 0.f) ? duration : 0.f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0.0;
    _stepped = false;
}

bool ActionInterval::isDone() const {
    return _stepped && _elapsed + kActionTimeEpsilon >= _duration;
}

void ActionInterval::step(float dt) {
    if (std::isfinite(dt) && dt > 0.f) _elapsed += dt;
    _stepped = true;
    // A duration of 0 takes this branch too, so the division below never has a zero divisor.
    if (_elapsed + kActionTimeEpsilon >= _duration) {
        update(1.f);
    } else {
        update(static_cast<float>(std::clamp(_elapsed / _duration, 0.0, 1.0)));
    }
}

// --- ActionInstant ----------------------------------------------------------------------------

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float) {
    _done = true;
    update(1.f);
}

}  // namespace engine
