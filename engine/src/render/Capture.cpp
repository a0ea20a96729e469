/*
 * Paints a node into an off-screen cairo surface and returns it as an image or writes it as a PNG;
 * existing images can be written too. Both node paths start in drawNode(), whose surface the
 * caller must destroy. One worker pool serves painting and PNG encoding, and it takes one caller
 * at a time, so node captures must not overlap on different threads.
 */
#include "engine/Capture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "render/BandPool.h"
#include "render/Pixels.h"
#include "render/PngBands.h"

namespace engine::utils {

namespace {

// Worker threads that paint captures in bands (the frame renderer has its own).
render::BandPool& capturePool() {
    // One hardware thread is left for the caller: 8 give min(7, 3) = 3 workers, while 1, or 0 when
    // the count is unknown, gives none and the caller does all the work.
    static render::BandPool pool(std::clamp(int(std::thread::hardware_concurrency()) - 1, 0, 3));
    return pool;
}

// The node's content drawn at `scale` into a new ARGB32 surface (null and a log line when there
// is nothing to draw into).
cairo_surface_t* drawNode(Node* node, float scale, const char* who) {
    if (!node) {
        log("%s: no node given", who);
        return nullptr;
    }
    const Size size = node->getContentSize();
    const long width = std::lround(size.width * scale), height = std::lround(size.height * scale);
    // Written as !(scale > 0) so that a NaN scale is refused along with zero and negative ones.
    if (!(scale > 0.f) || width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension) {
        log("%s: nothing to capture at %g x %g times %g", who, size.width, size.height, scale);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        log("%s: cannot make a %ld x %ld picture", who, width, height);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    {
        // The node's content space, scaled, y up.
        AffineTransform base;
        base.a = scale;
        base.d = -scale;
        // Surface rows run downwards, so y is negated and shifted by the height: at scale 2 and
        // height 200, y = 10 lands on row 200 - 20 = 180.
        base.ty = float(height);
        RenderContext context(surface, base);
        context.setBandPool(&capturePool());
        // With identity in place of its own transform, the node's content origin falls on the
        // picture's bottom left corner wherever it sits in its parent.
        context.overrideTransform(node, AffineTransform::IDENTITY);
        node->visit(context);  // a hidden node gives a transparent picture
    }
    // cairo requires a flush before the pixels are read directly, as both callers do.
    cairo_surface_flush(surface);
    return surface;
}

bool writePNG(const std::vector<uint8_t>& bytes, const std::string& path, const char* who, bool sync) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->isAbsolutePath(path) ? path : files->getWritablePath() + path;
    if (!(sync ? files->writeDataToFile(bytes, full) : files->writeDataToFileUnsynced(bytes, full))) {
        log("%s: cannot write \"%s\"", who, full.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Image> captureNode(Node* node, float scale) {
    cairo_surface_t* surface = drawNode(node, scale, "captureNode");
    if (!surface) return nullptr;
    std::unique_ptr<Image> image = render::imageOf(surface);
    cairo_surface_destroy(surface);
    return image;
}

bool saveNodeToPNG(Node* node, float scale, const std::string& path) {
    cairo_surface_t* surface = drawNode(node, scale, "saveNodeToPNG");
    if (!surface) return false;
    std::vector<uint8_t> bytes;
    // Encodes straight from the surface: premultiplied colours are already the colours over black,
    // so no Image or unpremultiplying is needed.
    const bool encoded = render::encodeOpaquePng(
        cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface), capturePool(), bytes);
    cairo_surface_destroy(surface);
    if (!encoded) {
        log("saveNodeToPNG: cannot encode \"%s\"", path.c_str());
        return false;
    }
    return writePNG(bytes, path, "saveNodeToPNG", false);
}

bool saveImageToPNG(const Image& image, const std::string& path, bool withAlpha) {
    if (image.getWidth() <= 0 || image.getHeight() <= 0) {
        log("saveImageToPNG: empty picture, \"%s\" not written", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    // Without alpha the picture is blended over black first, so half-transparent pixels come out
    // darker, matching what saveNodeToPNG gives.
    bool encoded = withAlpha ? Image::encodePNG(image.getData().data(), image.getWidth(), image.getHeight(), true, bytes)
                             : Image::encodePNG(render::overBlack(image.getData()).data(), image.getWidth(),
                                                image.getHeight(), false, bytes);
    if (!encoded) {
        log("saveImageToPNG: cannot encode \"%s\"", path.c_str());
        return false;
    }
    return writePNG(bytes, path, "saveImageToPNG", true);
}

}  // namespace engine::utils
