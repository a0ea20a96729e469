#include "engine/RenderContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/ActionTargets.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "render/BandPool.h"
#include "render/Quad.h"
#include "render/TextureSurfaces.h"

namespace engine {
namespace {

// Forwards the walk of Node::visit to the context it is given.
class ContextObserver : public Node::VisitObserver {
public:
    void willVisit(RenderContext& context, Node& node) override { context.enterNode(node); }
    void didVisit(RenderContext& context, Node& node) override { context.exitNode(node); }
};

ContextObserver gObserver;
std::vector<RenderContext*> gCurrent;

// A batch of fewer pictures that together cover fewer pixels than this is not worth waking
// the workers for; a few full-screen backgrounds are.
constexpr std::size_t kSmallBatch = 8;
constexpr double kSmallBatchPixels = 64.0 * 1024.0;
// Bands a batch is cut into per thread: large pictures are seldom spread evenly down the frame.
constexpr int kBandsPerThread = 3;

// About how many surface pixels the quad covers (its rectangle through its matrix).
double coveredPixels(const render::Quad& q) {
    return std::fabs(q.matrix.xx * q.matrix.yy - q.matrix.xy * q.matrix.yx) * q.w * q.h;
}

cairo_matrix_t toCairo(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

// cairo refuses (and stays broken after) a matrix it cannot invert: scale 0 is common here.
bool drawable(const AffineTransform& t) {
    double det = double(t.a) * t.d - double(t.b) * t.c;
    return std::fabs(det) > 1e-12 && std::isfinite(det) && std::isfinite(t.tx) && std::isfinite(t.ty);
}

// Half size along both axes, neither turned nor sheared (flips allowed).
bool isHalf(const cairo_matrix_t& m) {
    constexpr double kExact = 1e-6;
    return std::fabs(std::fabs(m.xx) - 0.5) < kExact && std::fabs(std::fabs(m.yy) - 0.5) < kExact &&
           std::fabs(m.xy) < kExact && std::fabs(m.yx) < kExact;
}

cairo_surface_t* wrapPixels(const render::Quad& q) {
    return cairo_image_surface_create_for_data(const_cast<unsigned char*>(q.data), CAIRO_FORMAT_ARGB32, q.width,
                                               q.height, q.stride);
}

}  // namespace

namespace render {

void paintQuad(cairo_t* cr, const Quad& q, cairo_surface_t* source) {
    cairo_set_matrix(cr, &q.matrix);
    if (q.kind == Quad::Kind::Fill) {
        cairo_rectangle(cr, q.x, q.y, q.w, q.h);
        cairo_set_source_rgba(cr, q.r, q.g, q.b, q.a);
        cairo_fill(cr);
        return;
    }
    cairo_surface_t* sub = q.sub ? cairo_surface_create_for_rectangle(source, q.rx, q.ry, q.rw, q.rh) : nullptr;
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sub ? sub : source);
    cairo_pattern_set_matrix(pattern, &q.pattern);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_set_source(cr, pattern);
    if (q.soft) {
        if (q.alpha >= 1.0)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, q.alpha);
    } else {
        if (q.pad) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        if (q.triangle) {
            cairo_move_to(cr, q.tri[0], q.tri[1]);
            cairo_line_to(cr, q.tri[2], q.tri[3]);
            cairo_line_to(cr, q.tri[4], q.tri[5]);
            cairo_close_path(cr);
        } else {
            cairo_rectangle(cr, q.x, q.y, q.w, q.h);
        }
        if (q.alpha >= 1.0) {
            cairo_fill(cr);
        } else {
            cairo_save(cr);
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, q.alpha);
            cairo_restore(cr);
        }
    }
    // Let go of the source: its pixels may go away before the next draw.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_pattern_destroy(pattern);
    if (sub) cairo_surface_destroy(sub);
}

}  // namespace render

// Pictures waiting to be painted over the bands, with what keeps their pixels alive.
struct RenderContext::Batch {
    std::vector<render::Quad> quads;
    std::vector<Texture2D*> textures;     // retained
    std::vector<cairo_surface_t*> copies;  // referenced (tinted copies)
};

