#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Director.h"

typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Image;
class Node;
namespace render {
class BandPool;
}

/// Draws the running scene with cairo into a frame of the director's frame size: design points
/// are scaled to frame pixels as the director's resolution policy says, y up in the world and
/// y down in the frame. Each frame starts from the clear colour (opaque black). The same frame
/// serves the window and screenshots. Pictures are painted by a few worker threads, each over
/// its own band of rows; everything else happens on the calling (main) thread, which is the
/// only one that may use the renderer.
class SoftwareRenderer : public FrameRenderer {
public:
    SoftwareRenderer();
    ~SoftwareRenderer() override;
    SoftwareRenderer(const SoftwareRenderer&) = delete;
    SoftwareRenderer& operator=(const SoftwareRenderer&) = delete;

    /// Draws the scene (the director calls it at the end of each frame).
    void renderScene(Scene* scene) override;
    /// Draws any node tree as the root of a frame of `width` x `height` pixels, with the
    /// director's design-to-frame mapping for that size.
    void renderTree(Node* root, int width, int height);

    /// Worker threads besides the caller that paint pictures in bands (0: the caller alone).
    /// By default one less than the processor count, at most 3.
    void setThreadCount(int threads);
    int getThreadCount() const;

    void setClearColor(const Color4B& color) { _clearColor = color; }
    const Color4B& getClearColor() const { return _clearColor; }

    /// Frame size in pixels (0 before the first frame).
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    /// The frame: premultiplied ARGB32, one uint32_t per pixel (0xAARRGGBB), rows from the top,
    /// `getStride()` bytes apart; valid until the next frame or a size change.
    const uint32_t* getPixels() const;
    int getStride() const;
    /// The colour at (x, y) of the frame (top-left origin), un-premultiplied; transparent
    /// black outside.
    Color4B getPixel(int x, int y) const;
    /// A copy of the frame as straight RGBA.
    std::unique_ptr<Image> toImage() const;
    /// Writes the frame as a PNG file (through FileUtils); false and a log line on failure.
    bool saveFrame(const std::string& fullPath, bool withAlpha = false) const;
    /// Frames drawn so far.
    unsigned int getFramesRendered() const { return _frames; }
    /// Bytes of the tinted copies of pictures kept for later frames (tests, benchmarks).
    static std::size_t getTintedCopyBytes();

private:
    bool ensureSurface(int width, int height);

    cairo_surface_t* _surface = nullptr;
    std::unique_ptr<render::BandPool> _bands;
    int _width = 0;
    int _height = 0;
    Color4B _clearColor{0, 0, 0, 255};
    unsigned int _frames = 0;
};

}  // namespace engine
