#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Image;

/// Pixels of a picture, ready to draw. The pixels are premultiplied ARGB32: one uint32_t per
/// pixel, 0xAARRGGBB in native byte order, rows from the top with a stride of width * 4 bytes.
/// That is exactly cairo's CAIRO_FORMAT_ARGB32, so the renderer wraps them without a copy.
/// One point is one pixel: the content size is the pixel size. Main thread only.
class Texture2D : public Ref {
public:
    Texture2D();

    /// New texture from a decoded picture (straight RGBA, converted here); null when empty.
    static Texture2D* createWithImage(const Image& image);
    /// New fully transparent texture of that size (render targets); null when the size is not positive.
    static Texture2D* createEmpty(int width, int height);

    bool initWithImage(const Image& image);
    /// Takes premultiplied ARGB32 pixels (width * height of them).
    bool initWithARGB32(std::vector<uint32_t> pixels, int width, int height);
    bool initEmpty(int width, int height);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    /// Size in points, equal to the pixel size.
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    /// Bytes from one row to the next.
    int getStride() const { return _width * 4; }
    const uint32_t* getPixels() const { return _pixels.data(); }
    /// For drawing into the texture; call markChanged afterwards.
    uint32_t* getMutablePixels() { return _pixels.data(); }
    /// The colour at (x, y), top-left origin, un-premultiplied; transparent black outside.
    Color4B getPixel(int x, int y) const;
    /// Always true: see the class comment.
    bool hasPremultipliedAlpha() const { return true; }

    /// Counts changes of the pixels, so that a renderer caching a surface knows when to refresh.
    unsigned int getRevision() const { return _revision; }
    void markChanged() { ++_revision; }

    /// A copy at half the size, each pixel the mean of the four it stands for, made ahead where
    /// the picture was decoded (off the main thread) so that the frame that first draws the
    /// picture at half size need not make it. The renderer takes it once; empty when none was
    /// made for the current pixels.
    void setHalfSizeCopy(std::vector<uint32_t> pixels) {
        _halfSize = std::move(pixels);
        _halfSizeRevision = _revision;
    }
    std::vector<uint32_t> takeHalfSizeCopy() {
        std::vector<uint32_t> copy;
        copy.swap(_halfSize);
        if (_halfSizeRevision != _revision) copy = {};
        return copy;
    }
    /// Lets go of a copy made ahead (the picture is drawn at another size, where it serves
    /// nothing); a later draw at half size makes its own.
    void dropHalfSizeCopy() { std::vector<uint32_t>().swap(_halfSize); }
    bool hasHalfSizeCopy() const { return !_halfSize.empty() && _halfSizeRevision == _revision; }

    /// The full path of the file it came from, or the key it was added under.
    const std::string& getPath() const { return _path; }
    void setPath(const std::string& path) { _path = path; }

    /// Premultiplied ARGB32 of a straight colour, and back.
    static uint32_t premultiply(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    static Color4B unpremultiply(uint32_t argb);

private:
    std::vector<uint32_t> _pixels;
    int _width = 0;
    int _height = 0;
    unsigned int _revision = 0;
    std::string _path;
    std::vector<uint32_t> _halfSize;
    unsigned int _halfSizeRevision = 0;
};

}  // namespace engine
