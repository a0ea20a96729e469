/*
 * Turns PNG and JPEG bytes into pixels and writes pixels out as PNG, telling the input format by
 * its leading bytes rather than the file name. The init methods decode to RGBA held by the object,
 * while decodePremultipliedARGB32 and readSize run the same decoder templates without touching its
 * members. Each template takes a `place` callable that supplies the destination once the size is
 * known, or null to stop after the header. libjpeg and the PNG writer report errors by longjmp, so
 * what may live between setjmp and a jump is restricted.
 */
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

// Limits the area as well as the sides, because two sides that each pass on their own can still
// ask for a huge buffer.
constexpr std::size_t kMaxPixels = std::size_t(1) << 26;  // 64 M pixels, 256 MB of RGBA

// The order of the tests matters: each side is bounded before the two are multiplied. Zero sides
// are refused, so a buffer sized from an accepted picture has at least one pixel and its data() is
// not null.
bool sizeAcceptable(unsigned long w, unsigned long h) {
    return w > 0 && h > 0 && w <= static_cast<unsigned long>(Image::kMaxDimension) &&
           h <= static_cast<unsigned long>(Image::kMaxDimension) && w * h <= kMaxPixels;
}

// The size test comes first, so empty input with a null pointer is turned down without being read.
// readSize relies on this for an empty file.
bool isPNG(const uint8_t* data, std::size_t size) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return size >= 8 && std::memcmp(data, kSignature, 8) == 0;
}

bool isJPEG(const uint8_t* data, std::size_t size) { return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF; }

