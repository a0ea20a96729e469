#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

namespace detail {
class Picture;
}

/// A track with a thumb. The value runs from the minimum (left end) to the maximum (right
/// end), 0 to 100 by default; the percent is the value's place between them on a scale of
/// 0 to the maximum percent (100). The content size is the track picture's size; the
/// progress picture covers the track from its left end up to the thumb (cut, not squeezed).
///
/// Touch is on: a touch on the track or the thumb moves the thumb to the finger, and dragging
/// follows it. ON_PERCENTAGE_CHANGED is reported for every touch movement that changes the
/// value and for every `setValue` call (so an initial `setValue` reports once); `setPercent`
/// reports nothing. ON_SLIDEBALL_DOWN / UP / CANCEL report the touch itself.
class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED = 0, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref* sender, EventType type)>;

    static Slider* create();
    /// A slider of a track and a thumb; null and a log line when a named picture cannot be loaded.
    static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName,
                          TextureResType texType = TextureResType::LOCAL);
    ~Slider() override;
    bool init() override;

    /// Each returns whether the picture was loaded ("" removes it; a failure keeps the old one).
    bool loadBarTexture(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadProgressBarTexture(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType texType = TextureResType::LOCAL);
    bool loadSlidBallTextureNormal(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadSlidBallTexturePressed(const std::string& name, TextureResType texType = TextureResType::LOCAL);
    bool loadSlidBallTextureDisabled(const std::string& name, TextureResType texType = TextureResType::LOCAL);

    /// The range; the value is clamped into it again. A maximum below the minimum is raised to it.
    void setMinimumValue(float value);
    float getMinimumValue() const { return _minimum; }
    void setMaximumValue(float value);
    float getMaximumValue() const { return _maximum; }
    /// Sets the value (clamped) and reports ON_PERCENTAGE_CHANGED, changed or not.
    void setValue(float value);
    float getValue() const { return _value; }

    /// The value's place on 0..maximum percent, rounded down.
    int getPercent() const;
    /// Sets the value from a percent (clamped to 0..maximum percent); reports nothing.
    void setPercent(int percent);
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return _maxPercent; }

    /// Replaces the slider's callback.
    void addEventListener(ccSliderCallback callback) { _sliderCallback = std::move(callback); }

    /// The track's rectangle or the thumb's.
    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    /// Where the thumb's centre is, in the slider's space.
    Vec2 getBallPosition() const;
    Size getVirtualRendererSize() const override;
    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* ::engine::createWithInit(Args&&... args);
    Slider();
    float fraction() const;
    /// Moves the value to the touch point; reports when it changed.
    void slideTo(const Vec2& worldPoint);
    void report(EventType type);

    std::unique_ptr<detail::Picture> _bar;
    std::unique_ptr<detail::Picture> _progress;
    std::unique_ptr<detail::Picture> _ballNormal;
    std::unique_ptr<detail::Picture> _ballPressed;
    std::unique_ptr<detail::Picture> _ballDisabled;
    float _minimum = 0.f;
    float _maximum = 100.f;
    float _value = 0.f;
    int _maxPercent = 100;
    ccSliderCallback _sliderCallback;
};

}  // namespace engine::ui