RenderContext::RenderContext(cairo_surface_t* surface, const AffineTransform& base) {
    if (Node::getVisitObserver() != &gObserver) Node::setVisitObserver(&gObserver);
    _surface = cairo_surface_reference(surface);
    _cr = cairo_create(surface);
    Level root;
    root.transform = base;
    root.hidden = !drawable(base);
    _stack.push_back(root);
    applyTransform();
}

RenderContext::~RenderContext() {
    flush();
    delete _batch;
    popCurrent(this);
    cairo_destroy(_cr);
    cairo_surface_flush(_surface);
    cairo_surface_destroy(_surface);
}

int RenderContext::getWidth() const { return cairo_image_surface_get_width(_surface); }
int RenderContext::getHeight() const { return cairo_image_surface_get_height(_surface); }

cairo_t* RenderContext::getCairo() {
    flush();
    // Whoever draws directly may also clip or group what follows: draw at once until the
    // level they did it at is left.
    if (_bands && _immediateDepth == 0) _immediateDepth = _stack.size();
    return _cr;
}

void RenderContext::setBandPool(render::BandPool* pool) {
    flush();
    _bands = pool;
    if (pool && !_batch) _batch = new Batch();
}

void RenderContext::enterNode(Node& node) {
    const Level& parent = _stack.back();
    AffineTransform local = (&node == _overrideNode) ? _overrideTransform : node.getNodeToParentTransform();
    if (auto* orbit = dynamic_cast<const OrbitTarget*>(&node)) {
        const float factor = std::fabs(std::cos(orbit->getOrbitAngle() * float(M_PI) / 180.f));
        if (factor != 1.f) {
            const Vec2 anchor = node.getAnchorPointInPoints();
            AffineTransform squeeze;
            squeeze.a = factor;
            squeeze.tx = anchor.x - factor * anchor.x;
            local = squeeze.concat(local);
        }
    }
    Level level;
    level.node = &node;
    level.transform = local.concat(parent.transform);
    level.opacity = node.getDisplayedOpacity();
    level.color = node.getDisplayedColor();
    level.hidden = parent.hidden || !drawable(level.transform);
    if (level.hidden && !parent.hidden) {
        // Anything a draw override paints with cairo directly is clipped away.
        cairo_save(_cr);
        cairo_identity_matrix(_cr);
        cairo_rectangle(_cr, 0, 0, 0, 0);
        cairo_clip(_cr);
        level.clipped = true;
    }
    _stack.push_back(level);
    applyTransform();
}

void RenderContext::exitNode(Node& node) {
    if (_stack.size() <= 1 || _stack.back().node != &node) {
        log("RenderContext: leaving a node that was not entered last");
        return;
    }
    if (_stack.back().clipped) cairo_restore(_cr);
    _stack.pop_back();
    if (_immediateDepth > _stack.size()) _immediateDepth = 0;
    applyTransform();
}

void RenderContext::overrideTransform(const Node* node, const AffineTransform& toParent) {
    _overrideNode = node;
    _overrideTransform = toParent;
}

void RenderContext::applyTransform() {
    const Level& level = _stack.back();
    if (level.hidden) return;
    cairo_matrix_t m = toCairo(level.transform);
    cairo_set_matrix(_cr, &m);
}

void RenderContext::paintPicture(const render::Quad& q, Texture2D* texture, cairo_surface_t* surface,
                                 cairo_surface_t* copy) {
    if (_bands && _immediateDepth == 0 && _clipDepth == 0) {
        texture->retain();
        _batch->textures.push_back(texture);
        if (copy) _batch->copies.push_back(cairo_surface_reference(copy));
        _batch->quads.push_back(q);
        return;
    }
    render::paintQuad(_cr, q, surface);
    applyTransform();
}