// Decodes into the memory `place(width, height)` gives (four bytes a pixel, in `format`); a
// `place` that gives null asks for the size alone.
template <class Place>
bool decodePNGInto(const uint8_t* data, std::size_t size, png_uint_32 format, Place place, int& width, int& height,
                   std::string& error) {
    // Uses libpng's simplified reader: begin parses the header, the format is chosen, then finish
    // writes the pixels. width and height are set only on success, so a failed call leaves the
    // caller's values alone.
    png_image image;
    // libpng expects a zeroed structure with only the version filled in; leftover stack bytes
    // would be taken for its state.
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
    image.format = format;
    void* pixels = place(static_cast<int>(image.width), static_cast<int>(image.height));
    // A stride of 0 means tightly packed rows, which matches buffers of width * height * 4 bytes.
    // With null pixels this test is skipped and the call succeeds with the size alone.
    if (pixels && !png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return true;
}

bool decodePNG(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out, int& width, int& height,
               std::string& error) {
    // Allocation waits until the size has passed sizeAcceptable, so a header claiming an enormous
    // picture costs no memory.
    auto place = [&out](int w, int h) -> void* {
        out.assign(std::size_t(w) * h * 4, 0);
        return out.data();
    };
    if (decodePNGInto(data, size, PNG_FORMAT_RGBA, place, width, height, error)) return true;
    out.clear();
    return false;
}

// mgr has to stay the first member: libjpeg only knows a jpeg_error_mgr pointer, and jpegErrorExit
// casts that pointer back to the whole struct to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which ends the process. The text is formatted before the
// jump, while the decoder's message parameters are still there; libjpeg does not allow this
// handler to return.
[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    cinfo->err->format_message(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Negative levels are warnings, the others trace output. Warnings apart from the early end are
// dropped silently and decoding goes on.
void jpegMessage(j_common_ptr cinfo, int level) {
    // A picture that ends early is damaged, not a grey-filled success.
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) jpegErrorExit(cinfo);
}

// Decodes into the memory `place(width, height, false)` gives; `place(width, height, true)`,
// asked first, giving null asks for the size alone. Plain locals only between setjmp and the
// jumps: nothing here needs a destructor to run.
template <class Place>
bool decodeJPEGInto(const uint8_t* data, std::size_t size, J_COLOR_SPACE space, Place place, int& width, int& height,
                    char* message) {
    // `message` must have room for JMSG_LENGTH_MAX characters and is written only on failure. The
    // destination is owned by the caller's `place`, so a jump out of the decoder skips no
    // destructor in this frame.
    jpeg_decompress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegMessage;
    err.message[0] = '\0';
    // Set before jpeg_create_decompress, since that call can already report an error. The first
    // pass returns 0 and goes on; a jump from jpegErrorExit comes back here with 1.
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
    // Must come after jpeg_read_header, which fills in a default output colour space, and before
    // jpeg_start_decompress, which acts on it.
    cinfo.out_color_space = space;
    if (!place(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height), true)) {
        width = static_cast<int>(cinfo.image_width);
        height = static_cast<int>(cinfo.image_height);
        jpeg_destroy_decompress(&cinfo);
        return true;  // the size alone
    }
    jpeg_start_decompress(&cinfo);
    // Four bytes a pixel holds for the JCS_EXT formats the callers pass; a three-byte colour space
    // would leave gaps in the rows.
    const std::size_t rowBytes = std::size_t(cinfo.output_width) * 4;
    auto* pixels =
        static_cast<uint8_t*>(place(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height), false));
    while (cinfo.output_scanline < cinfo.output_height) {
        // libjpeg advances output_scanline itself, so the row address is worked out from it each
        // time. For a picture 100 pixels wide, row 3 starts at byte 1200.
        JSAMPROW row = pixels + rowBytes * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    width = static_cast<int>(cinfo.output_width);
    height = static_cast<int>(cinfo.output_height);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

// A place for JPEG pixels in `out`, resized once the decoder knows the size it writes.
template <class Vector>
auto jpegPlace(Vector& out) {
    // The non-null answer to the asking call only means "go on"; it is never written through. The
    // length is counted in elements: a 10x10 picture takes 400 bytes, which is 400 uint8_t or 100
    // uint32_t.
    return [&out](int w, int h, bool asking) -> void* {
        if (asking) return &out;
        out.assign(std::size_t(w) * h * 4 / sizeof(typename Vector::value_type), 0);
        return out.data();
    };
}

bool decodeJPEG(const uint8_t* data, std::size_t size, std::vector<uint8_t>& out, int& width, int& height,
                char* message) {
    return decodeJPEGInto(data, size, JCS_EXT_RGBA, jpegPlace(out), width, height, message);
}

// Premultiplied ARGB32 in native order: 0xAARRGGBB is B, G, R, A in memory on a little-endian
// machine and A, R, G, B on a big-endian one.
bool littleEndian() {
    const uint32_t probe = 1;
    uint8_t first = 0;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// Adding 127 before dividing by 255 rounds to the nearest value: 200 at alpha 128 gives 25727 /
// 255 = 100. A channel of 255 comes out exactly as alpha, so no channel exceeds its alpha, as
// premultiplied pixels require. Alpha 0 clears the whole pixel, and opaque pixels are skipped
// because they would not change.
void premultiplyInPlace(std::vector<uint32_t>& pixels) {
    for (uint32_t& p : pixels) {
        uint32_t a = p >> 24;
        if (a == 255) continue;
        auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
        p = (a << 24) | (mul((p >> 16) & 0xFF) << 16) | (mul((p >> 8) & 0xFF) << 8) | mul(p & 0xFF);
    }
}

}  // namespace

// Decodes straight into the caller's vector, so no second RGBA buffer is needed. On failure the
// vector is empty and width and height keep their old values.
bool Image::decodePremultipliedARGB32(const uint8_t* data, std::size_t size, const std::string& nameForLog,
                                      std::vector<uint32_t>& pixels, int& width, int& height) {
    pixels.clear();
    if (!data || size == 0) {
        log("Image: picture \"%s\" is empty", nameForLog.c_str());
        return false;
    }
    auto place = [&pixels](int w, int h) -> void* {
        pixels.assign(std::size_t(w) * h, 0u);
        return pixels.data();
    };
    // The decoders write bytes while the pixels are read as whole uint32_t values, so the byte
    // order asked of them has to follow the machine for alpha to land in the top eight bits.
    const bool little = littleEndian();
    if (isPNG(data, size)) {
        std::string error;
        if (!decodePNGInto(data, size, little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB, place, width, height, error)) {
            log("Image: PNG picture \"%s\" is damaged: %s", nameForLog.c_str(), error.c_str());
            pixels.clear();
            return false;
        }
        // The PNG reader gives straight alpha, so the colours are multiplied here. The JPEG branch
        // needs no such pass, as its alpha bytes are all 255.
        premultiplyInPlace(pixels);
        return true;
    }
    if (isJPEG(data, size)) {
        char message[JMSG_LENGTH_MAX] = {0};
        if (!decodeJPEGInto(data, size, little ? JCS_EXT_BGRA : JCS_EXT_ARGB, jpegPlace(pixels), width, height,
                            message)) {
            log("Image: JPEG picture \"%s\" is damaged: %s", nameForLog.c_str(), message);
            pixels.clear();
            return false;
        }
        return true;  // opaque
    }
    log("Image: \"%s\" is neither a PNG nor a JPEG picture", nameForLog.c_str());
    return false;
}

// Reads the dimensions without decoding pixels, under the same size limits as a full load. The
// outputs are written only when it returns true.
bool Image::readSize(const std::string& path, int& width, int& height) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (full.empty() || !files->isFileExist(full)) {
        log("Image: picture \"%s\" not found", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = files->getDataFromFile(full);
    int w = 0, h = 0;
    std::string error;
    if (isPNG(bytes.data(), bytes.size())) {
        // The result is not checked here; a failure shows as a non-empty error, which the common
        // test below picks up for all three branches.
        decodePNGInto(bytes.data(), bytes.size(), PNG_FORMAT_RGBA, [](int, int) -> void* { return nullptr; }, w, h,
                      error);
    } else if (isJPEG(bytes.data(), bytes.size())) {
        char message[JMSG_LENGTH_MAX] = {0};
        auto sizeOnly = [](int, int, bool) -> void* { return nullptr; };
        if (!decodeJPEGInto(bytes.data(), bytes.size(), JCS_EXT_RGBA, sizeOnly, w, h, message)) error = message;
    } else {
        error = "neither a PNG nor a JPEG picture";
    }
    if (!error.empty()) {
        log("Image: picture \"%s\" is damaged: %s", full.c_str(), error.c_str());
        return false;
    }
    width = w;
    height = h;
    return true;
}

void Image::clear() {
    _width = _height = 0;
    _format = Format::NONE;
    _data.clear();
    _path.clear();
}

// Any failure leaves the image empty, even if it held a picture before.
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
    // Set last, because initWithImageData begins with clear(), which would wipe the path.
    _path = full;
    return true;
}

// Decodes into locals and moves them into the members only on success, so a damaged picture never
// leaves half-filled pixels behind.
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

// Copies width * height * 4 bytes from `rgba`, which must not point into this image's own _data,
// since that vector is emptied first. The signs are tested before sizeAcceptable, whose unsigned
// parameters would turn a negative side into a huge one.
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

// libpng hands over the compressed stream in pieces; the io pointer is the output vector given to
// png_set_write_fn.
void appendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// Passed instead of null, for which libpng would use its default flush and treat the io pointer as
// a FILE.
void flushNothing(png_structp) {}
// libpng does not allow an error handler to return, so it jumps to the setjmp in encodePNG.
void pngWriteError(png_structp png, png_const_charp message) {
    log("Image: PNG encoding failed: %s", message);
    png_longjmp(png, 1);
}
void pngWriteWarning(png_structp, png_const_charp) {}
}  // namespace

// `rgba` is always four bytes a pixel, whatever withAlpha says. `out` is emptied first and is
// empty again on failure.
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
    // Built before setjmp, so a jump back into this function does not pass over its construction
    // and it is destroyed normally on return.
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
    // Has to follow png_write_info, which fixes the channel count from the header; set earlier,
    // the fourth byte would not be taken into account.
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // rows stay RGBA; the A byte is dropped
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// An empty image has zero sizes, which encodePNG refuses, so no file is written for it.
bool Image::saveToPNG(const std::string& fullPath, bool withAlpha) const {
    std::vector<uint8_t> bytes;
    if (!encodePNG(_data.data(), _width, _height, withAlpha, bytes)) {
        log("Image: cannot encode \"%s\" as PNG", fullPath.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeDataToFile(bytes, fullPath);
}

}  // namespace engine
