#include "Utilities/ScreenPictures.h"

#include "engine/Sprite.h"
#include "engine/ui/Button.h"

namespace {
// A button of this size stands in for a missing button picture.
const engine::Size kButtonStandIn(300, 120);
}  // namespace

engine::Sprite* pictureOr(const std::string& file, const engine::Size& fallback) {
    if (engine::Sprite* sprite = engine::Sprite::create(file)) return sprite;
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite) sprite->setContentSize(fallback);
    return sprite;
}

engine::ui::Button* buttonOr(const std::string& file, const engine::Size& fallback) {
    if (!file.empty())
        if (engine::ui::Button* button = engine::ui::Button::create(file)) return button;
    engine::ui::Button* button = engine::ui::Button::create();
    if (button) {
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize(fallback);
    }
    return button;
}

engine::ui::Button* clickButton(const std::string& file, int tag, const char* name, const engine::Vec2& position,
                                std::function<void(engine::Ref*)> onClick) {
    engine::ui::Button* button = buttonOr(file, kButtonStandIn);
    if (!button) return nullptr;
    button->setPosition(position);
    button->setTag(tag);
    button->setName(name);
    button->addClickEventListener(std::move(onClick));
    return button;
}
