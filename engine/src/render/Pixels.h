#pragma once

// Conversions between cairo's premultiplied ARGB32 and straight RGBA.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Image;
}

namespace engine::render {

/// Straight RGBA bytes of premultiplied ARGB32 rows (`stride` bytes apart).
std::vector<uint8_t> toRGBA(const unsigned char* argb, int width, int height, int stride);
/// The surface's pixels as an RGBA image (flushed first); null for an empty surface.
std::unique_ptr<Image> imageOf(cairo_surface_t* surface);
/// RGB of the picture laid over black (alpha dropped), as straight RGBA with alpha 255.
std::vector<uint8_t> overBlack(const std::vector<uint8_t>& rgba);

}  // namespace engine::render
