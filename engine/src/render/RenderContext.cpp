#include "engine/RenderContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "engine/ActionTargets.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"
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

}  // namespace

RenderContext::RenderContext(cairo_surface_t* surface, const AffineTransform& base) {
    if (Node::getVisitObserver() != &gObserver) Node::setVisitObserver(&gObserver);
    _surface = cairo_surface_reference(surface);
    _cr = cairo_create(surface);
    Level root;
    root.transform = base;
    _stack.push_back(root);
    applyTransform();
}

RenderContext::~RenderContext() {
    popCurrent(this);
    cairo_destroy(_cr);
    cairo_surface_flush(_surface);
    cairo_surface_destroy(_surface);
}

int RenderContext::getWidth() const { return cairo_image_surface_get_width(_surface); }
int RenderContext::getHeight() const { return cairo_image_surface_get_height(_surface); }

void RenderContext::enterNode(Node& node) {
    const Level& parent = _stack.back();
    AffineTransform local =
        (&node == _overrideNode) ? _overrideTransform : node.getNodeToParentTransform();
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

void RenderContext::drawTexture(const TextureQuad& quad) {
    const Level& level = _stack.back();
    Texture2D* texture = quad.texture;
    if (!texture || level.hidden || quad.opacity == 0) return;
    const double sw = quad.source.size.width, sh = quad.source.size.height;
    const double dw = quad.dest.size.width, dh = quad.dest.size.height;
    if (!(sw > 0 && sh > 0 && dw != 0 && dh != 0)) return;

    // The region the picture occupies in the texture.
    const double rw = quad.rotated ? sh : sw, rh = quad.rotated ? sw : sh;
    double ox = quad.source.origin.x, oy = quad.source.origin.y;
    cairo_surface_t* surface = nullptr;
    bool whole = false;
    if (quad.color != Color3B::WHITE) {
        const int x0 = int(std::floor(ox)), y0 = int(std::floor(oy));
        const int x1 = int(std::ceil(ox + rw)), y1 = int(std::ceil(oy + rh));
        surface = render::tintedSurfaceFor(texture, x0, y0, x1 - x0, y1 - y0, quad.color);
        if (!surface) return;
        // The copy may be cut at the texture's edge; its origin is where the cut region begins.
        const int cx0 = std::clamp(x0, 0, texture->getPixelsWide());
        const int cy0 = std::clamp(y0, 0, texture->getPixelsHigh());
        ox -= cx0;
        oy -= cy0;
        whole = ox == 0 && oy == 0 && rw == cairo_image_surface_get_width(surface) &&
                rh == cairo_image_surface_get_height(surface);
    } else {
        surface = render::surfaceFor(texture);
        if (!surface) return;
        whole = ox == 0 && oy == 0 && rw == texture->getPixelsWide() && rh == texture->getPixelsHigh();
    }

    // Local space: the upright picture in pixels, y down, mapped onto the destination rect.
    const AffineTransform toSurface = quad.transform.concat(level.transform);
    if (!drawable(toSurface)) return;
    cairo_matrix_t m = toCairo(toSurface);
    cairo_matrix_translate(&m, quad.dest.origin.x, quad.dest.origin.y + dh);
    cairo_matrix_scale(&m, dw / sw, -dh / sh);
    if (quad.flipX) {
        cairo_matrix_translate(&m, sw, 0);
        cairo_matrix_scale(&m, -1, 1);
    }
    if (quad.flipY) {
        cairo_matrix_translate(&m, 0, sh);
        cairo_matrix_scale(&m, 1, -1);
    }
    cairo_set_matrix(_cr, &m);

    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t pm;
    if (quad.rotated)  // upright (u, v) lies at (ox + sh - v, oy + u) in the texture
        cairo_matrix_init(&pm, 0, 1, -1, 0, ox + sh, oy);
    else
        cairo_matrix_init_translate(&pm, ox, oy);
    cairo_pattern_set_matrix(pattern, &pm);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    if (whole) cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(_cr, pattern);
    cairo_rectangle(_cr, 0, 0, sw, sh);
    if (quad.opacity == 255) {
        cairo_fill(_cr);
    } else {
        cairo_save(_cr);
        cairo_clip(_cr);
        cairo_paint_with_alpha(_cr, quad.opacity / 255.0);
        cairo_restore(_cr);
    }
    // Let go of the texture's surface: the texture may die before the next draw.
    cairo_set_source_rgb(_cr, 0, 0, 0);
    cairo_pattern_destroy(pattern);
    applyTransform();
}

void RenderContext::fillRect(const Rect& rect, const Color4B& color) {
    if (_stack.back().hidden || color.a == 0 || rect.size.width == 0 || rect.size.height == 0) return;
    applyTransform();
    cairo_rectangle(_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_set_source_rgba(_cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.a / 255.0);
    cairo_fill(_cr);
}

void RenderContext::pushClipRect(const Rect& rect) {
    cairo_save(_cr);
    applyTransform();
    cairo_rectangle(_cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_clip(_cr);
}

void RenderContext::popClip() {
    cairo_restore(_cr);
    applyTransform();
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