void RenderContext::drawTextureTriangle(Texture2D* texture, const std::array<Vec2, 3>& uv,
                                        const std::array<Vec2, 3>& xy, const Color3B& color, uint8_t opacity,
                                        const Rect& within) {
    const Level& level = _stack.back();
    if (!texture || level.hidden || opacity == 0) return;
    // The map from texture pixels to node space that takes each uv point to its xy point.
    const double u1 = uv[1].x - uv[0].x, v1 = uv[1].y - uv[0].y, u2 = uv[2].x - uv[0].x, v2 = uv[2].y - uv[0].y;
    const double det = u1 * v2 - u2 * v1;
    if (std::fabs(det) < 1e-9) return;
    const double x1 = xy[1].x - xy[0].x, y1 = xy[1].y - xy[0].y, x2 = xy[2].x - xy[0].x, y2 = xy[2].y - xy[0].y;
    if (std::fabs(x1 * y2 - x2 * y1) < 1e-9) return;
    AffineTransform map;
    map.a = static_cast<float>((x1 * v2 - x2 * v1) / det);
    map.c = static_cast<float>((x2 * u1 - x1 * u2) / det);
    map.b = static_cast<float>((y1 * v2 - y2 * v1) / det);
    map.d = static_cast<float>((y2 * u1 - y1 * u2) / det);
    map.tx = static_cast<float>(xy[0].x - map.a * uv[0].x - map.c * uv[0].y);
    map.ty = static_cast<float>(xy[0].y - map.b * uv[0].x - map.d * uv[0].y);
    const AffineTransform toSurface = map.concat(level.transform);
    if (!drawable(toSurface)) return;
    texture->dropHalfSizeCopy();

    // A tinted copy covers the region the triangle lies in, with a margin of the pixels that
    // sampling at its edges reads, or the whole texture.
    int cx = 0, cy = 0, cw = texture->getPixelsWide(), ch = texture->getPixelsHigh();
    if (color != Color3B::WHITE && within.size.width > 0 && within.size.height > 0) {
        constexpr int kMargin = 4;
        const int x0 = std::max(0, int(std::floor(within.origin.x)) - kMargin);
        const int y0 = std::max(0, int(std::floor(within.origin.y)) - kMargin);
        const int x1 = std::min(cw, int(std::ceil(within.origin.x + within.size.width)) + kMargin);
        const int y1 = std::min(ch, int(std::ceil(within.origin.y + within.size.height)) + kMargin);
        bool inside = x1 > x0 && y1 > y0;
        for (const Vec2& p : uv) inside = inside && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
        if (inside) cx = x0, cy = y0, cw = x1 - x0, ch = y1 - y0;
    }
    cairo_surface_t* copy =
        color != Color3B::WHITE ? render::tintedSurfaceFor(texture, cx, cy, cw, ch, color) : nullptr;
    if (!copy) cx = cy = 0;
    cairo_surface_t* surface = copy ? copy : render::surfaceFor(texture);
    if (!surface) return;
    render::Quad q;
    q.data = cairo_image_surface_get_data(surface);
    q.width = cairo_image_surface_get_width(surface);
    q.height = cairo_image_surface_get_height(surface);
    q.stride = cairo_image_surface_get_stride(surface);
    q.matrix = toCairo(toSurface);
    cairo_matrix_init_translate(&q.pattern, -cx, -cy);
    q.triangle = true;
    for (int k = 0; k < 3; ++k) {
        q.tri[2 * k] = uv[static_cast<std::size_t>(k)].x;
        q.tri[2 * k + 1] = uv[static_cast<std::size_t>(k)].y;
    }
    q.pad = true;
    q.alpha = opacity / 255.0;
    paintPicture(q, texture, surface, copy);
}

