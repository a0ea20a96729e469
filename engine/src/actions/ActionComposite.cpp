// Sequence, Spawn, Repeat, RepeatForever and DelayTime.
//
// Composites advance their steps in seconds from their own start, so leftover time of a step
// that completes mid-frame goes on to the next one. A step's code may stop the composite (a call
// step that stops its node's actions or removes the node): every composite counts its runs and
// returns at once when a start or stop happened underneath it.

#include <algorithm>
#include <cmath>

#include "actions/ActionDetail.h"
#include "engine/ActionInterval.h"

namespace engine {

using detail::asForever;
using detail::KeepAlive;

namespace {

/// Largest number of passes one RepeatForever step runs, so that a tiny pass duration cannot
/// stall the frame.
constexpr int kMaxPassesPerStep = 1000;

}  // namespace

// Books the time without calling update, for composites that then drive their inner actions
// themselves. A NaN, infinite or negative dt adds nothing but still counts as a step.
void ActionInterval::addStepTime(float dt) {
    if (std::isfinite(dt) && dt > 0.f) _elapsed += dt;
    _stepped = true;
}

// --- Sequence ---------------------------------------------------------------------------------

bool Sequence::initWithActions(const Vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    _total = 0.0;
    _forever = false;
    _lastTimed = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        _actions.pushBack(action);
        // Once an endless step is found the total stops growing, because the steps after it are
        // never reached.
        if (asForever(action)) _forever = true;
        if (!_forever) _total += action->getDuration();
        // Remembers the last step that takes time, which advanceTo treats specially near the end.
        // Steps of 0 s after it do not move the index.
        if (action->getDuration() > 0.f) _lastTimed = _actions.size() - 1;
    }
    return initWithDuration(static_cast<float>(_total));
}

Sequence* Sequence::clone() const {
    return create(clonedActions());
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Changing the run number makes an advanceTo that is still on the call stack return instead of
    // going on with the old position.
    ++_run;
    _current = 0;
    _currentStart = 0.0;
    _currentStarted = false;
    _lastTime = 0.0;
}

void Sequence::stop() {
    ++_run;
    if (_currentStarted && _current < _actions.size()) {
        // Cleared before the call, so a nested stop from the step's own code does not stop it a
        // second time.
        _currentStarted = false;
        _actions.at(_current)->stop();
    }
    ActionInterval::stop();
}

bool Sequence::isDone() const {
    // Judged by the steps completed, not by the time elapsed, so the closing call steps have run
    // before the sequence reports done.
    return _stepped && !_forever && _current >= _actions.size();
}

// Brings the sequence to a time in seconds from its start, completing as many steps as fit. With
// steps of 0.5 s and 1 s, a jump to 0.7 gives the first update(1) and a stop, then starts the
// second and updates it at (0.7 - 0.5) / 1 = 0.2. Position only moves forward: an earlier time
// updates the current step but does not reopen completed ones.
void Sequence::advanceTo(double time, bool end) {
    if (!_target) return;
    // The checks of _run below read this object after foreign code has run, so it must outlive
    // that code.
    KeepAlive keep(this);
    const unsigned run = _run;
    while (_current < _actions.size()) {
        FiniteTimeAction* action = _actions.at(_current);
        if (!_currentStarted) {
            // Set before the start call, so a stop made from inside it also stops this step.
            _currentStarted = true;
            action->startWithTarget(_target);
            if (run != _run) return;
        }
        if (ActionInterval* forever = asForever(action)) {
            // An endless step takes time differences, not progress. If it begins at 1.0 and the
            // last advance was at 0.9, an advance to 1.1 must give it 0.1, not 0.2.
            const double from = std::max(_lastTime, _currentStart);
            forever->step(static_cast<float>(std::max(0.0, time - from)));
            if (run != _run) return;
            break;
        }
        const double duration = action->getDuration();
        const double local = time - _currentStart;
        // Until end is set, the last timed step stays open even past its duration, so a curve that
        // overshoots can carry it beyond 1. A 1 s step begun at 2.0 gets progress 1.1 at time 3.1
        // and can still swing back.
        const bool swingPastEnd = !end && !_forever && duration > 0.0 && _current == _lastTimed;
        if (local + kActionTimeEpsilon < duration || swingPastEnd) {
            // A call step before the start (an easing backing away) waits.
            if (duration > 0.0) action->update(static_cast<float>(local / duration));
            if (run != _run) return;
            break;
        }
        action->update(1.f);
        if (run != _run) return;
        _currentStarted = false;
        action->stop();
        if (run != _run) return;
        // The next step begins where this one should have ended, not at the current time, which is
        // how the leftover is passed on.
        _currentStart += duration;
        ++_current;
    }
    _lastTime = time;
}

