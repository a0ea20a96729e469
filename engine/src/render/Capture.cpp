#include "engine/Capture.h"

#include <cairo.h>

#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/RenderContext.h"
#include "render/Pixels.h"

namespace engine::utils {

std::unique_ptr<Image> captureNode(Node* node, float scale) {
    if (!node) {
        log("captureNode: no node given");
        return nullptr;
    }
    const Size size = node->getContentSize();
    const long width = std::lround(size.width * scale), height = std::lround(size.height * scale);
    if (!(scale > 0.f) || width <= 0 || height <= 0 || width > Image::kMaxDimension || height > Image::kMaxDimension) {
        log("captureNode: nothing to capture at %g x %g times %g", size.width, size.height, scale);
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(width), int(height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        log("captureNode: cannot make a %ld x %ld picture", width, height);
        cairo_surface_destroy(surface);
        return nullptr;
    }
    {
        // The node's content space, scaled, y up.
        AffineTransform base;
        base.a = scale;
        base.d = -scale;
        base.ty = float(height);
        RenderContext context(surface, base);
        context.overrideTransform(node, AffineTransform::IDENTITY);
        node->visit(context);  // a hidden node gives a transparent picture
    }
    std::unique_ptr<Image> image = render::imageOf(surface);
    cairo_surface_destroy(surface);
    return image;
}

bool saveImageToPNG(const Image& image, const std::string& path, bool withAlpha) {
    if (image.getWidth() <= 0 || image.getHeight() <= 0) {
        log("saveImageToPNG: empty picture, \"%s\" not written", path.c_str());
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->isAbsolutePath(path) ? path : files->getWritablePath() + path;
    std::vector<uint8_t> bytes;
    bool encoded = withAlpha ? Image::encodePNG(image.getData().data(), image.getWidth(), image.getHeight(), true, bytes)
                             : Image::encodePNG(render::overBlack(image.getData()).data(), image.getWidth(),
                                                image.getHeight(), false, bytes);
    if (!encoded) {
        log("saveImageToPNG: cannot encode \"%s\"", full.c_str());
        return false;
    }
    if (!files->writeDataToFile(bytes, full)) {
        log("saveImageToPNG: cannot write \"%s\"", full.c_str());
        return false;
    }
    return true;
}

}  // namespace engine::utils
