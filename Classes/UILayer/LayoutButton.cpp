/*
 * Builds buttons and sprites whose place in the layout does not depend on their pictures.
 * `pictureFits` is the common gate: it checks that a file exists, decodes and is large enough, and
 * logs a failure once through a shared set of file names. A button then shows either its picture
 * or a coloured plate with its title, and `showPlate` switches between the two.
 */
#include "UILayer/LayoutButton.h"

#include <algorithm>
#include <set>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace layout {

namespace {

const engine::Color4B kPlate(226, 232, 240, 255);
const engine::Color4B kDisabledPlate(150, 156, 164, 255);
const engine::Color4B kPicturePlate(240, 240, 236, 255);
const engine::Color3B kTitle(48, 56, 70);
constexpr float kMinTitleSize = 14.f;
constexpr float kMaxTitleSize = 72.f;

// Files named in the log as unusable, until they can be shown again.
std::set<std::string>& reported() {
    static std::set<std::string> files;
    return files;
}

void reportOnce(const std::string& file, const char* why, const engine::Size& size) {
    // `insert` reports whether the name is new, so a file already in the set ends here without a
    // second log line.
    if (!reported().insert(file).second) return;
    engine::log("layout: the picture \"%s\" %s; a plain stand-in of %.0fx%.0f takes its place", file.c_str(),
                why, static_cast<double>(size.width), static_cast<double>(size.height));
}

engine::LayerColor* plate(const engine::Color4B& colour, const engine::Size& size) {
    engine::LayerColor* layer = engine::LayerColor::create(colour, size.width, size.height);
    if (layer) layer->setName("standIn");
    return layer;
}

}  // namespace

bool pictureFits(const std::string& file, const engine::Size& size) {
    // An empty name means that no picture was asked for, so it is refused without a log line.
    if (file.empty()) return false;
    // Looked up first, so that a missing file is named once here and not by every loader.
    if (!engine::FileUtils::getInstance()->isFileExist(file)) {
        reportOnce(file, "is missing", size);
        return false;
    }
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        reportOnce(file, "cannot be read", size);
        return false;
    }
    engine::Size own = texture->getContentSize();
    // One short side is enough to refuse: a place of 150x150 needs at least 37.5 each way, so a
    // picture of 30x200 fails on its width.
    if (own.width < kSmallestShare * size.width || own.height < kSmallestShare * size.height) {
        reportOnce(file,
                   ("is " + std::to_string(texture->getPixelsWide()) + "x" +
                    std::to_string(texture->getPixelsHigh()) + ", too small for its place")
                       .c_str(),
                   size);
        return false;
    }
    // The file works again, so a later failure is worth a new log line.
    reported().erase(file);
    return true;
}

engine::Sprite* sprite(const std::string& file, const engine::Size& size) {
    if (pictureFits(file, size))
        if (engine::Sprite* picture = engine::Sprite::create(file)) return picture;
    engine::Sprite* empty = engine::Sprite::create();
    if (!empty) return nullptr;
    empty->setContentSize(size);
    if (engine::LayerColor* back = plate(kPicturePlate, size)) empty->addChild(back, -1);
    return empty;
}

LayoutButton* LayoutButton::create(const std::string& normal, const engine::Size& size,
                                   const std::string& title, const std::string& pressed,
                                   const std::string& disabled) {
    return engine::createWithInit<LayoutButton>(normal, size, title, pressed, disabled);
}

bool LayoutButton::init(const std::string& normal, const engine::Size& size, const std::string& title,
                        const std::string& pressed, const std::string& disabled) {
    if (!engine::ui::Button::init()) return false;
    _size = size;
    _title = title;
    // Without this the button would take its size from its picture instead of the one set next.
    ignoreContentAdaptWithSize(false);
    setContentSize(size);
    if (!pressed.empty() && pictureFits(pressed, size)) loadTexturePressed(pressed);
    if (!disabled.empty() && pictureFits(disabled, size)) loadTextureDisabled(disabled);
    // Comes last because it relies on `_size` and `_title` being set.
    showPicture(normal);
    return true;
}

void LayoutButton::showPicture(const std::string& normal) {
    bool fits = pictureFits(normal, _size) && loadTextureNormal(normal);
    // Clears an earlier normal picture, which would otherwise still be drawn over the plate.
    if (!fits) loadTextureNormal("");
    setContentSize(_size);
    showPlate(!fits);
}

void LayoutButton::setEnabled(bool enabled) {
    engine::ui::Button::setEnabled(enabled);
    paintPlate();
}

void LayoutButton::showPlate(bool on) {
    if (!on) {
        // The parent holds the plate, so the pointer is cleared together with the removal; a later
        // `showPlate(true)` makes a new one.
        if (_plate) _plate->removeFromParent();
        _plate = nullptr;
        if (!getTitleText().empty()) setTitleText("");
        return;
    }
    if (!_plate) {
        _plate = plate(kPlate, _size);
        if (!_plate) return;
        addChild(_plate, -1);
        // The plate fades and tints with the button, as its picture would.
        setCascadeOpacityEnabled(true);
        setCascadeColorEnabled(true);
    }
    float side = std::min(_size.width, _size.height);
    // The title takes 40% of the shorter side within 14 to 72: a 150x150 button gets 60, while a
    // 300x20 one would get 8 and is raised to 14.
    float fontSize = std::clamp(0.4f * side, kMinTitleSize, kMaxTitleSize);
    setTitleFontSize(fontSize);
    setTitleColor(kTitle);
    setTitleText(_title);
    // A long title is made smaller until it fits the plate.
    if (engine::Label* label = getTitleRenderer()) {
        float width = label->getContentSize().width;
        // The size shrinks in proportion to the excess: on a button 150 wide, a title 200 wide at
        // size 60 may take 135, so it becomes 60 * 135 / 200 = 40.5. The lower limit of 14 wins
        // over fitting.
        if (width > 0.9f * _size.width)
            setTitleFontSize(std::max(kMinTitleSize, fontSize * 0.9f * _size.width / width));
    }
    // Sets the layout's size again after the title changes.
    setContentSize(_size);
    paintPlate();
}

void LayoutButton::paintPlate() {
    // `setEnabled` also comes here while a picture is shown, when there is no plate to paint.
    if (!_plate) return;
    const engine::Color4B& colour = isEnabled() ? kPlate : kDisabledPlate;
    _plate->setColor(engine::Color3B(colour.r, colour.g, colour.b));
}

engine::ui::Button* touchFrame(const std::string& file, const engine::Size& size) {
    engine::ui::Button* frame = pictureFits(file, size) ? engine::ui::Button::create(file) : nullptr;
    if (!frame) frame = engine::ui::Button::create();
    if (!frame) return nullptr;
    // No zoom on press, so the frame gives no sign of being touched.
    frame->setZoomScale(0.f);
    frame->ignoreContentAdaptWithSize(false);
    frame->setContentSize(size);
    return frame;
}

LayoutButton* button(const std::string& normal, const engine::Size& size, const std::string& title,
                     const char* name, const engine::Vec2& position,
                     engine::ui::Widget::ccWidgetClickCallback onClick) {
    LayoutButton* b = LayoutButton::create(normal, size, title);
    if (!b) return nullptr;
    b->setName(name);
    b->setPosition(position);
    if (onClick) b->addClickEventListener(std::move(onClick));
    return b;
}

}  // namespace layout