// --- Spawn ------------------------------------------------------------------------------------

bool Spawn::initWithActions(const Vector<FiniteTimeAction*>& actions) {
    _actions.clear();
    _total = 0.0;
    _forever = false;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        _actions.pushBack(action);
        if (asForever(action)) _forever = true;
        // The children run side by side, so the longest one sets the duration.
        _total = std::max(_total, static_cast<double>(action->getDuration()));
    }
    return initWithDuration(static_cast<float>(_total));
}

Spawn* Spawn::clone() const {
    return create(clonedActions());
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken after the increment, so the loop below leaves if a child's start stops or restarts
    // this spawn.
    const unsigned run = ++_run;
    _lastTime = 0.0;
    _finished.assign(_actions.size(), false);
    _remaining = _actions.size();
    _started = true;
    for (FiniteTimeAction* action : _actions) {
        action->startWithTarget(target);
        if (run != _run) return;
    }
}

void Spawn::stop() {
    ++_run;
    if (_started) {
        _started = false;
        for (std::size_t i = 0; i < _actions.size(); ++i) {
            if (!_finished[i]) {
                // Marked before the call, so a nested pass over the children skips this one.
                _finished[i] = true;
                _actions.at(i)->stop();
            }
        }
    }
    ActionInterval::stop();
}

bool Spawn::isDone() const {
    return _stepped && !_forever && _remaining == 0;
}

// Gives each unfinished child its progress on its own duration. With children of 1 s and 2 s at
// time 1.5, the first is completed and stopped while the second is updated at 0.75.
void Spawn::advanceTo(double time, bool end) {
    if (!_target || !_started) return;
    KeepAlive keep(this);
    const unsigned run = _run;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* action = _actions.at(i);
        if (ActionInterval* forever = asForever(action)) {
            forever->step(static_cast<float>(std::max(0.0, time - _lastTime)));
            if (run != _run) return;
            continue;
        }
        const double duration = action->getDuration();
        // Children as long as the whole spawn stay open until end is set, so an overshooting curve
        // can push them past 1. Shorter ones complete at their own end.
        const bool swingPastEnd =
            !end && !_forever && duration > 0.0 && duration + kActionTimeEpsilon >= _total;
        if (time + kActionTimeEpsilon < duration || swingPastEnd) {
            if (duration > 0.0) action->update(static_cast<float>(time / duration));
            if (run != _run) return;
            continue;
        }
        action->update(1.f);
        if (run != _run) return;
        // The child is marked and counted before its stop runs, so a stop of the spawn from there
        // does not reach it again.
        _finished[i] = true;
        --_remaining;
        action->stop();
        if (run != _run) return;
    }
    _lastTime = time;
}

// --- Repeat -----------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    auto* repeat = new (std::nothrow) Repeat();
    return finishCreate(repeat, repeat && repeat->init(action, times));
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
    // An endless action is refused because its first pass would never finish.
    if (!action || asForever(action)) return false;
    // Retained before the old one is released, so passing the action already held does not destroy
    // it.
    action->retain();
    ENGINE_SAFE_RELEASE(_inner);
    _inner = action;
    _times = times;
    _passDuration = action->getDuration();
    return initWithDuration(static_cast<float>(_passDuration * times));
}

