/*
 * Bends the progress of an inner action by passing it through a curve. The easing functions are
 * plain maths on t, and each ease class picks one through ease. ActionEase takes over the inner
 * action's duration and drives it through start, update and stop, never through step, so the inner
 * action's own clock stands still. A curve may leave the range 0 to 1 on the way, and that value
 * reaches the inner action unclamped.
 */
#include "engine/ActionEase.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace easing {

namespace {
constexpr float kBackOvershoot = 1.70158f;
/// t^e, extended oddly below 0 so a swing before the start (a nested curve) stays a number.
float power(float t, float e) {
    // std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken out
    // first: power(-0.25, 0.5) is -0.5.
    return t < 0.f ? -std::pow(-t, e) : std::pow(t, e);
}
}  // namespace

float in(float t, float rate) {
    return power(t, rate);
}

// The reciprocal exponent makes this the inverse of in: at rate 2, in maps 0.5 to 0.25 and out
// maps 0.25 to 0.5.
float out(float t, float rate) {
    return power(t, 1.f / rate);
}

// Each half is a power curve squeezed into half the range, the second turned around so they meet
// at 0.5. At rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
float inOut(float t, float rate) {
    t *= 2.f;
    if (t < 1.f) return 0.5f * power(t, rate);
    return 1.f - 0.5f * power(2.f - t, rate);
}

// Dips to about -0.1 near t = 0.42 before it rises to 1, so the inner action first moves
// backwards.
float backIn(float t) {
    return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
}

// The same curve turned around: it rises to about 1.1 near t = 0.58, then settles at 1.
float backOut(float t) {
    t -= 1.f;
    return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}

// A sine wave that dies away around 1. The shift of a quarter period makes the wave start at -1,
// so the curve begins at 0. With a period of 0.3 it first crosses 1 at t = 0.075.
float elasticOut(float t, float period) {
    if (t <= 0.f || t >= 1.f) return t;
    const float shift = period / 4.f;
    return std::pow(2.f, -10.f * t) * std::sin((t - shift) * 2.f * std::numbers::pi_v<float> / period) + 1.f;
}

// Four parabolas that meet at 1, at t = 1 / 2.75, 2 / 2.75 and 2.5 / 2.75. Between them the value
// falls back to 0.75, 0.9375 and 0.984375, and k is 2.75 squared so that the first one just
// reaches 1.
float bounceOut(float t) {
    constexpr float k = 7.5625f;
    if (t < 1.f / 2.75f) return k * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

}  // namespace easing

// --- ActionEase -------------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* action) {
    // An endless action has no end for the curve to map progress onto.
    if (!action || action->isForever()) return false;
    // Retained before the release below, in case both are the same action.
    action->retain();
    ENGINE_SAFE_RELEASE(_inner);
    _inner = action;
    return initWithDuration(action->getDuration());
}

ActionEase::~ActionEase() {
    ENGINE_SAFE_RELEASE(_inner);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The target serves as the started flag. The base stop clears it, so a second stop does not
    // reach the inner action.
    if (_target) _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The ends are exact whatever the curve's rounding.
    _inner->update(t == 0.f ? 0.f : t == 1.f ? 1.f : ease(t));
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    // An unusable rate falls back to 1, which makes the power curves a straight line and avoids a
    // division by zero in out.
    _rate = (std::isfinite(rate) && rate > 0.f) ? rate : 1.f;
    return ActionEase::initWithAction(action);
}

// --- The curves -------------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* ease = new (std::nothrow) EaseIn();
    return finishCreate(ease, ease && ease->initWithAction(action, rate));
}
EaseIn* EaseIn::clone() const {
    // The inner action is cloned as well, because it holds running state that two eases must not
    // share.
    return create(_inner->clone(), _rate);
}
float EaseIn::ease(float t) const {
    return easing::in(t, _rate);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* ease = new (std::nothrow) EaseOut();
    return finishCreate(ease, ease && ease->initWithAction(action, rate));
}
EaseOut* EaseOut::clone() const {
    return create(_inner->clone(), _rate);
}
float EaseOut::ease(float t) const {
    return easing::out(t, _rate);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    auto* ease = new (std::nothrow) EaseInOut();
    return finishCreate(ease, ease && ease->initWithAction(action, rate));
}
EaseInOut* EaseInOut::clone() const {
    return create(_inner->clone(), _rate);
}
float EaseInOut::ease(float t) const {
    return easing::inOut(t, _rate);
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseBackIn();
    return finishCreate(ease, ease && ease->initWithAction(action));
}
EaseBackIn* EaseBackIn::clone() const {
    return create(_inner->clone());
}
float EaseBackIn::ease(float t) const {
    return easing::backIn(t);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseBackOut();
    return finishCreate(ease, ease && ease->initWithAction(action));
}
EaseBackOut* EaseBackOut::clone() const {
    return create(_inner->clone());
}
float EaseBackOut::ease(float t) const {
    return easing::backOut(t);
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    auto* ease = new (std::nothrow) EaseElasticOut();
    // The curve divides by the period, so zero, negative and non-finite values are replaced before
    // the action can run.
    if (ease) ease->_period = (std::isfinite(period) && period > 0.f) ? period : 0.3f;
    return finishCreate(ease, ease && ease->initWithAction(action));
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(_inner->clone(), _period);
}
float EaseElasticOut::ease(float t) const {
    return easing::elasticOut(t, _period);
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    auto* ease = new (std::nothrow) EaseBounceOut();
    return finishCreate(ease, ease && ease->initWithAction(action));
}
EaseBounceOut* EaseBounceOut::clone() const {
    return create(_inner->clone());
}
float EaseBounceOut::ease(float t) const {
    return easing::bounceOut(t);
}

}  // namespace engine
