/*
 * Implements the 2D maths for points, rectangles and affine transforms, returning new values and
 * leaving the operands unchanged.
 */
#include "engine/Geometry.h"

#include <algorithm>

namespace engine {

const Vec2 Vec2::ZERO{0.f, 0.f};
const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.f, 0.f};
const Size Size::ZERO{0.f, 0.f};
const Rect Rect::ZERO{0.f, 0.f, 0.f, 0.f};
const AffineTransform AffineTransform::IDENTITY{};

// The angle is in radians; turning (1, 0) about the origin by half pi gives (0, 1).
Vec2 Vec2::rotateByAngle(const Vec2& pivot, float angle) const {
    float s = std::sin(angle), c = std::cos(angle);
    Vec2 r = *this - pivot;
    return Vec2(r.x * c - r.y * s, r.x * s + r.y * c) + pivot;
}

// An empty rectangle still counts: joining ZERO with one at (10, 10) sized 5 by 5 gives 15 by 15
// from the origin.
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Applies this transform first, then t. Moving by 10 and then scaling by 2 gives tx 20; the
// reverse order gives 10.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    AffineTransform r;
    r.a = a * t.a + b * t.c;
    r.b = a * t.b + b * t.d;
    r.c = c * t.a + d * t.c;
    r.d = c * t.b + d * t.d;
    r.tx = tx * t.a + ty * t.c + t.tx;
    r.ty = tx * t.b + ty * t.d + t.ty;
    return r;
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // A zero determinant has no inverse, so callers get the identity.
    if (det == 0.f) return IDENTITY;
    float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

// Returns the upright box around the four moved corners, so a rotated rectangle usually grows.
Rect AffineTransform::apply(const Rect& rect) const {
    Vec2 p[4] = {apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
                 apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
