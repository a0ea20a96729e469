#pragma once

// A draw resolved to surface pixels, so it can be painted later, on any thread, with cairo
// objects of that thread's own.

#include <cairo.h>

namespace engine::render {

struct Quad {
    enum class Kind { Picture, Fill };
    Kind kind = Kind::Picture;
    /// Local space to surface pixels. Pictures: the upright picture's pixels, y down.
    cairo_matrix_t matrix;
    /// The rectangle (x, y, w, h) in local space that is filled or that the picture covers.
    double x = 0, y = 0, w = 0, h = 0;

    // Picture: the source surface's pixels (premultiplied ARGB32), whole.
    const unsigned char* data = nullptr;
    int width = 0, height = 0, stride = 0;
    /// Use the region (rx, ry, rw, rh) of the source as a surface of its own.
    bool sub = false;
    double rx = 0, ry = 0, rw = 0, rh = 0;
    /// Local space to source (or region) pixels.
    cairo_matrix_t pattern;
    /// Painted unclipped with no extend: edges fade over a pixel. Otherwise clipped to the
    /// local rectangle, with edges padded when `pad`.
    bool soft = false;
    bool pad = false;
    double alpha = 1.0;
    /// Clipped to the triangle (tri[0..5], three local points) instead of the rectangle.
    bool triangle = false;
    double tri[6] = {0, 0, 0, 0, 0, 0};

    // Fill: straight colour.
    double r = 0, g = 0, b = 0, a = 0;
};

/// Paints the quad on `cr`; `source` is a surface over the quad's pixels (pictures only).
void paintQuad(cairo_t* cr, const Quad& quad, cairo_surface_t* source);

}  // namespace engine::render
