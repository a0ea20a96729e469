#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Node.h"

/// What the pictures of the demo content show, read from their pixels: whether two pictures can
/// be told apart by sight, and whether a picture's marks (words, drawings) lie under something.
namespace picturelook {

/// A picture of the content, through the search paths; a test failure when it cannot be read.
inline engine::Image picture(const std::string& path) {
    engine::Image image;
    EXPECT_TRUE(image.initWithImageFile(path)) << path;
    return image;
}

inline const uint8_t* pixel(const engine::Image& image, int x, int y) {
    return image.getData().data() + (static_cast<std::size_t>(y) * image.getWidth() + x) * 4;
}

inline bool differ(const uint8_t* a, const uint8_t* b) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > 40) return true;
    return false;
}

/// The picture's ground: the colour just inside its top-left corner.
inline const uint8_t* ground(const engine::Image& image) {
    return pixel(image, 4, 4);
}

/// Where the picture draws a solid shape over its ground: the pixels whose whole neighbourhood
/// of (2 `reach` + 1) squared pixels differs from the ground. Thin strokes, such as words, drop out.
inline std::vector<bool> solidShapes(const engine::Image& image, int reach = 4) {
    const int w = image.getWidth(), h = image.getHeight();
    std::vector<int> sums(static_cast<std::size_t>(w + 1) * (h + 1), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sums[(y + 1) * (w + 1) + x + 1] = differ(pixel(image, x, y), ground(image)) +
                                              sums[y * (w + 1) + x + 1] + sums[(y + 1) * (w + 1) + x] -
                                              sums[y * (w + 1) + x];
    std::vector<bool> solid(static_cast<std::size_t>(w) * h, false);
    for (int y = reach; y < h - reach; ++y)
        for (int x = reach; x < w - reach; ++x) {
            const int x0 = x - reach, x1 = x + reach + 1, y0 = y - reach, y1 = y + reach + 1;
            const int marked = sums[y1 * (w + 1) + x1] - sums[y0 * (w + 1) + x1] - sums[y1 * (w + 1) + x0] +
                               sums[y0 * (w + 1) + x0];
            solid[y * w + x] = marked == (2 * reach + 1) * (2 * reach + 1);
        }
    return solid;
}

/// Whether two pictures of one size can be told apart without reading them: their grounds differ
/// in colour, or their solid shapes (see solidShapes) differ over more than `share` of the area.
inline bool toldApartBySight(const engine::Image& a, const engine::Image& b, float share = 0.05f) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return true;
    if (a.getWidth() < 16 || a.getHeight() < 16) return false;
    if (differ(ground(a), ground(b))) return true;
    const std::vector<bool> first = solidShapes(a), second = solidShapes(b);
    long count = 0;
    for (std::size_t i = 0; i < first.size(); ++i) count += first[i] != second[i];
    return float(count) > share * float(first.size());
}

/// The share of the pixels that one picture covers and the other leaves see-through: how far
/// their outlines differ, whatever their colours (1 for pictures of different sizes).
inline float outlineShare(const engine::Image& a, const engine::Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight() || a.getWidth() == 0) return 1.f;
    long count = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            count += (pixel(a, x, y)[3] > 127) != (pixel(b, x, y)[3] > 127);
    return float(count) / float(a.getWidth() * a.getHeight());
}

/// The pixels of `image`, shown by `node` over its content rectangle, that lie inside the world
/// box and differ from the picture's ground (the colour just inside its top-left corner): the
/// marks of the picture that the box covers. The outermost two pixels, a tile's frame, are no marks.
inline int marksUnder(const engine::Node* node, const engine::Image& image, const engine::Rect& box) {
    const int w = image.getWidth(), h = image.getHeight();
    const engine::Size size = node->getContentSize();
    if (w < 8 || h < 8 || size.width <= 0 || size.height <= 0) return 0;
    const engine::AffineTransform toWorld = node->getNodeToWorldTransform();
    const engine::Rect inNode = node->getWorldToNodeTransform().apply(box);
    const float sx = w / size.width, sy = h / size.height;
    const int x0 = std::max(2, int(std::floor(inNode.getMinX() * sx))),
              x1 = std::min(w - 2, int(std::ceil(inNode.getMaxX() * sx)));
    const int y0 = std::max(2, int(std::floor(h - inNode.getMaxY() * sy)));
    const int y1 = std::min(h - 2, int(std::ceil(h - inNode.getMinY() * sy)));
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Vec2 at = toWorld.apply(engine::Vec2((x + 0.5f) / sx, (h - y - 0.5f) / sy));
            if (box.containsPoint(at) && differ(pixel(image, x, y), ground(image))) ++count;
        }
    return count;
}

}  // namespace picturelook
