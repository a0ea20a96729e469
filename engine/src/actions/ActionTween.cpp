/*
 * Changes node properties over time: a start reads the current value, and each update writes the
 * value for progress t. Actions with an absolute end write between start and end, overwriting what
 * others did in between. The relative moves, turns, jumps and curves compare the node with what
 * they last wrote and add the difference to their start, so several can run on one node together.
 * A start must come before the updates, which rely on the values it reads. Progress may go below 0
 * or above 1 under an easing curve.
 */
#include "engine/ActionTween.h"

#include <algorithm>
#include <cmath>

#include "actions/ActionDetail.h"
#include "engine/ActionTargets.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

using detail::lerp;
using detail::toByte;

namespace {

// Works on each axis through the scalar version, so the ends are exact here too.
Vec2 lerp(const Vec2& a, const Vec2& b, float t) {
    return {detail::lerp(a.x, b.x, t), detail::lerp(a.y, b.y, t)};
}

/// Point at t on the cubic curve from the origin through c1 and c2 to end.
Vec2 bezierAt(const BezierConfig& c, float t) {
    // The weight of the first point is left out because that point is the origin. At t = 0.5 the
    // others weigh 0.375, 0.375 and 0.125.
    const float u = 1.f - t;
    const float b1 = 3.f * t * u * u;
    const float b2 = 3.f * t * t * u;
    const float b3 = t * t * t;
    return c.controlPoint_1 * b1 + c.controlPoint_2 * b2 + c.endPosition * b3;
}

}  // namespace

// --- Move -------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new (std::nothrow) MoveBy();
    if (action) action->_delta = delta;
    return finishCreate(action, action && action->initWithDuration(duration));
}
MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update sees no outside movement.
    _start = _previous = target ? target->getPosition() : Vec2();
}

// With a start at 0 and a delta of 100, t = 0.5 sets 50. If something else then moves the node to
// 60, the start becomes 10 and t = 0.6 sets 70, so both movements count.
void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since the last update (another move, the app) shifts the start.
    _start += _target->getPosition() - _previous;
    _target->setPosition(_start + _delta * t);
    // Read back from the node instead of reusing the computed value, so a position the node
    // adjusts or rounds is not taken for outside movement.
    _previous = _target->getPosition();
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new (std::nothrow) MoveTo();
    if (action) action->_end = position;
    return finishCreate(action, action && action->initWithDuration(duration));
}
MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getPosition() : Vec2();
}

// Writes an absolute position, so a move made by others between updates is lost.
void MoveTo::update(float t) {
    if (_target) _target->setPosition(lerp(_start, _end, t));
}

// --- Scale ------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new (std::nothrow) ScaleTo();
    if (action) {
        action->_endX = scaleX;
        action->_endY = scaleY;
    }
    return finishCreate(action, action && action->initWithDuration(duration));
}
ScaleTo* ScaleTo::clone() const {
    return create(_duration, _endX, _endY);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        _startX = target->getScaleX();
        _startY = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (!_target) return;
    _target->setScaleX(lerp(_startX, _endX, t));
    _target->setScaleY(lerp(_startY, _endY, t));
}

// One factor for both axes.
ScaleBy* ScaleBy::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new (std::nothrow) ScaleBy();
    if (action) {
        action->_factorX = scaleX;
        action->_factorY = scaleY;
    }
    return finishCreate(action, action && action->initWithDuration(duration));
}
ScaleBy* ScaleBy::clone() const {
    return create(_duration, _factorX, _factorY);
}

// Turns the factors into an absolute end, then relies on the update of ScaleTo. A scale of 2 with
// factor 1.5 ends at 3, and a second run starts there and ends at 4.5. Scaling done by others
// during the run is overwritten.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale that the base call has just read.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

// --- Rotate -----------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* action = new (std::nothrow) RotateTo();
    if (action) action->_end = degrees;
    return finishCreate(action, action && action->initWithDuration(duration));
}
RotateTo* RotateTo::clone() const {
    return create(_duration, _end);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getRotation() : 0.f;
}

