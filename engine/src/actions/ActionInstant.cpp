/*
 * Changes a node at one moment: showing, hiding, placing, flipping or removing it, or calling a
 * function. The work sits in update, which ignores its progress argument, because a plain step and
 * the composites both reach it with the value 1. The node actions do nothing while they have no
 * target. A clone is built through create from the same settings and carries no running state.
 */
#include "engine/ActionInstant.h"

#include "actions/ActionDetail.h"
#include "engine/ActionTargets.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

Show* Show::create() {
    auto* action = new (std::nothrow) Show();
    return finishCreate(action, action != nullptr);
}
Show* Show::clone() const {
    return create();
}
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    auto* action = new (std::nothrow) Hide();
    return finishCreate(action, action != nullptr);
}
Hide* Hide::clone() const {
    return create();
}
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() {
    auto* action = new (std::nothrow) ToggleVisibility();
    return finishCreate(action, action != nullptr);
}
ToggleVisibility* ToggleVisibility::clone() const {
    return create();
}
// Depends on the current state, so unlike showing and hiding, a second run undoes the first.
void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& position) {
    auto* action = new (std::nothrow) Place();
    if (action) action->_position = position;
    return finishCreate(action, action != nullptr);
}
Place* Place::clone() const {
    return create(_position);
}
void Place::update(float) {
    if (_target) _target->setPosition(_position);
}

FlipX* FlipX::create(bool flipped) {
    auto* action = new (std::nothrow) FlipX();
    if (action) action->_flipped = flipped;
    return finishCreate(action, action != nullptr);
}
FlipX* FlipX::clone() const {
    return create(_flipped);
}
void FlipX::update(float) {
    if (!_target) return;
    // Only some nodes can be flipped, so the target is asked at run time. One that cannot is
    // logged and the action still completes.
    if (auto* flippable = dynamic_cast<Flippable*>(_target)) {
        flippable->setFlippedX(_flipped);
    } else {
        log("FlipX: the target cannot be flipped; left as it is");
    }
}

FlipY* FlipY::create(bool flipped) {
    auto* action = new (std::nothrow) FlipY();
    if (action) action->_flipped = flipped;
    return finishCreate(action, action != nullptr);
}
FlipY* FlipY::clone() const {
    return create(_flipped);
}
void FlipY::update(float) {
    if (!_target) return;
    if (auto* flippable = dynamic_cast<Flippable*>(_target)) {
        flippable->setFlippedY(_flipped);
    } else {
        log("FlipY: the target cannot be flipped; left as it is");
    }
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new (std::nothrow) RemoveSelf();
    if (action) action->_cleanup = cleanup;
    return finishCreate(action, action != nullptr);
}
RemoveSelf* RemoveSelf::clone() const {
    return create(_cleanup);
}
void RemoveSelf::update(float) {
    if (!_target) return;
    // Removing the node can stop its actions and release this one while its update is still
    // running. Nothing after the removal reads the target, which may be gone.
    detail::KeepAlive keep(this);
    _target->removeFromParentAndCleanup(_cleanup);
}

CallFunc* CallFunc::create(std::function<void()> func) {
    auto* action = new (std::nothrow) CallFunc();
    if (action) action->_func = std::move(func);
    return finishCreate(action, action != nullptr);
}
CallFunc* CallFunc::clone() const {
    // Copies the function object: values captured by copy are duplicated, while captured pointers
    // and references still lead to the same objects.
    return create(_func);
}
// Runs without looking at the target, so it also works for an action that has none.
void CallFunc::update(float) {
    // Calling an empty std::function throws, so an empty one makes the action do nothing.
    if (!_func) return;
    // The function may stop or release this action, which would destroy the function object during
    // its own call.
    detail::KeepAlive keep(this);
    _func();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> func) {
    auto* action = new (std::nothrow) CallFuncN();
    if (action) action->_func = std::move(func);
    return finishCreate(action, action != nullptr);
}
CallFuncN* CallFuncN::clone() const {
    return create(_func);
}
void CallFuncN::update(float) {
    if (!_func) return;
    detail::KeepAlive keep(this);
    // The node is passed as it stands, so the function must accept null if the action can be
    // updated without a target.
    _func(_target);
}

}  // namespace engine
