#pragma once

#include <new>

#include "engine/Ref.h"

namespace engine {

class Node;

/// Base of every action. The action manager calls `startWithTarget` when the action is run on a
/// node, then `step(dt)` once per action tick until `isDone()`, then `stop()`.
///
/// First tick: `runAction` never steps the action; the first step comes at the next action tick
/// with the time since the call as its dt, and every dt counts (the first one too). An action of
/// 0 s, or an instant, completes in its first step. `stop()` may be called from inside the
/// action's own `step` (a call step that stops its node's actions or removes the node); composites
/// then stop at once. Running an action again (after it finished or was stopped) starts it afresh.
/// Main thread only.
class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    /// A fresh copy that can run on another node.
    virtual Action* clone() const = 0;
    /// Called once before the first step; the action captures its start values here.
    virtual void startWithTarget(Node* target);
    /// Called after the last step, or when the action is stopped early.
    virtual void stop();
    /// True once the action has finished (the base answers true). Intervals and instants answer
    /// false before their first step.
    virtual bool isDone() const;
    /// Advances the action by dt seconds.
    virtual void step(float dt) = 0;
    /// Sets the action's state at progress t in [0, 1].
    virtual void update(float t);

    Node* getTarget() const { return _target; }
    void setTarget(Node* target) { _target = target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;
    /// Ends the nothrow creation idiom: autoreleases `action` when `ok`, deletes it otherwise.
    template <class T>
    static T* finishCreate(T* action, bool ok) {
        if (action && ok) {
            action->autorelease();
            return action;
        }
        delete action;
        return nullptr;
    }

    Node* _originalTarget = nullptr;
    Node* _target = nullptr;
    int _tag = INVALID_TAG;
};

/// An action with a duration (0 for instants).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    FiniteTimeAction* clone() const override = 0;

protected:
    float _duration = 0.f;
};

}  // namespace engine
