/*
 * Keeps a node's string, font, box and alignments, and draws the text through cairo as a tinted
 * coverage mask. The setters for text, font, box and alignment call relayout() when a value
 * differs; it lays the text out at once, takes the content size from the result and drops the old
 * mask. The mask is made later, in draw(), because the scale it needs comes from the context's
 * transform. Size and line queries therefore work before anything has been drawn.
 */
#include "engine/Label.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/RenderContext.h"
#include "text/TextLayout.h"

namespace engine {

// The laid-out text and its mask, rebuilt when the text, the style or the drawing scale change.
struct Label::Rendered {
    text::TextLayout layout;
    text::AlphaMask mask;
    bool maskValid = false;
    cairo_surface_t* surface = nullptr;

    // The surface points straight into mask.pixels, so it is destroyed before the pixels are
    // released; the other order would leave cairo holding freed memory.
    void dropMask() {
        if (surface) cairo_surface_destroy(surface);
        surface = nullptr;
        mask = text::AlphaMask();
        maskValid = false;
    }
    ~Rendered() { dropMask(); }
};

namespace {

// Pixels per point the mask is drawn at: the transform's larger axis scale, in steps of a
// quarter so that small animations do not redraw the mask every frame.
float maskScaleFor(const AffineTransform& t) {
    float sx = std::hypot(t.a, t.b);
    float sy = std::hypot(t.c, t.d);
    float s = std::max(sx, sy);
    // Written as a negation so that NaN, which fails the comparison, is caught here too.
    if (!(s > 0.f) || !std::isfinite(s)) return 1.f;
    // Rounds up, so below the limit of 16 the mask is shrunk rather than enlarged when drawn: 1.1
    // gives ceil(4.39) / 4 = 1.25. The 0.01 keeps rounding noise from costing a step: 1.001 gives
    // ceil(3.994) / 4 = 1.
    return std::clamp(std::ceil(s * 4.f - 0.01f) / 4.f, 0.25f, 16.f);
}

}  // namespace

Label::Label() : _rendered(std::make_unique<Rendered>()) { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

Label::~Label() = default;

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* label = new (std::nothrow) Label();
    if (label && label->initWithSystemFont(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::create() { return createWithInit<Label>(); }

bool Label::init() { return initWithSystemFont("", "", 12.f, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP); }

// Assigns the fields directly and lays out once at the end, where the setters would lay out after
// each change. A font size that is not positive becomes 12, and a negative dimension becomes 0,
// which means "as large as the text" on that axis.
bool Label::initWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                               const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    _text = text;
    _fontName = fontName;
    _fontSize = fontSize > 0.f ? fontSize : 12.f;
    _dimensions = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    relayout();
    return true;
}

void Label::relayout() {
    text::TextStyle style;
    style.fontName = _fontName;
    style.fontSize = _fontSize;
    style.dimensions = _dimensions;
    style.hAlignment = _hAlignment;
    style.vAlignment = _vAlignment;
    _rendered->layout = text::layoutText(_text, style);
    _rendered->dropMask();
    // Called on Node explicitly, since Label's own setContentSize() ignores its argument.
    Node::setContentSize(_rendered->layout.boxSize);
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    relayout();
}

// Counts code points, not bytes: a two-byte "é" is 1, a line break is 1, and so is each malformed
// byte.
int Label::getStringLength() const { return static_cast<int>(text::decodeUtf8(_text).size()); }

// Counts lines after wrapping; empty text has 0, while "a\n" has 2.
int Label::getStringNumLines() const { return static_cast<int>(_rendered->layout.lines.size()); }

void Label::setSystemFontName(const std::string& fontName) {
    if (fontName == _fontName) return;
    _fontName = fontName;
    relayout();
}

void Label::setSystemFontSize(float fontSize) {
    // Unlike initWithSystemFont(), a size that is not positive leaves the current one in place.
    if (fontSize <= 0.f || fontSize == _fontSize) return;
    _fontSize = fontSize;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Clamped before the comparison, so going from 0 to -5 counts as no change.
    Size dimensions(std::max(0.f, width), std::max(0.f, height));
    if (dimensions == _dimensions) return;
    _dimensions = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == _hAlignment) return;
    _hAlignment = alignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == _vAlignment) return;
    _vAlignment = alignment;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    setHorizontalAlignment(hAlignment);
    setVerticalAlignment(vAlignment);
}

float Label::getLineHeight() const { return _rendered->layout.lineHeight; }

Size Label::getTextSize() const { return _rendered->layout.textSize; }

// The size follows from the layout, so a size set from outside is ignored; setDimensions() is the
// way to change the box.
void Label::setContentSize(const Size&) {}

void Label::draw(RenderContext& context) {
    Rendered& r = *_rendered;
    if (r.layout.lines.empty() || _textColor.a == 0 || context.getOpacity() == 0) return;

    float scale = maskScaleFor(context.getTransform());
    if (!r.maskValid || r.mask.scale != scale) {
        r.dropMask();
        r.mask = text::rasterize(r.layout, scale);
        r.maskValid = true;
        if (!r.mask.empty()) {
            // The surface borrows the mask's buffer without copying it, so r.mask.pixels must not
            // be resized or replaced while the surface exists.
            r.surface = cairo_image_surface_create_for_data(r.mask.pixels.data(), CAIRO_FORMAT_A8, r.mask.width,
                                                            r.mask.height, r.mask.stride);
            if (cairo_surface_status(r.surface) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(r.surface);
                r.surface = nullptr;
            }
        }
    }
    if (!r.surface) return;

    const Color3B& tint = context.getColor();
    // Text colour and inherited tint multiply as fractions: 255 with a tint of 128 gives about
    // 0.5. Alpha combines with the context's opacity in the same way.
    double red = _textColor.r / 255.0 * tint.r / 255.0;
    double green = _textColor.g / 255.0 * tint.g / 255.0;
    double blue = _textColor.b / 255.0 * tint.b / 255.0;
    double alpha = _textColor.a / 255.0 * context.getOpacity() / 255.0;

    cairo_t* cr = context.getCairo();
    cairo_save(cr);
    // Layout space: origin at the box's top-left corner, y down; then mask pixels.
    cairo_translate(cr, 0.0, _contentSize.height);
    // Flips y around the box: with a height of 20, layout y 0 lands on node y 20 and layout y 20
    // on node y 0.
    cairo_scale(cr, 1.0, -1.0);
    cairo_translate(cr, r.mask.originX, r.mask.originY);
    cairo_scale(cr, 1.0 / r.mask.scale, 1.0 / r.mask.scale);
    cairo_set_source_rgba(cr, red, green, blue, alpha);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (std::fabs(m.xx - 1.0) < 1e-4 && std::fabs(m.yy - 1.0) < 1e-4 && std::fabs(m.xy) < 1e-6 &&
        std::fabs(m.yx) < 1e-6) {
        // Upright and unscaled on the surface: whole pixels, sharp glyphs and pixman's fast path.
        cairo_identity_matrix(cr);
        // The rounded offset is already in device pixels, so the matrix is reset first;
        // cairo_restore() brings the old one back.
        cairo_mask_surface(cr, r.surface, std::round(m.x0), std::round(m.y0));
    } else {
        cairo_mask_surface(cr, r.surface, 0.0, 0.0);
    }
    cairo_restore(cr);
}

std::string Label::getDescription() const { return "<Label | tag = " + std::to_string(_tag) + ", text = \"" + _text + "\">"; }

}  // namespace engine
