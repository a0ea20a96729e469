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

bool Image::encodePNG(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    std::vector<uint8_t> rgb;
    const uint8_t* source = rgba;
    if (!withAlpha) {
        rgb.resize(std::size_t(width) * height * 3);
        for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i) {
            std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
        }
        source = rgb.data();
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, source, 0, nullptr)) return false;
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, source, 0, nullptr)) {
        out.clear();
        return false;
    }
    out.resize(size);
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
