#pragma once

#include <functional>

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

/// An action of no duration: its first step applies it (`update(1)`) and completes it.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void step(float dt) override;
    void startWithTarget(Node* target) override;
    ActionInstant* clone() const override = 0;

protected:
    ActionInstant() = default;
    bool _done = false;
};

/// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    void update(float t) override;

protected:
    Show() = default;
};

/// Hides the target.
class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

/// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

/// Sets the target's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

protected:
    Place() = default;
    Vec2 _position;
};

/// Mirrors the target horizontally (a Flippable target; others log and stay as they are).
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    FlipX* clone() const override;
    void update(float t) override;

protected:
    FlipX() = default;
    bool _flipped = false;
};

/// Mirrors the target vertically (a Flippable target; others log and stay as they are).
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    FlipY* clone() const override;
    void update(float t) override;

protected:
    FlipY() = default;
    bool _flipped = false;
};

/// Removes the target from its parent, with clean-up by default (which stops this action's
/// sequence too: later steps do not run).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

protected:
    RemoveSelf() = default;
    bool _cleanup = true;
};

/// Calls a closure. The closure may stop the node's actions, run new ones, or remove the node
/// (with clean-up); the action and the closure stay alive until it returns.
class CallFunc : public ActionInstant {
public:
    /// An empty closure does nothing.
    static CallFunc* create(std::function<void()> func);
    CallFunc* clone() const override;
    void update(float t) override;

protected:
    CallFunc() = default;
    std::function<void()> _func;
};

/// Calls a closure with the target node; same guarantees as CallFunc.
class CallFuncN : public ActionInstant {
public:
    /// An empty closure does nothing.
    static CallFuncN* create(std::function<void(Node*)> func);
    CallFuncN* clone() const override;
    void update(float t) override;

protected:
    CallFuncN() = default;
    std::function<void(Node*)> _func;
};

}  // namespace engine