// Follows the plain numbers and does not look for the shorter way round: from 350 to 10 the node
// turns back by 340 degrees.
void RotateTo::update(float t) {
    if (_target) _target->setRotation(lerp(_start, _end, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* action = new (std::nothrow) RotateBy();
    if (action) action->_delta = degrees;
    return finishCreate(action, action && action->initWithDuration(duration));
}
RotateBy* RotateBy::clone() const {
    return create(_duration, _delta);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target ? target->getRotation() : 0.f;
}

void RotateBy::update(float t) {
    if (!_target) return;
    // Adds whatever turned the node since the last update, so two relative turns on one node add
    // up.
    _start += _target->getRotation() - _previous;
    _target->setRotation(_start + _delta * t);
    _previous = _target->getRotation();
}

// --- Fade and tint ----------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new (std::nothrow) FadeTo();
    if (action) action->_end = opacity;
    return finishCreate(action, action && action->initWithDuration(duration));
}
FadeTo* FadeTo::clone() const {
    return create(_duration, _end);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target ? target->getOpacity() : 255;
}

void FadeTo::update(float t) {
    if (!_target) return;
    // The end is written as stored; in between the value is rounded, so a fade from 255 to 0 gives
    // 191 at t = 0.25. The clamp in toByte matters when a curve overshoots, as a float outside the
    // byte range has no defined conversion.
    _target->setOpacity(t == 1.f ? _end : toByte(lerp(float(_start), float(_end), t)));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new (std::nothrow) FadeIn();
    // Only the end is fixed. The fade begins at the opacity the node has when the action starts,
    // so a node already at 255 shows no change.
    if (action) action->_end = 255;
    return finishCreate(action, action && action->initWithDuration(duration));
}
FadeIn* FadeIn::clone() const {
    return create(_duration);
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new (std::nothrow) FadeOut();
    // Like the fade in, this starts from the node's current opacity and not from 255.
    if (action) action->_end = 0;
    return finishCreate(action, action && action->initWithDuration(duration));
}
FadeOut* FadeOut::clone() const {
    return create(_duration);
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B(r, g, b));
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* action = new (std::nothrow) TintTo();
    if (action) action->_end = color;
    return finishCreate(action, action && action->initWithDuration(duration));
}
TintTo* TintTo::clone() const {
    return create(_duration, _end);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // White stands in when there is no target; update then returns before using it.
    _start = target ? target->getColor() : Color3B::WHITE;
}

void TintTo::update(float t) {
    if (!_target) return;
    if (t == 1.f) {
        _target->setColor(_end);
        return;
    }
    // Each channel is mixed, rounded and clamped by itself, so an overshooting curve stops at 0 or
    // 255 and does not wrap round.
    _target->setColor(Color3B(toByte(lerp(float(_start.r), float(_end.r), t)),
                              toByte(lerp(float(_start.g), float(_end.g), t)),
                              toByte(lerp(float(_start.b), float(_end.b), t))));
}

// --- Jump -------------------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* action = new (std::nothrow) JumpBy();
    if (action) {
        action->_delta = delta;
        action->_height = height;
        // A negative count becomes 0, which keeps phase and hop at 0 and leaves a straight move.
        action->_jumps = std::max(0, jumps);
    }
    return finishCreate(action, action && action->initWithDuration(duration));
}
JumpBy* JumpBy::clone() const {
    return create(_duration, _delta, _height, _jumps);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target ? target->getPosition() : Vec2();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // Each hop is a parabola of the given height over 1 / jumps of the time.
    const float phase = std::fmod(t * static_cast<float>(_jumps), 1.f);
    // The product phase * (1 - phase) peaks at 0.25, so the factor 4 makes the peak equal to the
    // height. With two jumps, t = 0.25 is the middle of the first hop, and at t = 1 the phase is
    // back at 0, so the node lands.
    const float hop = _height * 4.f * phase * (1.f - phase);
    // The relative form follows outside movement. The absolute form must arrive at a fixed point,
    // so it keeps its start and writes the exact end at t = 1, free of the rounding in start plus
    // delta.
    if (_relative) {
        _start += _target->getPosition() - _previous;
    } else if (t == 1.f) {
        _target->setPosition(_end);
        return;
    }
    _target->setPosition(_start + Vec2(_delta.x * t, _delta.y * t + hop));
    _previous = _target->getPosition();
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    auto* action = new (std::nothrow) JumpTo();
    if (action) {
        action->_end = position;
        action->_height = height;
        action->_jumps = std::max(0, jumps);
        // Switches the inherited update to the absolute form.
        action->_relative = false;
    }
    return finishCreate(action, action && action->initWithDuration(duration));
}
JumpTo* JumpTo::clone() const {
    // Built from the fixed end and not from the delta, which depends on where the last start found
    // the node.
    return create(_duration, _end, _height, _jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // Must follow the base call, which reads the start position. The delta is worked out anew on
    // each start, so a repeat from another place still reaches the same end.
    _delta = _end - _start;
}

// --- Bezier -----------------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* action = new (std::nothrow) BezierBy();
    if (action) action->_config = config;
    return finishCreate(action, action && action->initWithDuration(duration));
}
BezierBy* BezierBy::clone() const {
    return create(_duration, _config);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target ? target->getPosition() : Vec2();
}

