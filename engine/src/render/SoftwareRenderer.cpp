/*
 * Renders a node tree into a cairo image surface that is kept from frame to frame and can be read
 * back or saved. Each frame makes sure of the surface's size, clears it, visits the tree through a
 * temporary RenderContext that paints over the band pool, then ages the shared surface caches. The
 * pixel readers see the last frame drawn and give null, zero or transparent black before there is
 * one.
 */
#include "engine/SoftwareRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "engine/Scene.h"
#include "engine/Texture2D.h"
#include "render/BandPool.h"
#include "render/Pixels.h"
#include "render/TextureSurfaces.h"

namespace engine {

SoftwareRenderer::SoftwareRenderer() {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into no
    // extra threads. With 2 processors it gives 1 thread, with 8 it gives 3.
    const int processors = int(std::thread::hardware_concurrency());
    setThreadCount(std::clamp(processors - 1, 0, 3));
}

void SoftwareRenderer::setThreadCount(int threads) {
    threads = std::max(0, threads);
    // The pool counts one band more than its threads. An unchanged count keeps the pool; a new one
    // destroys the old, so this must not be called while renderTree is running, whose context
    // holds a plain pointer to it.
    if (_bands && _bands->bandCount() == threads + 1) return;
    _bands = std::make_unique<render::BandPool>(threads);
}

int SoftwareRenderer::getThreadCount() const { return _bands ? _bands->bandCount() - 1 : 0; }

SoftwareRenderer::~SoftwareRenderer() {
    if (_surface) cairo_surface_destroy(_surface);
}

bool SoftwareRenderer::ensureSurface(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (_surface && width == _width && height == _height) return true;
    if (_surface) cairo_surface_destroy(_surface);
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo reports failure through an error surface, not null. It is dropped here so that a
    // non-null _surface always has pixels.
    if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
        log("SoftwareRenderer: cannot make a %dx%d frame", width, height);
        cairo_surface_destroy(_surface);
        _surface = nullptr;
        _width = _height = 0;
        return false;
    }
    _width = width;
    _height = height;
    return true;
}

void SoftwareRenderer::renderScene(Scene* scene) {
    Size frame = Director::getInstance()->getFrameSize();
    renderTree(scene, int(std::lround(frame.width)), int(std::lround(frame.height)));
}

void SoftwareRenderer::renderTree(Node* root, int width, int height) {
    if (!ensureSurface(width, height)) return;
    Director* director = Director::getInstance();
    // World (design points, y up) to frame pixels (y down), from the director's own mapping,
    // stretched when the requested size is not the director's frame size.
    const Size frame = director->getFrameSize();
    // With a director frame 800 wide and a request for 400, kx is 0.5, so a frame scale of 2
    // becomes 1 pixel per point.
    const double kx = frame.width > 0 ? width / double(frame.width) : 1.0;
    const double ky = frame.height > 0 ? height / double(frame.height) : 1.0;
    const Vec2 scale = director->getFrameScale();
    const Vec2 origin = director->convertToUI(Vec2::ZERO);
    AffineTransform base;
    base.a = float(scale.x * kx);
    base.d = float(-scale.y * ky);
    base.tx = float(origin.x * kx);
    base.ty = float(origin.y * ky);
    {
        // The inner scope matters: the context's destructor paints the last batch, which has to
        // happen before the surface is flushed and the caches are swept.
        RenderContext context(_surface, base);
        cairo_t* cr = context.getCairo();
        cairo_save(cr);
        cairo_identity_matrix(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, _clearColor.r / 255.0, _clearColor.g / 255.0, _clearColor.b / 255.0,
                              _clearColor.a / 255.0);
        cairo_paint(cr);
        cairo_restore(cr);
        // Set only after the clear: getCairo with a pool in place switches to immediate drawing
        // until the current level is left, and the root level never is, so nothing would be
        // batched.
        context.setBandPool(_bands.get());
        if (root) root->visit(context);
    }
    cairo_surface_flush(_surface);
    // Copies are aged by the number of sweeps, so this runs once per drawn frame.
    render::sweepSurfaces();
    ++_frames;
}

// The total covers the whole process, not just this renderer.
std::size_t SoftwareRenderer::getTintedCopyBytes() { return render::tintedBytes(); }

const uint32_t* SoftwareRenderer::getPixels() const {
    return _surface ? reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(_surface)) : nullptr;
}

int SoftwareRenderer::getStride() const { return _surface ? cairo_image_surface_get_stride(_surface) : 0; }

Color4B SoftwareRenderer::getPixel(int x, int y) const {
    if (!_surface || x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    // The stride is in bytes, so the row offset is added before the cast to 32-bit pixels. Row 0
    // is the top.
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(_surface) +
                                                        std::size_t(y) * getStride());
    return Texture2D::unpremultiply(row[x]);
}

std::unique_ptr<Image> SoftwareRenderer::toImage() const { return render::imageOf(_surface); }

bool SoftwareRenderer::saveFrame(const std::string& fullPath, bool withAlpha) const {
    std::unique_ptr<Image> image = toImage();
    if (!image) {
        log("SoftwareRenderer: no frame to save to \"%s\"", fullPath.c_str());
        return false;
    }
    return image->saveToPNG(fullPath, withAlpha);
}

}  // namespace engine
