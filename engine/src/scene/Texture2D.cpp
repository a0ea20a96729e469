/*
 * Holds a picture as 32-bit ARGB pixels with premultiplied colour. The two factories share
 * createWith, and both initialisers end in initWithARGB32, which checks the size, takes over the
 * pixels and calls markChanged. getPixel converts back to plain colour.
 */
#include "engine/Texture2D.h"

#include "engine/Image.h"

namespace engine {

Texture2D::Texture2D() = default;

namespace {
// On failure the half-made texture is deleted and null returned, so callers get an autoreleased,
// initialised texture or nothing.
template <class Init>
Texture2D* createWith(Init init) {
    auto* texture = new (std::nothrow) Texture2D();
    if (texture && init(*texture)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}
}  // namespace

Texture2D* Texture2D::createWithImage(const Image& image) {
    return createWith([&](Texture2D& t) { return t.initWithImage(image); });
}

Texture2D* Texture2D::createEmpty(int width, int height) {
    return createWith([&](Texture2D& t) { return t.initEmpty(width, height); });
}

uint32_t Texture2D::premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Adding 127 rounds to nearest: 200 at alpha 128 gives 25727 / 255 = 100.
    auto mul = [a](uint8_t c) -> uint32_t { return (uint32_t(c) * a + 127) / 255; };
    return (uint32_t(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

// Rounding loses a little: the 100 above comes back as 199, not 200. Alpha 0 has no colour to
// recover and would divide by zero.
Color4B Texture2D::unpremultiply(uint32_t argb) {
    uint8_t a = uint8_t(argb >> 24);
    if (a == 0) return Color4B(0, 0, 0, 0);
    auto div = [a](uint32_t c) -> uint8_t {
        uint32_t v = (c * 255 + a / 2) / a;
        // A channel larger than its alpha would exceed a byte: 200 at alpha 100 gives 510, capped
        // to 255.
        return uint8_t(v > 255 ? 255 : v);
    };
    return Color4B(div((argb >> 16) & 0xFF), div((argb >> 8) & 0xFF), div(argb & 0xFF), a);
}

bool Texture2D::initWithImage(const Image& image) {
    const int w = image.getWidth(), h = image.getHeight();
    if (w <= 0 || h <= 0) return false;
    const std::vector<uint8_t>& rgba = image.getData();
    std::vector<uint32_t> pixels(std::size_t(w) * h);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        pixels[i] = premultiply(p[0], p[1], p[2], p[3]);
    }
    _path = image.getFilePath();
    return initWithARGB32(std::move(pixels), w, h);
}

bool Texture2D::initWithARGB32(std::vector<uint32_t> pixels, int width, int height) {
    // A count that does not match would let getPixel read out of range. Failure leaves the old
    // picture untouched.
    if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * height) return false;
    _pixels = std::move(pixels);
    _width = width;
    _height = height;
    markChanged();
    return true;
}

bool Texture2D::initEmpty(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    return initWithARGB32(std::vector<uint32_t>(std::size_t(width) * height, 0u), width, height);
}

Color4B Texture2D::getPixel(int x, int y) const {
    // Outside the picture reads as transparent.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    return unpremultiply(_pixels[std::size_t(y) * _width + x]);
}

}  // namespace engine