void RenderContext::drawTexture(const TextureQuad& tq) {
    const Level& level = _stack.back();
    Texture2D* texture = tq.texture;
    if (!texture || level.hidden || tq.opacity == 0) return;
    const double sw = tq.source.size.width, sh = tq.source.size.height;
    const double dw = tq.dest.size.width, dh = tq.dest.size.height;
    if (!(sw > 0 && sh > 0 && dw != 0 && dh != 0)) return;
    const AffineTransform toSurface = tq.transform.concat(level.transform);
    if (!drawable(toSurface)) return;

    // The region the picture occupies in the texture.
    const double rw = tq.rotated ? sh : sw, rh = tq.rotated ? sw : sh;
    double ox = tq.source.origin.x, oy = tq.source.origin.y;
    cairo_surface_t* surface = nullptr;
    cairo_surface_t* copy = nullptr;
    if (tq.color != Color3B::WHITE) {
        const int x0 = int(std::floor(ox)), y0 = int(std::floor(oy));
        const int x1 = int(std::ceil(ox + rw)), y1 = int(std::ceil(oy + rh));
        copy = render::tintedSurfaceFor(texture, x0, y0, x1 - x0, y1 - y0, tq.color);
        if (!copy) return;
        surface = copy;
        // The copy may be cut at the texture's edge; its origin is where the cut region begins.
        ox -= std::clamp(x0, 0, texture->getPixelsWide());
        oy -= std::clamp(y0, 0, texture->getPixelsHigh());
    } else {
        surface = render::surfaceFor(texture);
        if (!surface) return;
    }
    const int fullW = cairo_image_surface_get_width(surface), fullH = cairo_image_surface_get_height(surface);

    render::Quad q;
    q.data = cairo_image_surface_get_data(surface);
    q.width = fullW;
    q.height = fullH;
    q.stride = cairo_image_surface_get_stride(surface);
    bool whole = ox == 0 && oy == 0 && rw == fullW && rh == fullH;
    // A region with whole-pixel edges becomes a surface of its own, so nothing around it in a
    // sheet is ever sampled.
    if (!whole && ox == std::floor(ox) && oy == std::floor(oy) && rw == std::floor(rw) && rh == std::floor(rh) &&
        ox >= 0 && oy >= 0 && ox + rw <= fullW && oy + rh <= fullH) {
        q.sub = true;
        q.rx = ox, q.ry = oy, q.rw = rw, q.rh = rh;
        ox = oy = 0;
        whole = true;
    }

    q.matrix = toCairo(toSurface);
    cairo_matrix_translate(&q.matrix, tq.dest.origin.x, tq.dest.origin.y + dh);
    cairo_matrix_scale(&q.matrix, dw / sw, -dh / sh);
    if (tq.flipX) {
        cairo_matrix_translate(&q.matrix, sw, 0);
        cairo_matrix_scale(&q.matrix, -1, 1);
    }
    if (tq.flipY) {
        cairo_matrix_translate(&q.matrix, 0, sh);
        cairo_matrix_scale(&q.matrix, 1, -1);
    }
    if (tq.rotated)  // upright (u, v) lies at (ox + sh - v, oy + u) in the texture
        cairo_matrix_init(&q.pattern, 0, 1, -1, 0, ox + sh, oy);
    else
        cairo_matrix_init_translate(&q.pattern, ox, oy);
    q.w = sw;
    q.h = sh;
    q.alpha = tq.opacity / 255.0;
    // Drawn at most 2:1, a picture needs no clip: painted with no extend its edges fade over a
    // pixel or two like antialiased ones, and cairo composites just its bounds (the fast way).
    // More magnified, the fade would show, so the edges are clamped and clipped instead.
    const double mx = std::hypot(q.matrix.xx, q.matrix.yx), my = std::hypot(q.matrix.xy, q.matrix.yy);
    q.soft = whole && !tq.clampEdges && mx <= 2.0 && my <= 2.0;
    q.pad = whole;
    // A half-size copy made ahead for a picture drawn at another size is let go: held, it
    // would cost a quarter of the picture again for nothing.
    const bool halfSize = !copy && !q.sub && !tq.rotated && ox == 0 && oy == 0 && sw == fullW && sh == fullH &&
                          isHalf(q.matrix);
    if (!halfSize) texture->dropHalfSizeCopy();
    // A picture of one colour is a filled rectangle: no sampling, however magnified.
    uint32_t pixel = 0;
    if (!copy && !tq.rotated && ox == 0 && oy == 0 && sw == fullW && sh == fullH && render::isSolid(texture, pixel)) {
        const double a = double(pixel >> 24);
        if (a == 0) return;  // nothing to draw
        q.kind = render::Quad::Kind::Fill;
        q.r = ((pixel >> 16) & 0xFF) / a;
        q.g = ((pixel >> 8) & 0xFF) / a;
        q.b = (pixel & 0xFF) / a;
        q.a = a / 255.0 * q.alpha;
        paintFill(q);
        return;
    }
    // A whole picture drawn at exactly half its size (made for a screen twice the design size)
    // is drawn 1:1 from its half-size copy: the same pixels, without sampling four per pixel.
    if (halfSize) {
        if (cairo_surface_t* half = render::halfSurfaceFor(texture)) {
            surface = half;
            q.data = cairo_image_surface_get_data(half);
            q.width = cairo_image_surface_get_width(half);
            q.height = cairo_image_surface_get_height(half);
            q.stride = cairo_image_surface_get_stride(half);
            cairo_matrix_t halve;
            cairo_matrix_init_scale(&halve, 0.5, 0.5);
            cairo_matrix_multiply(&q.pattern, &q.pattern, &halve);
        }
    }

    paintPicture(q, texture, surface, copy);
}

