#pragma once

#include <memory>
#include <string>

#include "engine/Color.h"
#include "engine/Node.h"

namespace engine {

class Image;
class Texture2D;

/// A canvas of 32-bit RGBA pixels of a fixed integer size that nodes are drawn into. It starts
/// fully transparent and is never cleared unless `clear` is called. Between `begin` and `end`,
/// `node->visit()` draws a node into it with the node's own transform taken in canvas space
/// (pixels, y up, origin at the lower-left corner; the node's parents are left out). As a node
/// it draws its pixels over its content rectangle (its size; anchor at the centre), so it can
/// sit in the tree, e.g. as the child of a sprite. Main thread only.
class RenderTexture : public Node {
public:
    enum class PixelFormat { RGBA8888 };

    /// Null and a log line when a side is not positive (or too large).
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);
    ~RenderTexture() override;
    bool initWithSize(int width, int height);

    /// Opens the canvas for drawing: `visit()` of any node draws into it until `end`.
    void begin();
    /// Begins and clears the canvas to the colour (components 0..1).
    void beginWithClear(float r, float g, float b, float a);
    /// Closes the canvas; the pixels are ready for drawing and saving.
    void end();
    bool isDrawing() const { return _context != nullptr; }
    /// Sets every pixel to the colour (components 0..1), also outside begin/end.
    void clear(float r, float g, float b, float a);

    Texture2D* getTexture() const { return _texture; }
    int getPixelsWide() const;
    int getPixelsHigh() const;
    /// The canvas colour at (x, y), top-left origin, un-premultiplied.
    Color4B getPixel(int x, int y) const;
    /// A copy of the canvas as straight RGBA.
    std::unique_ptr<Image> newImage() const;
    /// Writes the canvas as PNG; a relative name goes into the writable directory. Without alpha
    /// the picture is laid over black. False and a log line on failure.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;

    /// Ends the drawing first when the canvas is still open.
    void onExit() override;
    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* createWithInit(Args&&... args);
    RenderTexture();

    Texture2D* _texture = nullptr;
    RenderContext* _context = nullptr;
};

}  // namespace engine
