#pragma once

#include "engine/ActionTargets.h"
#include "engine/Node.h"

namespace engine {

class Sprite;

/// Shows part of a sprite's picture as a bar that grows with the percentage (ProgressTo drives
/// it). The bar grows from `midpoint` (content units) along the axes whose `barChangeRate` is 1:
/// midpoint (0, 0.5) with rate (1, 0) fills from the left, (1, 0.5) from the right, (0.5, 0)
/// with rate (0, 1) from the bottom. The content size is the sprite's; the sprite's picture,
/// flip, colour and opacity are drawn under the timer's own displayed colour and opacity (the
/// sprite's position is not used). Only the bar type is drawn. Main thread only.
class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { RADIAL, BAR };

    /// A bar over the sprite (retained); null and a log line for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    /// Only BAR is drawn; RADIAL is taken as BAR with a log line.
    void setType(Type type);
    Type getType() const { return _type; }
    /// Clamped to 0..1 on each axis.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    /// Clamped to 0..1 on each axis.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    /// Clamped to 0..100; the clamped value is what is drawn and read back.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return _percentage; }
    /// Grows the bar the other way (from the far side of the midpoint).
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    /// The part of the content shown now, in content space.
    Rect getVisibleRect() const;

    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    ProgressTimer();

    Sprite* _sprite = nullptr;
    Type _type = Type::BAR;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.f, 1.f};
    float _percentage = 0.f;
    bool _reverse = false;
};

}  // namespace engine