void RenderContext::fillRect(const Rect& rect, const Color4B& color) {
    const Level& level = _stack.back();
    if (level.hidden || color.a == 0 || rect.size.width == 0 || rect.size.height == 0) return;
    render::Quad q;
    q.kind = render::Quad::Kind::Fill;
    q.matrix = toCairo(level.transform);
    q.x = rect.origin.x, q.y = rect.origin.y, q.w = rect.size.width, q.h = rect.size.height;
    q.r = color.r / 255.0, q.g = color.g / 255.0, q.b = color.b / 255.0, q.a = color.a / 255.0;
    paintFill(q);
}

void RenderContext::paintFill(const render::Quad& q) {
    if (_bands && _immediateDepth == 0 && _clipDepth == 0) {
        _batch->quads.push_back(q);
        return;
    }
    render::paintQuad(_cr, q, nullptr);
    applyTransform();
}

void RenderContext::pushClipRect(const Rect& rect) {
    flush();
    ++_clipDepth;
    cairo_save(_cr);
    applyTransform();
    cairo_rectangle(_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(_cr);
}

void RenderContext::popClip() {
    if (_clipDepth == 0) {
        log("RenderContext: popClip without pushClipRect");
        return;
    }
    --_clipDepth;
    cairo_restore(_cr);
    applyTransform();
}

void RenderContext::flush() {
    if (!_batch || _batch->quads.empty()) return;
    cairo_surface_flush(_surface);
    unsigned char* pixels = cairo_image_surface_get_data(_surface);
    const int width = getWidth(), height = getHeight();
    const int stride = cairo_image_surface_get_stride(_surface);
    const std::vector<render::Quad>& quads = _batch->quads;
    double covered = 0;
    for (const render::Quad& q : quads) covered += coveredPixels(q);
    const bool small = quads.size() < kSmallBatch && covered < kSmallBatchPixels;
    const int bands = small ? 1 : _bands->bandCount() * kBandsPerThread;
    const int rows = (height + bands - 1) / bands;

    // Each band is a surface of its own over its rows, drawn with cairo objects of its own.
    auto paintBand = [&](int band) {
        const int y0 = band * rows, y1 = std::min(height, y0 + rows);
        if (y0 >= y1) return;
        cairo_surface_t* target = cairo_image_surface_create_for_data(pixels + std::size_t(y0) * stride,
                                                                      CAIRO_FORMAT_ARGB32, width, y1 - y0, stride);
        cairo_surface_set_device_offset(target, 0, -y0);
        cairo_t* cr = cairo_create(target);
        std::unordered_map<const unsigned char*, cairo_surface_t*> sources;
        for (const render::Quad& q : quads) {
            cairo_surface_t* source = nullptr;
            if (q.kind == render::Quad::Kind::Picture) {
                cairo_surface_t*& slot = sources[q.data];
                if (!slot) slot = wrapPixels(q);
                source = slot;
            }
            render::paintQuad(cr, q, source);
        }
        cairo_destroy(cr);
        for (auto& entry : sources) cairo_surface_destroy(entry.second);
        cairo_surface_flush(target);
        cairo_surface_destroy(target);
    };
    if (bands == 1)
        paintBand(0);
    else
        _bands->run(paintBand, bands);
    cairo_surface_mark_dirty(_surface);

    for (Texture2D* texture : _batch->textures) texture->release();
    for (cairo_surface_t* copy : _batch->copies) cairo_surface_destroy(copy);
    _batch->quads.clear();
    _batch->textures.clear();
    _batch->copies.clear();
}

RenderContext* RenderContext::getCurrent() { return gCurrent.empty() ? nullptr : gCurrent.back(); }

void RenderContext::pushCurrent(RenderContext* context) {
    if (context) gCurrent.push_back(context);
}

void RenderContext::popCurrent(RenderContext* context) {
    auto it = std::find(gCurrent.rbegin(), gCurrent.rend(), context);
    if (it != gCurrent.rend()) gCurrent.erase(std::next(it).base());
}

}  // namespace engine
