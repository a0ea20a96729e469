#pragma once

// Buttons and pictures that keep the size and place the screen's layout gives them, whatever
// their pictures: a picture missing from the install or the month package, or one too small for
// its place, gives way to a plain stand-in of the layout's size, and the log names the file once.
// Every button a screen needs to go on is made here. Main thread only.

#include <string>

#include "engine/Geometry.h"
#include "engine/ui/Button.h"

namespace engine {
class LayerColor;
class Sprite;
}  // namespace engine

namespace layout {

/// A picture is too small for its place when one of its sides is below this share of the
/// place's side (the pictures are drawn to the layout's size, not to their own).
inline constexpr float kSmallestShare = 0.25f;

/// Whether `file` can be shown in a place of `size`: it is found, decodes, and is not too small.
/// The first time a file cannot be shown one log line names it and says why; it is named again
/// only after it could be shown once more.
bool pictureFits(const std::string& file, const engine::Size& size);

/// A sprite of the picture (of its own size), or, when it cannot be shown, an empty sprite of
/// the layout's `size` holding a plain plate, so that what is placed on it stays in place.
engine::Sprite* sprite(const std::string& file, const engine::Size& size);

/// A button whose content size is the layout's `size` whatever its pictures. Its normal picture
/// is drawn stretched to that size; when it is missing or too small, a plain plate shows the
/// button's title in its place (pressed and disabled pictures that cannot be shown are left out).
class LayoutButton : public engine::ui::Button {
public:
    /// A button of the pictures ("" for none) that keeps `size`; `title` is shown only on the
    /// plate.
    static LayoutButton* create(const std::string& normal, const engine::Size& size,
                                const std::string& title = "", const std::string& pressed = "",
                                const std::string& disabled = "");

    /// Shows another normal picture by the same rule (the plate when it cannot be shown).
    void showPicture(const std::string& normal);

    /// A disabled plate is drawn darker, as a disabled picture is drawn grey.
    void setEnabled(bool enabled) override;

protected:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    LayoutButton() = default;

    using engine::ui::Button::init;
    bool init(const std::string& normal, const engine::Size& size, const std::string& title,
              const std::string& pressed, const std::string& disabled);

private:
    void showPlate(bool on);
    void paintPlate();

    engine::Size _size;
    std::string _title;
    engine::LayerColor* _plate = nullptr;  // a child, below the pictures
};

/// A button that takes every touch over `size` and does nothing with it (the frames behind
/// boards and windows): its picture when it can be shown, else nothing drawn.
engine::ui::Button* touchFrame(const std::string& file, const engine::Size& size);

/// `LayoutButton::create`, named and placed, with a click handler.
LayoutButton* button(const std::string& normal, const engine::Size& size, const std::string& title,
                     const char* name, const engine::Vec2& position,
                     engine::ui::Widget::ccWidgetClickCallback onClick);

}  // namespace layout
