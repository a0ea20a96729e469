#pragma once

#include <array>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"

// cairo's own typedefs, repeated so this header needs no cairo include.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace engine {

class Node;
class Texture2D;
namespace render {
class BandPool;
struct Quad;
}  // namespace render

/// Where a node tree is drawn: a cairo context on an ARGB32 (premultiplied) image surface, the
/// transform from the current node's content space to surface pixels, and the current node's
/// displayed colour and opacity. Node space has y up with its origin at the lower-left corner
/// of the content; the surface has y down.
///
/// `Node::visit` drives it through the visit observer, which the render module installs the
/// first time a context is made: `enterNode` before a visible node's own draw and children,
/// `exitNode` after them. A `draw` override draws in its node's content space with the helpers
/// below, or with cairo directly: the cairo matrix is the node's transform when `draw` is
/// called, and any other cairo state it changes must be put back (cairo_save/cairo_restore)
/// before the node's visit returns.
///
/// The frame renderer's context batches pictures and colour fills and paints them later, in
/// parallel row bands. `getCairo()` paints the batch first and then draws at once until the
/// node level current at that call is left, so direct cairo drawing, and clips or groups set up
/// around children, keep their order and hold for what is drawn inside them. Take the cairo
/// context through `getCairo()` where it is used. Main thread only (the band workers use cairo
/// objects of their own).
class RenderContext {
public:
    /// Draws into `surface` (an ARGB32 image surface; the context holds a reference). `base`
    /// maps the space the root node sits in (world, y up) to surface pixels.
    RenderContext(cairo_surface_t* surface, const AffineTransform& base);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    /// The cairo context, for drawing directly. Pictures the context has batched are drawn
    /// first, so what is drawn next lands on top of them.
    cairo_t* getCairo();
    /// The target surface; flush() before reading its pixels.
    cairo_surface_t* getSurface() const { return _surface; }
    /// Draws every batched picture now (the renderer batches pictures and draws them in
    /// parallel bands; other contexts draw at once).
    void flush();
    int getWidth() const;
    int getHeight() const;

    /// From the current node's content space to surface pixels (the base before any node).
    const AffineTransform& getTransform() const { return _stack.back().transform; }
    /// The node being drawn, or null before the root.
    Node* getCurrentNode() const { return _stack.back().node; }
    /// Displayed opacity and colour of the node being drawn (255 and white before the root).
    uint8_t getOpacity() const { return _stack.back().opacity; }
    const Color3B& getColor() const { return _stack.back().color; }

    /// Enters a node: its transform goes on top of its parent's. A node that is an
    /// OrbitTarget is drawn with |cos(angle)| as an extra horizontal factor about its anchor.
    void enterNode(Node& node);
    /// Leaves the node entered last; the parent's transform comes back.
    void exitNode(Node& node);
    /// Draws `node` with `toParent` instead of its own transform when it is entered (captures
    /// draw a node's content without its position, scale or rotation). Null clears it.
    void overrideTransform(const Node* node, const AffineTransform& toParent);

    /// How a texture region is drawn by `drawTexture`.
    struct TextureQuad {
        Texture2D* texture = nullptr;
        /// Region in texture pixels, top-left origin, y down, in the picture's upright size;
        /// a rotated region lies in the texture turned 90 degrees clockwise (height x width).
        Rect source;
        bool rotated = false;
        /// Where the upright picture goes, in quad space (y up); it is stretched to fill it.
        Rect dest;
        /// From quad space to the node's content space (identity: `dest` is in node space).
        AffineTransform transform;
        bool flipX = false;
        bool flipY = false;
        /// Multiplies the picture (white leaves it as it is).
        Color3B color = Color3B::WHITE;
        uint8_t opacity = 255;
        /// Hard edges clamped to the region (slices that must meet without a seam); otherwise
        /// a picture drawn at most 1:1 gets soft, antialiased edges.
        bool clampEdges = false;
    };
    /// Draws the texture region in the current node's space with its colour and opacity.
    void drawTexture(const TextureQuad& quad);
    /// Draws one triangle of a texture: the texture pixels at `uv` (top-left origin, y down) are
    /// mapped onto the points `xy` of the current node's space. A triangle of no area in either
    /// space draws nothing. `within`, when not empty, is the texture region (pixels) the
    /// triangle's `uv` lie in (a mesh's atlas region): a tinted triangle then tints a copy of
    /// that region only, shared by the mesh's triangles, instead of the whole texture.
    void drawTextureTriangle(Texture2D* texture, const std::array<Vec2, 3>& uv, const std::array<Vec2, 3>& xy,
                             const Color3B& color = Color3B::WHITE, uint8_t opacity = 255,
                             const Rect& within = Rect());
    /// Fills a rectangle of the current node's space with a colour (straight alpha).
    void fillRect(const Rect& rect, const Color4B& color);
    /// Restricts drawing to a rectangle of the current node's space until `popClip`.
    void pushClipRect(const Rect& rect);
    void popClip();
    /// Puts the cairo matrix back to the current node's transform (after drawing with another).
    void applyTransform();

    /// The context a render texture's `begin` opened (innermost), or null. `Node::visit()`
    /// without a context draws into it.
    static RenderContext* getCurrent();
    static void pushCurrent(RenderContext* context);
    static void popCurrent(RenderContext* context);

    /// Lets the context batch pictures and draw them over the pool's bands (the frame renderer
    /// and captures do).
    void setBandPool(render::BandPool* pool);

private:
    struct Batch;
    /// Paints a picture now, or keeps it for the bands (the texture and the tinted copy kept
    /// alive until then).
    void paintPicture(const render::Quad& q, Texture2D* texture, cairo_surface_t* surface, cairo_surface_t* copy);
    void paintFill(const render::Quad& q);

    struct Level {
        Node* node = nullptr;
        AffineTransform transform;
        uint8_t opacity = 255;
        Color3B color = Color3B::WHITE;
        bool hidden = false;   // a transform cairo cannot draw with (scale 0): nothing shows
        bool clipped = false;  // this level saved cairo's state to clip everything away
    };
    cairo_t* _cr = nullptr;
    cairo_surface_t* _surface = nullptr;
    std::vector<Level> _stack;
    const Node* _overrideNode = nullptr;
    AffineTransform _overrideTransform;
    int _clipDepth = 0;
    std::size_t _immediateDepth = 0;  // drawing at once until the stack is shorter than this
    render::BandPool* _bands = nullptr;
    Batch* _batch = nullptr;
};

}  // namespace engine
