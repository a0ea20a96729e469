#include "engine/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

// jpeglib.h needs FILE and size_t declared first; jerror.h comes after it.
#include <jpeglib.h>
#include <jerror.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr std::size_t kMaxPixels = std::size_t(1) << 26;  // 64 M pixels, 256 MB of RGBA

bool sizeAcceptable(unsigned long w, unsigned long h) {
    return w > 0 && h > 0 && w <= static_cast<unsigned long>(Image::kMaxDimension) &&
           h <= static_cast<unsigned long>(Image::kMaxDimension) && w * h <= kMaxPixels;
}

bool isPNG(const uint8_t* data, std::size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

bool isJPEG(const uint8_t* data, std::size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

bool decodePNG(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out, int& width, int& height,
               std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    if (!sizeAcceptable(image.width, image.height)) {
        error = "size " + std::to_string(image.width) + "x" + std::to_string(image.height) + " out of range";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        out.clear();
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

void jpegMessage(j_common_ptr cinfo, int level) {
    // A picture that ends early is damaged, not a grey-filled success.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpegErrorExit(cinfo);
}

// Plain locals only between setjmp and the jumps: nothing here needs a destructor to run.
bool decodeJPEG(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out, int& width, int& height,
                char* message) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegMessage;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeAcceptable(cinfo.image_width, cinfo.image_height)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "size %ux%u out of range", cinfo.image_width, cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const std::size_t rowBytes = std::size_t(cinfo.output_width) * 4;
    out.resize(rowBytes * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.data() + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

void Image::clear() {
    _width = _height = 0;
    _format = Format::NONE;
    _data.clear();
    _path.clear();
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) {
        clear();
        log("Image: picture \"%s\" not found", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = files->getDataFromFile(full);
    if (!initWithImageData(bytes.data(), bytes.size(), full)) return false;
    _path = full;
    return true;
}

bool Image::initWithImageData(const uint8_t* data, std::size_t size, const std::string& nameForLog) {
    clear();
    if (!data || size == 0) {
        log("Image: picture \"%s\" is empty", nameForLog.c_str());
        return false;
    }
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (isPNG(data, size)) {
        std::string error;
        if (!decodePNG(data, size, pixels, w, h, error)) {
            log("Image: PNG picture \"%s\" is damaged: %s", nameForLog.c_str(), error.c_str());
            return false;
        }
        _format = Format::PNG;
    } else if (isJPEG(data, size)) {
        char message[JMSG_LENGTH_MAX] = {0};
        if (!decodeJPEG(data, size, pixels, w, h, message)) {
            log("Image: JPEG picture \"%s\" is damaged: %s", nameForLog.c_str(), message);
            return false;
        }
        _format = Format::JPEG;
    } else {
        log("Image: \"%s\" is neither a PNG nor a JPEG picture", nameForLog.c_str());
        return false;
    }
    _width = w;
    _height = h;
    _data = std::move(pixels);
    return true;
}

bool Image::initWithRGBAData(const uint8_t* rgba, int width, int height) {
    clear();
    if (!rgba || width <= 0 || height <= 0 || !sizeAcceptable(width, height)) return false;
    _data.assign(rgba, rgba + std::size_t(width) * height * 4);
    _width = width;
    _height = height;
    _format = Format::RAW;
    return true;
}

namespace {
constexpr int kPngFilter = PNG_FILTER_UP;
constexpr int kPngLevel = 1;

void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
void flushNothing(png_structp) {}
void pngWriteError(png_structp png, png_const_charp message) {
    log("Image: PNG encoding failed: %s", message);
    png_longjmp(png, 1);
}
void pngWriteWarning(png_structp, png_const_charp) {}
}  // namespace

bool Image::encodePNG(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngWriteError, pngWriteWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_const_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) rows[std::size_t(y)] = rgba + std::size_t(y) * std::size_t(width) * 4;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    out.reserve(std::size_t(width) * height);  // a guess that saves most regrowth
    png_set_write_fn(png, &out, appendPngBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // One pass with one cheap filter and a fast level: pictures of the scene are written while
    // it runs, where the smallest file costs more than it saves.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, kPngFilter);
    png_set_compression_level(png, kPngLevel);
    png_write_info(png, info);
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows stay RGBA; the A byte is dropped
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Image::saveToPNG(const std::string& fullPath, bool withAlpha) const {
    std::vector<uint8_t> bytes;
    if (!encodePNG(_data.data(), _width, _height, withAlpha, bytes)) {
        log("Image: cannot encode \"%s\" as PNG", fullPath.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeDataToFile(bytes, fullPath);
}

}  // namespace engine