// The curve is relative to the origin, so the start is added to each point. As with the jump, the
// relative form takes in outside movement and the absolute form sets its end directly.
void BezierBy::update(float t) {
    if (!_target) return;
    if (_relative) {
        _start += _target->getPosition() - _previous;
    } else if (t == 1.f) {
        _target->setPosition(_end);
        return;
    }
    _target->setPosition(_start + (t == 1.f ? _config.endPosition : bezierAt(_config, t)));
    _previous = _target->getPosition();
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* action = new (std::nothrow) BezierTo();
    if (action) {
        // Keeps the absolute points unchanged; the start derives the relative ones from them. The
        // clone also uses these, so it does not depend on where this action began.
        action->_toConfig = config;
        action->_end = config.endPosition;
        action->_relative = false;
    }
    return finishCreate(action, action && action->initWithDuration(duration));
}
BezierTo* BezierTo::clone() const {
    return create(_duration, _toConfig);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    // Moves the three points so that the node's position becomes the origin bezierAt expects. With
    // a start at (10, 0), an absolute end of (50, 20) becomes (40, 20).
    _config.endPosition = _toConfig.endPosition - _start;
    _config.controlPoint_1 = _toConfig.controlPoint_1 - _start;
    _config.controlPoint_2 = _toConfig.controlPoint_2 - _start;
}

// --- Blink ------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    auto* action = new (std::nothrow) Blink();
    // At least one blink, since update divides by the count.
    if (action) action->_times = std::max(1, times);
    return finishCreate(action, action && action->initWithDuration(duration));
}
Blink* Blink::clone() const {
    return create(_duration, _times);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Blinking flips against this state, so a hidden node flashes into view and ends hidden again.
    _originalVisible = target ? target->isVisible() : true;
}

void Blink::update(float t) {
    if (!_target) return;
    // At both ends, and beyond them under an overshooting curve, the node has its original state.
    if (t >= 1.f || t <= 0.f) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each blink takes one slice, flipped in the first half and original in the second. With two
    // blinks a slice is 0.5: t = 0.1 is flipped, 0.3 original and 0.6 flipped again.
    const float slice = 1.f / static_cast<float>(_times);
    const bool firstHalf = std::fmod(t, slice) <= slice * 0.5f;
    _target->setVisible(firstHalf ? !_originalVisible : _originalVisible);
}

void Blink::stop() {
    // Restores the state when the action is stopped in mid-blink. This must come before the base
    // stop, which clears the target.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

// --- Progress ---------------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new (std::nothrow) ProgressTo();
    if (action) action->_end = percentage;
    return finishCreate(action, action && action->initWithDuration(duration));
}
ProgressTo* ProgressTo::clone() const {
    return create(_duration, _end);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The percentage belongs to a separate interface. A target without it is logged once per
    // start, and the action then runs out its time without effect.
    _progress = dynamic_cast<ProgressTarget*>(target);
    if (target && !_progress) log("ProgressTo: the target shows no percentage; nothing to do");
    // Starts from the percentage now shown, so a new action picks up where an interrupted one
    // stopped.
    _start = _progress ? _progress->getPercentage() : 0.f;
}

void ProgressTo::update(float t) {
    // The value is not clamped here, so an overshooting curve can pass on a percentage beyond the
    // end.
    if (_target && _progress) _progress->setPercentage(lerp(_start, _end, t));
}

}  // namespace engine
