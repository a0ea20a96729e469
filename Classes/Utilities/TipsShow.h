#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

/// A toast: one message on a speech bubble in the middle of the screen, fully shown for 50
/// frames, faded over the next 11 (opacity 255 down to 5 in steps of 25) and removed from its
/// parent in the 62nd. It counts frames, not seconds. Make a new one for each message: create,
/// add it to the screen (z-order 9999), then showTips. Main thread only.
class TipsShow : public engine::Layer {
public:
    static constexpr const char* kBubblePicture = "UtilitiesImage/Chat_tips_bg.png";
    static constexpr const char* kFontName = "Helvetica";
    static constexpr float kFontSize = 36.f;
    /// Frames at full opacity before the fade.
    static constexpr int kHoldFrames = 50;
    /// Opacity taken off per fade frame.
    static constexpr int kFadeStep = 25;

    ENGINE_CREATE_FUNC(TipsShow)
    bool init() override;

    /// Builds the bubble with the text wrapped and centred in it, and starts the frame count.
    void showTips(const std::string& text);
    /// One frame: hold, one fade step, or removal.
    void update(float dt) override;

    // Inspection (tests).
    engine::Sprite* getBubble() const { return m_bubble; }
    engine::Label* getLabel() const { return m_label; }
    int getHoldFrames() const { return m_holdFrames; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    TipsShow() = default;

private:
    engine::Size m_visibleSize;
    engine::Vec2 m_visibleOrigin;
    int m_holdFrames = 0;
    int m_alpha = 0;
    engine::Sprite* m_bubble = nullptr;
    engine::Label* m_label = nullptr;
};
