/*
 * Keeps a texture as a canvas that can be drawn into and shown as a node. begin wraps the
 * texture's pixels in a RenderContext and makes it the current one; end takes it off again,
 * deletes it and marks the texture changed. Clearing, reading pixels and saving go to the texture
 * itself and need no open context. As a node, the canvas hands its whole texture to the visiting
 * context as one quad.
 */
#include "engine/RenderTexture.h"

#include <cairo.h>

#include "engine/Capture.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "engine/Texture2D.h"
#include "render/Pixels.h"
#include "render/TextureSurfaces.h"

namespace engine {

RenderTexture::RenderTexture() { _anchorPoint = Vec2::ANCHOR_MIDDLE; }

RenderTexture::~RenderTexture() {
    // An open context draws into the texture's pixels and end still uses the texture, so this must
    // precede the release.
    if (_context) end();
    ENGINE_SAFE_RELEASE(_texture);
}

RenderTexture* RenderTexture::create(int width, int height, PixelFormat) {
    if (width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension) {
        log("RenderTexture: cannot make a canvas of %d x %d", width, height);
        return nullptr;
    }
    RenderTexture* canvas = createWithInit<RenderTexture>();
    if (canvas && !canvas->initWithSize(width, height)) {
        log("RenderTexture: cannot make a canvas of %d x %d", width, height);
        return nullptr;
    }
    return canvas;
}

bool RenderTexture::initWithSize(int width, int height) {
    Texture2D* texture = Texture2D::createEmpty(width, height);
    if (!texture) return false;
    // The old canvas is let go only after the new one is made and retained, so a failed
    // createEmpty leaves it in place.
    texture->retain();
    ENGINE_SAFE_RELEASE(_texture);
    _texture = texture;
    setContentSize(Size(float(width), float(height)));
    return true;
}

int RenderTexture::getPixelsWide() const { return _texture ? _texture->getPixelsWide() : 0; }
int RenderTexture::getPixelsHigh() const { return _texture ? _texture->getPixelsHigh() : 0; }

void RenderTexture::begin() {
    if (_context) {
        log("RenderTexture: begin while already drawing; ignored");
        return;
    }
    cairo_surface_t* surface = render::surfaceFor(_texture);
    if (!surface) {
        log("RenderTexture: the canvas has no pixels to draw into");
        return;
    }
    // Canvas space: pixels, y up, origin at the lower-left corner.
    AffineTransform base;
    // On a canvas 100 pixels high, y = 0 maps to 100 (the bottom edge) and y = 100 to 0 (the top).
    base.d = -1.f;
    base.ty = float(_texture->getPixelsHigh());
    // No band pool is set here, so pictures are painted at once instead of being gathered in a
    // batch.
    _context = new RenderContext(surface, base);
    RenderContext::pushCurrent(_context);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    if (!_context) {
        log("RenderTexture: end without begin; ignored");
        return;
    }
    RenderContext::popCurrent(_context);
    delete _context;  // flushes the surface
    _context = nullptr;
    _texture->markChanged();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    cairo_surface_t* surface = render::surfaceFor(_texture);
    if (!surface) return;
    // A fresh cairo context has no clip or transform, so the whole canvas is cleared even between
    // begin and end. SOURCE replaces the old pixels, alpha included, where the default operator
    // would blend.
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    _texture->markChanged();
}

Color4B RenderTexture::getPixel(int x, int y) const { return _texture ? _texture->getPixel(x, y) : Color4B(); }

std::unique_ptr<Image> RenderTexture::newImage() const {
    if (!_texture) return nullptr;
    std::vector<uint8_t> rgba =
        render::toRGBA(reinterpret_cast<const unsigned char*>(_texture->getPixels()), _texture->getPixelsWide(),
                       _texture->getPixelsHigh(), _texture->getStride());
    auto image = std::make_unique<Image>();
    if (!image->initWithRGBAData(rgba.data(), _texture->getPixelsWide(), _texture->getPixelsHigh())) return nullptr;
    return image;
}

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha) const {
    std::unique_ptr<Image> image = newImage();
    if (!image) {
        log("RenderTexture: nothing to save to \"%s\"", path.c_str());
        return false;
    }
    return utils::saveImageToPNG(*image, path, withAlpha);
}

void RenderTexture::onExit() {
    // Left open, the context would stay the current one after the canvas has left the scene.
    if (_context) end();
    Node::onExit();
}

void RenderTexture::draw(RenderContext& context) {
    if (!_texture || &context == _context) return;  // never into itself
    RenderContext::TextureQuad quad;
    quad.texture = _texture;
    quad.source = Rect(0, 0, float(_texture->getPixelsWide()), float(_texture->getPixelsHigh()));
    // The source is in pixels, the destination in node units: a 200 x 100 canvas given a content
    // size of 100 x 50 is drawn at half scale.
    quad.dest = Rect(Vec2::ZERO, _contentSize);
    quad.color = context.getColor();
    quad.opacity = context.getOpacity();
    context.drawTexture(quad);
}

std::string RenderTexture::getDescription() const {
    return "<RenderTexture | tag = " + std::to_string(_tag) + ", " + std::to_string(getPixelsWide()) + " x " +
           std::to_string(getPixelsHigh()) + ">";
}

}  // namespace engine
