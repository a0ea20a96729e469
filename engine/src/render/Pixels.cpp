/*
 * Converts pixels between cairo's premultiplied words and straight RGBA bytes. imageOf() wraps
 * toRGBA() to turn a whole surface into an Image, while overBlack() works on bytes that are
 * already straight. Each returns newly allocated data and leaves ownership of its input with the
 * caller.
 */
#include "render/Pixels.h"

#include "engine/Image.h"
#include "engine/Texture2D.h"

namespace engine::render {

std::vector<uint8_t> toRGBA(const unsigned char* argb, int width, int height, int stride) {
    std::vector<uint8_t> out(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, which may exceed width * 4; the output is packed without
        // padding.
        const auto* row = reinterpret_cast<const uint32_t*>(argb + std::size_t(y) * stride);
        uint8_t* dst = &out[std::size_t(y) * width * 4];
        for (int x = 0; x < width; ++x) {
            const uint32_t p = row[x];
            const uint8_t a = uint8_t(p >> 24);
            // At full alpha premultiplied and straight colours are equal, so the bytes are copied
            // without a division.
            if (a == 255) {
                dst[0] = uint8_t(p >> 16);
                dst[1] = uint8_t(p >> 8);
                dst[2] = uint8_t(p);
                dst[3] = 255;
            } else {
                Color4B c = Texture2D::unpremultiply(p);
                dst[0] = c.r;
                dst[1] = c.g;
                dst[2] = c.b;
                dst[3] = c.a;
            }
            dst += 4;
        }
    }
    return out;
}

std::unique_ptr<Image> imageOf(cairo_surface_t* surface) {
    if (!surface) return nullptr;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<uint8_t> rgba = toRGBA(cairo_image_surface_get_data(surface), w, h, cairo_image_surface_get_stride(surface));
    auto image = std::make_unique<Image>();
    if (!image->initWithRGBAData(rgba.data(), w, h)) return nullptr;
    return image;
}

std::vector<uint8_t> overBlack(const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out(rgba.size());
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const uint32_t a = rgba[i + 3];
        // Adding 127 rounds to nearest: 200 at alpha 127 gives (25400 + 127) / 255 = 100, where
        // plain division would give 99.
        for (int k = 0; k < 3; ++k) out[i + k] = uint8_t((rgba[i + k] * a + 127) / 255);
        out[i + 3] = 255;
    }
    return out;
}

}  // namespace engine::render
