#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/RenderContext.h"
#include "engine/Touch.h"
#include "ui/UiDetail.h"

namespace engine::ui {

Slider::Slider()
    : _bar(std::make_unique<detail::Picture>()),
      _progress(std::make_unique<detail::Picture>()),
      _ballNormal(std::make_unique<detail::Picture>()),
      _ballPressed(std::make_unique<detail::Picture>()),
      _ballDisabled(std::make_unique<detail::Picture>()) {
    _ignoreSize = true;
}

Slider::~Slider() = default;

Slider* Slider::create() { return createWithInit<Slider>(); }

Slider* Slider::create(const std::string& barTextureName, const std::string& normalBallTextureName,
                       TextureResType texType) {
    Slider* slider = create();
    if (!slider) return nullptr;
    bool ok = slider->loadBarTexture(barTextureName, texType);
    ok = slider->loadSlidBallTextureNormal(normalBallTextureName, texType) && ok;
    return ok ? slider : nullptr;  // autoreleased: the pool takes a failed one back
}

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Slider::loadBarTexture(const std::string& name, TextureResType texType) {
    if (!_bar->load(name, texType == TextureResType::PLIST, "Slider")) return false;
    updateContentSizeWithTextureSize(getVirtualRendererSize());
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& name, TextureResType texType) {
    return _progress->load(name, texType == TextureResType::PLIST, "Slider");
}

bool Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                                  TextureResType texType) {
    bool ok = loadSlidBallTextureNormal(normal, texType);
    ok = loadSlidBallTexturePressed(pressed, texType) && ok;
    return loadSlidBallTextureDisabled(disabled, texType) && ok;
}

bool Slider::loadSlidBallTextureNormal(const std::string& name, TextureResType texType) {
    return _ballNormal->load(name, texType == TextureResType::PLIST, "Slider");
}

bool Slider::loadSlidBallTexturePressed(const std::string& name, TextureResType texType) {
    return _ballPressed->load(name, texType == TextureResType::PLIST, "Slider");
}

bool Slider::loadSlidBallTextureDisabled(const std::string& name, TextureResType texType) {
    return _ballDisabled->load(name, texType == TextureResType::PLIST, "Slider");
}

// --- Value ------------------------------------------------------------------------------------

void Slider::setMinimumValue(float value) {
    _minimum = value;
    if (_maximum < _minimum) _maximum = _minimum;
    _value = std::clamp(_value, _minimum, _maximum);
}

void Slider::setMaximumValue(float value) {
    _maximum = std::max(value, _minimum);
    _value = std::clamp(_value, _minimum, _maximum);
}

void Slider::setValue(float value) {
    _value = std::clamp(value, _minimum, _maximum);
    report(EventType::ON_PERCENTAGE_CHANGED);
}

float Slider::fraction() const { return _maximum > _minimum ? (_value - _minimum) / (_maximum - _minimum) : 0.f; }

int Slider::getPercent() const { return static_cast<int>(std::floor(fraction() * _maxPercent + 1e-4f)); }

void Slider::setPercent(int percent) {
    percent = std::clamp(percent, 0, _maxPercent);
    _value = _maxPercent > 0 ? _minimum + (_maximum - _minimum) * percent / _maxPercent : _minimum;
}

void Slider::setMaxPercent(int maxPercent) { _maxPercent = std::max(0, maxPercent); }

void Slider::report(EventType type) {
    if (!_sliderCallback) return;
    detail::RefGuard guard(this);
    ccSliderCallback callback = _sliderCallback;
    callback(this, type);
}

// --- Touch ------------------------------------------------------------------------------------

Vec2 Slider::getBallPosition() const { return Vec2(fraction() * _contentSize.width, _contentSize.height * 0.5f); }

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    if (_ballNormal->empty()) return false;
    AffineTransform toWorld = getNodeToWorldTransform();
    if (toWorld.a * toWorld.d - toWorld.b * toWorld.c == 0.f) return false;
    Vec2 local = toWorld.invert().apply(worldPoint);
    Size ball = _ballNormal->size();
    Vec2 centre = getBallPosition();
    return Rect(centre.x - ball.width / 2, centre.y - ball.height / 2, ball.width, ball.height).containsPoint(local);
}

void Slider::slideTo(const Vec2& worldPoint) {
    if (_contentSize.width <= 0.f) return;
    Vec2 local = convertToNodeSpace(worldPoint);
    float f = std::clamp(local.x / _contentSize.width, 0.f, 1.f);
    float value = _minimum + (_maximum - _minimum) * f;
    if (value == _value) return;
    _value = value;
    report(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    detail::RefGuard guard(this);
    report(EventType::ON_SLIDEBALL_DOWN);
    if (_pressedTouch == touch) slideTo(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    if (touch != _pressedTouch) return;
    detail::RefGuard guard(this);
    Widget::onTouchMoved(touch, event);
    if (touch == _pressedTouch) slideTo(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    if (touch != _pressedTouch) return;
    detail::RefGuard guard(this);
    Widget::onTouchEnded(touch, event);
    report(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    if (touch != _pressedTouch) return;
    detail::RefGuard guard(this);
    Widget::onTouchCancelled(touch, event);
    report(EventType::ON_SLIDEBALL_CANCEL);
}

// --- Drawing ----------------------------------------------------------------------------------

Size Slider::getVirtualRendererSize() const { return _bar->size(); }

void Slider::draw(RenderContext& context) {
    const Color3B colour = context.getColor();
    const uint8_t opacity = context.getOpacity();
    const bool disabled = !_enabled || !_bright;
    const Rect box(Vec2::ZERO, _contentSize);
    detail::drawPicture(context, *_bar, box, false, colour, opacity, disabled);
    const float f = fraction();
    if (!_progress->empty() && f > 0.f) {
        // The progress picture is cut at the thumb, not squeezed.
        Rect source = _progress->rect();
        source.size.width *= f;
        detail::drawPicture(context, _progress->texture(), source, _progress->rotated(),
                            Rect(0.f, 0.f, _contentSize.width * f, _contentSize.height), false, colour, opacity);
    }
    detail::Picture* ball = _ballNormal.get();
    if (disabled && !_ballDisabled->empty())
        ball = _ballDisabled.get();
    else if (_highlighted && !_ballPressed->empty())
        ball = _ballPressed.get();
    if (!ball->empty()) {
        Size s = ball->size();
        Vec2 c = getBallPosition();
        detail::drawPicture(context, *ball, Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height), false,
                            colour, opacity, disabled && _ballDisabled->empty());
    }
}

std::string Slider::getDescription() const {
    return "<Slider | tag = " + std::to_string(_tag) + ", value = " + std::to_string(_value) + ">";
}

}  // namespace engine::ui
