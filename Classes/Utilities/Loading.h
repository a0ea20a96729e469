#pragma once

#include <string>

#include "engine/Geometry.h"
#include "engine/Layer.h"

namespace engine::ui {
class Button;
}

/// An invisible full-screen shield that swallows every touch while it is shown. Screens add it
/// (z-order 99999) just before replacing the scene; it goes away with the old scene. Main
/// thread only.
class Loading : public engine::Layer {
public:
    static constexpr const char* kShieldPicture = "UtilitiesImage/blank.png";

    ENGINE_CREATE_FUNC(Loading)
    bool init() override;

    /// Shows (true) or hides (false) the shield; while hidden, touches pass through.
    void enable(bool on);
    /// A line of text in the middle of the shield (the label "loadingText", made on first use).
    void setText(const std::string& text);
    /// The shown text ("" without one).
    std::string getText() const;
    static constexpr const char* kTextName = "loadingText";

    engine::ui::Button* getShield() const { return m_shield; }

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    Loading() = default;

private:
    engine::Size m_visibleSize;
    engine::Vec2 m_visibleOrigin;
    engine::ui::Button* m_shield = nullptr;
};
