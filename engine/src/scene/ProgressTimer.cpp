#include "engine/ProgressTimer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "engine/Sprite.h"

namespace engine {
namespace {

Vec2 clamp01(const Vec2& v) { return Vec2(std::clamp(v.x, 0.f, 1.f), std::clamp(v.y, 0.f, 1.f)); }

}  // namespace

ProgressTimer::ProgressTimer() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

ProgressTimer::~ProgressTimer() { ENGINE_SAFE_RELEASE(_sprite); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite given");
        return nullptr;
    }
    ProgressTimer* timer = createWithInit<ProgressTimer>();
    if (timer && !timer->initWithSprite(sprite)) return nullptr;
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setType(Type type) {
    if (type == Type::RADIAL) log("ProgressTimer: radial progress is drawn as a bar");
    _type = type;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { _midpoint = clamp01(midpoint); }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { _barChangeRate = clamp01(rate); }

void ProgressTimer::setPercentage(float percentage) {
    // NaN falls to 0 as well.
    _percentage = percentage >= 0.f ? std::min(percentage, 100.f) : 0.f;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    ENGINE_SAFE_RETAIN(sprite);
    ENGINE_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
}

Rect ProgressTimer::getVisibleRect() const {
    const float alpha = _percentage / 100.f;
    // Along an axis with rate 1 the bar is `alpha` long; with rate 0 it is the whole side.
    const Vec2 half = Vec2((1.f - _barChangeRate.x) + alpha * _barChangeRate.x,
                           (1.f - _barChangeRate.y) + alpha * _barChangeRate.y) * 0.5f;
    Vec2 lo = _midpoint - half, hi = _midpoint + half;
    // A bar that would stick out past an edge is slid back inside.
    auto fit = [](float& a, float& b) {
        if (a < 0.f) {
            b -= a;
            a = 0.f;
        }
        if (b > 1.f) {
            a -= b - 1.f;
            b = 1.f;
        }
        a = std::max(a, 0.f);
    };
    fit(lo.x, hi.x);
    fit(lo.y, hi.y);
    if (_reverse) {
        // The shown part moves to the other side of the midpoint.
        auto mirror = [](float& a, float& b, float rate) {
            if (rate <= 0.f) return;
            float na = 1.f - b, nb = 1.f - a;
            a = na;
            b = nb;
        };
        mirror(lo.x, hi.x, _barChangeRate.x);
        mirror(lo.y, hi.y, _barChangeRate.y);
    }
    const float w = _contentSize.width, h = _contentSize.height;
    return Rect(lo.x * w, lo.y * h, (hi.x - lo.x) * w, (hi.y - lo.y) * h);
}

void ProgressTimer::draw(RenderContext& context) {
    if (!_sprite || _percentage <= 0.f) return;
    const Rect visible = getVisibleRect();
    if (visible.size.width <= 0 || visible.size.height <= 0) return;
    const Color3B& own = context.getColor();
    const Color3B& pic = _sprite->getColor();
    const Color3B color(uint8_t(own.r * pic.r / 255), uint8_t(own.g * pic.g / 255), uint8_t(own.b * pic.b / 255));
    const uint8_t opacity = uint8_t(context.getOpacity() * _sprite->getOpacity() / 255);
    context.pushClipRect(visible);
    _sprite->drawPicture(context, color, opacity);
    context.popClip();
}

std::string ProgressTimer::getDescription() const {
    return "<ProgressTimer | tag = " + std::to_string(_tag) + ", percentage = " + std::to_string(_percentage) + ">";
}

}  // namespace engine
