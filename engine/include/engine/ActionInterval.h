#pragma once

#include <cstddef>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <vector>

#include "engine/Action.h"
#include "engine/Vector.h"

namespace engine {

/// Time slack under which an action counts as complete, so that frame times summed in floating
/// point (thirty frames of 1/60 s) end a 0.5 s step in the thirtieth frame.
inline constexpr double kActionTimeEpsilon = 1e-5;

/// An action that runs over a duration. Each `step(dt)` adds dt to the elapsed time (the first
/// step too) and calls `update(t)` with t = elapsed / duration, clamped to 1; the step that
/// reaches the duration calls `update(1)` exactly. A duration of 0 completes in its first step.
class ActionInterval : public FiniteTimeAction {
public:
    /// Seconds run since the start.
    float getElapsed() const { return static_cast<float>(_elapsed); }
    bool isDone() const override;
    void step(float dt) override;
    /// Resets the elapsed time; subclasses capture their start values after chaining to it.
    void startWithTarget(Node* target) override;
    ActionInterval* clone() const override = 0;
    /// True for an action that never completes (RepeatForever, or a composite holding one).
    virtual bool isForever() const { return false; }

protected:
    /// Negative or NaN durations become 0.
    bool initWithDuration(float duration);
    /// Counts one step of dt seconds (negative or NaN dt count as 0).
    void addStepTime(float dt);

    double _elapsed = 0.0;
    bool _stepped = false;
};

/// The part Sequence and Spawn share: creation from a list of steps (nulls skipped), and
/// stepping by seconds from the composite's own start. `Derived` supplies `initWithActions` and
/// `advanceTo`, which brings the steps to a time (`end` completes them all).
template <class Derived>
class ActionList : public ActionInterval {
public:
    static Derived* create(const Vector<FiniteTimeAction*>& actions) {
        auto* list = new (std::nothrow) Derived();
        return finishCreate(list, list && list->initWithActions(actions));
    }
    static Derived* create(std::initializer_list<FiniteTimeAction*> actions) {
        Vector<FiniteTimeAction*> list;
        for (FiniteTimeAction* action : actions) list.pushBack(action);  // pushBack skips nulls
        return create(list);
    }
    /// Variadic form, e.g. `Sequence::create(move, call, nullptr)`; nulls are ignored.
    template <class... Actions>
    requires(sizeof...(Actions) > 0 && (std::is_convertible_v<Actions, FiniteTimeAction*> &&
                                        ...)) static Derived* create(Actions... actions) {
        return create({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Derived* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
        return create({first, second});
    }

    void step(float dt) override {
        addStepTime(dt);
        const bool reachedEnd = !_forever && _elapsed + kActionTimeEpsilon >= _total;
        advanceTo(reachedEnd ? _total : _elapsed, reachedEnd);
    }
    void update(float t) override { advanceTo(t == 1.f ? _total : t * _total, t == 1.f); }
    bool isForever() const override { return _forever; }
    const Vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    ActionList() = default;
    /// Brings the steps to `time` seconds from the start; `end` completes them all.
    virtual void advanceTo(double time, bool end) = 0;
    /// Copies of the steps, for `clone`.
    Vector<FiniteTimeAction*> clonedActions() const {
        Vector<FiniteTimeAction*> copies;
        for (FiniteTimeAction* action : _actions) copies.pushBack(action->clone());
        return copies;
    }

    Vector<FiniteTimeAction*> _actions;
    double _total = 0.0;
    bool _forever = false;
    double _lastTime = 0.0;
    unsigned _run = 0;
};

/// Steps one after the other. A step that completes mid-frame hands the rest of the frame to the
/// next, so a call step after a timed step runs in the frame in which the timed step completes,
/// and steps of 0 s add no frame. Each step starts (reads its start values) when the sequence
/// reaches it. Null steps are ignored; an empty sequence completes at once. A RepeatForever step
/// runs forever once reached (the steps after it never run). Under an easing that swings past
/// the end (back, elastic), the last timed step takes the swing and the call steps after it run
/// at the very end; completed steps are not run again when the curve swings back.
class Sequence : public ActionList<Sequence> {
public:
    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;

protected:
    friend class ActionList<Sequence>;
    Sequence() = default;
    bool initWithActions(const Vector<FiniteTimeAction*>& actions);
    void advanceTo(double time, bool end) override;

    /// Index of the last step that takes time (the one an overshooting easing bends past 1).
    std::size_t _lastTimed = 0;
    std::size_t _current = 0;
    double _currentStart = 0.0;
    bool _currentStarted = false;
};

/// Steps run together, all starting at once; it lasts as long as its longest step, and each
/// shorter step completes at its own time. Null steps are ignored. A RepeatForever step makes
/// the spawn run forever. Under an easing that swings past the end, the longest steps take the
/// swing.
class Spawn : public ActionList<Spawn> {
public:
    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override;

protected:
    friend class ActionList<Spawn>;
    Spawn() = default;
    bool initWithActions(const Vector<FiniteTimeAction*>& actions);
    void advanceTo(double time, bool end) override;

    std::vector<bool> _finished;
    std::size_t _remaining = 0;
    bool _started = false;
};

/// Runs an action `times` times in a row (each pass starts afresh from the node's state then).
class Repeat : public ActionInterval {
public:
    /// Null when `action` is null or runs forever.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override;
    FiniteTimeAction* getInnerAction() const { return _inner; }
    ~Repeat() override;

protected:
    Repeat() = default;
    bool init(FiniteTimeAction* action, unsigned int times);
    void advanceTo(double time);

    FiniteTimeAction* _inner = nullptr;
    double _passDuration = 0.0;
    unsigned int _times = 0;
    unsigned int _pass = 0;
    bool _passStarted = false;
    unsigned _run = 0;
};

/// Runs an action again and again, never completing; leftover time of a pass goes on to the
/// next. An action of 0 s runs once per step.
class RepeatForever : public ActionInterval {
public:
    /// Null when `action` is null.
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float) override {}
    bool isDone() const override { return false; }
    bool isForever() const override { return true; }
    ActionInterval* getInnerAction() const { return _inner; }
    ~RepeatForever() override;

protected:
    RepeatForever() = default;
    bool init(ActionInterval* action);

    ActionInterval* _inner = nullptr;
    bool _started = false;
    unsigned _run = 0;
};

/// Waits for its duration.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    void update(float) override {}

protected:
    DelayTime() = default;
};

}  // namespace engine