Repeat::~Repeat() {
    ENGINE_SAFE_RELEASE(_inner);
}

Repeat* Repeat::clone() const {
    return create(static_cast<FiniteTimeAction*>(_inner->clone()), _times);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    _pass = 0;
    // With zero repeats the inner action is never started, and advanceTo has no pass to run.
    _passStarted = _times > 0;
    if (_passStarted) _inner->startWithTarget(target);
}

void Repeat::stop() {
    ++_run;
    if (_passStarted) {
        _passStarted = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

// Works in seconds instead of going through a progress fraction. Near the end it snaps to the
// exact total, so rounding cannot leave the last pass open.
void Repeat::step(float dt) {
    addStepTime(dt);
    const double total = _passDuration * _times;
    advanceTo(_elapsed + kActionTimeEpsilon >= total ? total : _elapsed);
}

void Repeat::update(float t) {
    const double total = _passDuration * _times;
    advanceTo(t == 1.f ? total : t * total);
}

// Finishes the passes that fit before the given time and updates the one it falls in. With passes
// of 0.5 s and time 1.2, two passes complete and the third has 0.2 s behind it, so it gets
// progress 0.4.
void Repeat::advanceTo(double time) {
    if (!_target) return;
    KeepAlive keep(this);
    const unsigned run = _run;
    while (_pass < _times) {
        if (!_passStarted) {
            _passStarted = true;
            _inner->startWithTarget(_target);
            if (run != _run) return;
        }
        const double local = time - _pass * _passDuration;
        if (local + kActionTimeEpsilon < _passDuration) {
            // A pass of 0 s gets here only for a time before its start, where it waits.
            if (_passDuration > 0.0) _inner->update(static_cast<float>(local / _passDuration));
            return;
        }
        _inner->update(1.f);
        if (run != _run) return;
        // Cleared first, so a stop of the repeat made from the inner stop does not stop the pass
        // twice.
        _passStarted = false;
        _inner->stop();
        if (run != _run) return;
        ++_pass;
    }
}

// --- RepeatForever ----------------------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new (std::nothrow) RepeatForever();
    return finishCreate(repeat, repeat && repeat->init(action));
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    action->retain();
    ENGINE_SAFE_RELEASE(_inner);
    _inner = action;
    return initWithDuration(0.f);
}

RepeatForever::~RepeatForever() {
    ENGINE_SAFE_RELEASE(_inner);
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    ++_run;
    _started = true;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    ++_run;
    if (_started) {
        _started = false;
        _inner->stop();
    }
    ActionInterval::stop();
}

// Steps the inner action and restarts it as often as the time allows. With a 1 s pass at 0.9 s, a
// step of 0.3 ends the pass, restarts it and steps it by the 0.2 left over, so the loop does not
// drift with the frame rate.
void RepeatForever::step(float dt) {
    if (!_target || !_started) return;
    addStepTime(dt);
    KeepAlive keep(this);
    const unsigned run = _run;
    _inner->step(dt);
    if (run != _run) return;
    for (int pass = 0; pass < kMaxPassesPerStep && _inner->isDone(); ++pass) {
        // Read before the restart, which sets the elapsed time back to 0.
        const double over = static_cast<double>(_inner->getElapsed()) - _inner->getDuration();
        _inner->stop();
        if (run != _run) return;
        // A full start, so relative actions read the target again and continue from where the last
        // pass left it.
        _inner->startWithTarget(_target);
        if (run != _run) return;
        // A pass of 0 s runs once per step.
        if (_inner->getDuration() <= kActionTimeEpsilon) return;
        _inner->step(static_cast<float>(std::max(0.0, over)));
        if (run != _run) return;
    }
}

// --- DelayTime --------------------------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* delay = new (std::nothrow) DelayTime();
    return finishCreate(delay, delay && delay->initWithDuration(duration));
}

DelayTime* DelayTime::clone() const {
    return create(_duration);
}

}  // namespace engine
