#pragma once

#include <cstdint>

#include "engine/ActionInterval.h"
#include "engine/Color.h"
#include "engine/Geometry.h"

namespace engine {

class ProgressTarget;

// Interval actions that move a node property from its value at the start to an end value,
// linearly in t (an easing wrapper bends t). Start values are read in `startWithTarget` (when the
// action is run, or when a sequence reaches it). "To" actions end exactly on the end value; "By"
// actions add their change to the start value, and the moves and turns among them add up when
// several run at once on one node (as does a position set while they run).

/// Moves by `delta` from the position at the start.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    Vec2 _delta;
    Vec2 _start;
    Vec2 _previous;
};

/// Moves to `position`.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    Vec2 _end;
    Vec2 _start;
};

/// Scales to `scale` (both axes) or to (`scaleX`, `scaleY`).
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    float _endX = 1.f, _endY = 1.f;
    float _startX = 1.f, _startY = 1.f;
};

/// Multiplies the scale at the start by `scale` (or per axis).
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    ScaleBy* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
    float _factorX = 1.f, _factorY = 1.f;
};

/// Rotates to `degrees` (clockwise) literally: from 0 to 720 is two full turns, no shortest way.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    float _end = 0.f;
    float _start = 0.f;
};

/// Rotates by `degrees` (clockwise) from the rotation at the start.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    float _delta = 0.f;
    float _start = 0.f;
    float _previous = 0.f;
};

/// Changes the opacity to `opacity`; in-between values are rounded, the end value is exact.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    uint8_t _end = 255;
    uint8_t _start = 255;
};

/// Fades to opacity 255 from the opacity at the start.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

protected:
    FadeIn() = default;
};

/// Fades to opacity 0 from the opacity at the start.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

protected:
    FadeOut() = default;
};

/// Changes the colour to (r, g, b); in-between values are rounded, the end colour is exact.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    Color3B _end;
    Color3B _start;
};

/// Moves by `delta` in `jumps` parabolic hops of `height` points; a delta of zero jumps in place.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    Vec2 _delta;
    float _height = 0.f;
    int _jumps = 1;
    Vec2 _start;
    Vec2 _previous;
    /// False for JumpTo: no adding up with other moves, and the end is exact.
    bool _relative = true;
    Vec2 _end;
};

/// Jumps to `position`; a jump to the node's own position is a jump in place.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    JumpTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;
};

/// The end point and the two control points of a cubic Bézier curve.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

/// Moves along a cubic Bézier curve whose points are offsets from the position at the start.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    BezierBy* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierBy() = default;
    BezierConfig _config;
    Vec2 _start;
    Vec2 _previous;
    /// False for BezierTo: no adding up with other moves, and the end is exact.
    bool _relative = true;
    Vec2 _end;
};

/// Moves along a cubic Bézier curve from the position at the start through absolute control
/// points to an absolute end point.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;

protected:
    BezierTo() = default;
    BezierConfig _toConfig;
};

/// Blinks `times` times: each blink hides (or, for a node hidden at the start, shows) the node
/// for the first half of its slice. Ends, or stops, with the visibility it began with.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    Blink* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

protected:
    Blink() = default;
    int _times = 1;
    bool _originalVisible = true;
};

/// Moves a ProgressTarget's percentage to `percentage` from its value at the start. Several may
/// run on one target at once; each frame the last one stepped sets the value.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    float _end = 100.f;
    float _start = 0.f;
    ProgressTarget* _progress = nullptr;
};

}  // namespace engine
