#pragma once

// cairo surfaces over textures, made once per texture and kept while the texture lives.

#include <cairo.h>

#include <cstddef>
#include <cstdint>

#include "engine/Color.h"

namespace engine {
class Texture2D;
}

namespace engine::render {

/// A surface over the texture's own pixels (no copy). Valid until the texture dies or its
/// pixel buffer is replaced; a new revision marks the surface dirty. Main thread only.
cairo_surface_t* surfaceFor(Texture2D* texture);

/// A copy of the texture region (x, y, w, h in pixels) multiplied by the colour, kept for
/// later frames while the texture's revision stays the same and it is drawn (least recently
/// used go first; a copy not drawn over 10 frames goes).
cairo_surface_t* tintedSurfaceFor(Texture2D* texture, int x, int y, int w, int h, const Color3B& color);

/// Bytes held by the tinted copies.
std::size_t tintedBytes();

/// A copy of the whole texture at half its size, each pixel the mean of the four it stands for
/// (what bilinear sampling at exactly half size gives), kept while the texture lives, its
/// revision stays the same and it is drawn (a copy not asked for over 120 frames goes). Null
/// for a texture of odd width or height. Main thread only.
cairo_surface_t* halfSurfaceFor(Texture2D* texture);

/// Halves premultiplied ARGB32 pixels (`in`, `inStride` pixels a row) into `halfWidth` x
/// `halfHeight` pixels at `out` (`outStride` pixels a row), each the mean of the four it stands
/// for. Any thread.
void halvePixels(const uint32_t* in, std::size_t inStride, int halfWidth, int halfHeight, uint32_t* out,
                 std::size_t outStride);

/// True when every pixel of the texture is the same; `pixel` is then that pixel (premultiplied
/// ARGB32). Found once per texture and revision. Main thread only.
bool isSolid(Texture2D* texture, uint32_t& pixel);

/// Drops surfaces of textures that have died and half-size copies long not drawn. Cheap; the
/// renderer calls it once per frame.
void sweepSurfaces();

/// Drops every cached surface (tests, shutdown).
void clearSurfaces();

}  // namespace engine::render
