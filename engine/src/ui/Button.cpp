/*
 * Draws a push button from a normal, a pressed and a disabled picture, with an optional title
 * centred on top. Loading the normal picture, or setting a title while there is none, updates the
 * natural size. The enabled, bright and highlighted flags are read afresh by each draw to choose
 * picture and zoom, so a state change swaps nothing. The title label is made by the first setter
 * that needs it and stays retained until the destructor releases it.
 */
#include "engine/ui/Button.h"

#include <cairo.h>

#include "engine/Label.h"
#include "engine/RenderContext.h"
#include "ui/UiDetail.h"

namespace engine::ui {

namespace {
const std::string kDefaultTitleFont = "Helvetica";
constexpr float kDefaultTitleSize = 14.f;
// getTitleText returns a reference, so a button without a title needs a string that outlives the
// call.
const std::string kEmpty;
}  // namespace

Button::Button()
    : _normal(std::make_unique<detail::Picture>()),
      _pressed(std::make_unique<detail::Picture>()),
      _disabled(std::make_unique<detail::Picture>()) {
    _ignoreSize = true;
}

Button::~Button() { ENGINE_SAFE_RELEASE_NULL(_title); }

Button* Button::create() { return createWithInit<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    return createWithInit<Button>(normalImage, selectedImage, disableImage, texType);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normalImage, const std::string& selectedImage, const std::string& disableImage,
                  TextureResType texType) {
    if (!init()) return false;
    bool ok = loadTextureNormal(normalImage, texType);
    // The load stands to the left of && so that it runs even when an earlier one failed; the other
    // way round, one bad picture would keep the later ones from loading.
    ok = loadTexturePressed(selectedImage, texType) && ok;
    ok = loadTextureDisabled(disableImage, texType) && ok;
    return ok;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

bool Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    if (!_normal->load(normal, texType == TextureResType::PLIST, "Button")) return false;
    // The size follows the normal picture alone, and a failed load returns before touching it.
    updateContentSizeWithTextureSize(getVirtualRendererSize());
    return true;
}

bool Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    return _pressed->load(selected, texType == TextureResType::PLIST, "Button");
}

bool Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    return _disabled->load(disabled, texType == TextureResType::PLIST, "Button");
}

const std::string& Button::getNormalFile() const { return _normal->name(); }
const std::string& Button::getPressedFile() const { return _pressed->name(); }
const std::string& Button::getDisabledFile() const { return _disabled->name(); }

// Makes the same choice as draw, with disabled ahead of highlighted and the normal picture as
// fallback, so the two must change together.
std::string Button::getDisplayedFile() const {
    if (!_enabled || !_bright) return _disabled->empty() ? _normal->name() : _disabled->name();
    if (_highlighted && !_pressed->empty()) return _pressed->name();
    return _normal->name();
}

Size Button::getNormalTextureSize() const { return _normal->size(); }

// The normal picture decides the natural size, a non-empty title stands in for it, and with
// neither the size is zero.
Size Button::getVirtualRendererSize() const {
    if (!_normal->empty()) return _normal->size();
    if (_title && !_title->getString().empty()) return _title->getContentSize();
    return Size::ZERO;
}

void Button::setScale9Enabled(bool enabled) {
    // A repeated enable must stop here: it would save the forced false over the remembered
    // setting, and switching scale-9 off could no longer bring that back.
    if (enabled == _scale9Enabled) return;
    _scale9Enabled = enabled;
    if (enabled) {
        _ignoreBeforeScale9 = _ignoreSize;
        ignoreContentAdaptWithSize(false);
    } else {
        ignoreContentAdaptWithSize(_ignoreBeforeScale9);
    }
}

// Only a usable, highlighted button grows. A pressed picture already shows the press, so it
// suppresses the zoom unless _pressedActionEnabled is set. With _zoomScale at 0.1 the result is
// 1.1.
float Button::getDisplayedZoom() const {
    if (!_enabled || !_bright || !_highlighted) return 1.f;
    if (_pressed->empty() || _pressedActionEnabled) return 1.f + _zoomScale;
    return 1.f;
}

// Returns null when the label can't be created, which is why each caller tests the result. A new
// label starts with the stored _titleColor.
Label* Button::ensureTitle() {
    if (!_title) {
        _title = Label::createWithSystemFont("", kDefaultTitleFont, kDefaultTitleSize);
        if (_title) {
            _title->retain();
            _title->setTextColor(Color4B(_titleColor, 255));
        }
    }
    return _title;
}

void Button::setTitleText(const std::string& text) {
    if (Label* title = ensureTitle()) title->setString(text);
    // The title drives the size only while no normal picture is loaded.
    if (_normal->empty()) updateContentSizeWithTextureSize(getVirtualRendererSize());
}

const std::string& Button::getTitleText() const { return _title ? _title->getString() : kEmpty; }

void Button::setTitleFontSize(float size) {
    if (Label* title = ensureTitle()) title->setSystemFontSize(size);
}

float Button::getTitleFontSize() const { return _title ? _title->getSystemFontSize() : kDefaultTitleSize; }

void Button::setTitleFontName(const std::string& name) {
    if (Label* title = ensureTitle()) title->setSystemFontName(name);
}

const std::string& Button::getTitleFontName() const { return _title ? _title->getSystemFontName() : kDefaultTitleFont; }

void Button::setTitleColor(const Color3B& color) {
    _titleColor = color;
    if (Label* title = ensureTitle()) title->setTextColor(Color4B(color, 255));
}

void Button::draw(RenderContext& context) {
    const Color3B colour = context.getColor();
    const uint8_t opacity = context.getOpacity();
    Rect box(Vec2::ZERO, _contentSize);
    float zoom = getDisplayedZoom();
    if (zoom != 1.f) {
        Size grown = _contentSize * zoom;
        // Half the growth goes to each side so the centre stays put: 100 x 40 at zoom 1.1 becomes
        // 110 x 44 with its origin at (-5, -2).
        box = Rect(Vec2((_contentSize.width - grown.width) * 0.5f, (_contentSize.height - grown.height) * 0.5f), grown);
    }
    if (!_enabled || !_bright) {
        // Without a disabled picture the normal one stands in, drawn with an extra flag that the
        // other calls leave out.
        if (!_disabled->empty())
            detail::drawPicture(context, *_disabled, box, _scale9Enabled, colour, opacity);
        else
            detail::drawPicture(context, *_normal, box, _scale9Enabled, colour, opacity, true);
    } else if (_highlighted && !_pressed->empty()) {
        detail::drawPicture(context, *_pressed, box, _scale9Enabled, colour, opacity);
    } else {
        detail::drawPicture(context, *_normal, box, _scale9Enabled, colour, opacity);
    }

    if (_title && !_title->getString().empty()) {
        // The title label draws in its own content space: move the origin to centre it.
        const Size size = _title->getContentSize();
        cairo_t* cr = context.getCairo();
        cairo_save(cr);
        // Uses the plain content size, not the zoomed box, so the title keeps its size during a
        // press. A 60 x 20 title on a 100 x 40 button starts at (20, 10).
        cairo_translate(cr, (_contentSize.width - size.width) * 0.5, (_contentSize.height - size.height) * 0.5);
        _title->draw(context);
        cairo_restore(cr);
    }
}

std::string Button::getDescription() const {
    return "<Button | tag = " + std::to_string(_tag) + ", normal = \"" + _normal->name() + "\">";
}

}  // namespace engine::ui
