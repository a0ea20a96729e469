#pragma once

#include "engine/ActionInterval.h"

namespace engine {

/// Easing curves: each maps progress t in [0, 1] to eased progress, 0 to 0 and 1 to 1 (some pass
/// outside [0, 1] in between: back and elastic overshoot).
namespace easing {
/// t^rate.
float in(float t, float rate);
/// t^(1/rate).
float out(float t, float rate);
/// In for the first half, out for the second, with the rate as exponent.
float inOut(float t, float rate);
/// Backs away first (overshoot 1.70158), then goes to the end.
float backIn(float t);
/// Overshoots the end (by 1.70158's curve), then settles on it.
float backOut(float t);
/// Springs past the end and settles, with the given period.
float elasticOut(float t, float period);
/// Falls to the end and bounces three times, smaller each time.
float bounceOut(float t);
}  // namespace easing

/// Wraps an interval action and bends its progress through an easing curve; it lasts as long as
/// the inner action. The progress sent at the very start and end is exactly 0 and 1.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return _inner; }
    ~ActionEase() override;

protected:
    ActionEase() = default;
    /// False for a null inner action or one that runs forever.
    bool initWithAction(ActionInterval* action);
    virtual float ease(float t) const = 0;

    ActionInterval* _inner = nullptr;
};

/// An easing with a rate (the exponent).
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return _rate; }

protected:
    bool initWithAction(ActionInterval* action, float rate);
    float _rate = 1.f;
};

/// Starts slowly: t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    EaseIn* clone() const override;

protected:
    float ease(float t) const override;
};

/// Ends slowly: t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    EaseOut* clone() const override;

protected:
    float ease(float t) const override;
};

/// Starts and ends slowly.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    EaseInOut* clone() const override;

protected:
    float ease(float t) const override;
};

/// Backs away a little before going.
class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;

protected:
    float ease(float t) const override;
};

/// Overshoots the end a little and comes back.
class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;

protected:
    float ease(float t) const override;
};

/// Springs past the end and settles.
class EaseElasticOut : public ActionEase {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    EaseElasticOut* clone() const override;
    float getPeriod() const { return _period; }

protected:
    float ease(float t) const override;
    float _period = 0.3f;
};

/// Falls to the end and bounces.
class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;

protected:
    float ease(float t) const override;
};

}  // namespace engine
