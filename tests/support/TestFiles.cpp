/*
 * Gives tests temporary folders, picture and plain files of known content, and a record of what
 * the engine logs. The file writers make the parent folder first and report failure by returning
 * false, while the folder class throws when it cannot be made. The log capture puts itself in
 * front of the current sink and hands that sink back at the end; its text can go through the
 * filter that picks out lines about files not found.
 */
#include "support/TestFiles.h"

#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

namespace fs = std::filesystem;

namespace testsupport {
namespace {

void makeParent(const std::string& path) {
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has an empty parent and needs no folder. An error in ec is dropped, since
    // the caller's own attempt to open the file then fails and is reported.
    if (!parent.empty()) fs::create_directories(parent, ec);
}

cairo_surface_t* solidSurface(int width, int height, engine::Color4B c) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    // SOURCE replaces the pixels outright, so a translucent colour keeps its own alpha instead of
    // being blended over what the surface held.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// cairo may hand over the PNG in several pieces, so each is added to the end of the vector passed
// as closure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable copy ending in a null byte, and
    // the real name is read back from that copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    _path = std::string(buffer.data()) + "/";
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken rights away from the folder. They are given back first because
    // remove_all must be able to list it and delete from it. Errors go to ec, so the destructor
    // does not throw.
    fs::permissions(_path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(_path, ec);
}

bool writePng(const std::string& path, int width, int height, engine::Color4B colour) {
    makeParent(path);
    cairo_surface_t* surface = solidSurface(width, height, colour);
    cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> pngBytes(int width, int height, engine::Color4B colour) {
    std::vector<uint8_t> bytes;
    cairo_surface_t* surface = solidSurface(width, height, colour);
    cairo_surface_write_to_png_stream(surface, appendBytes, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

bool writeJpeg(const std::string& path, int width, int height, engine::Color3B colour, int quality) {
    makeParent(path);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; they also reset the quality,
    // so jpeg_set_quality has to come after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
    for (int x = 0; x < width; ++x) {
        row[x * 3] = colour.r;
        row[x * 3 + 1] = colour.g;
        row[x * 3 + 2] = colour.b;
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing writes out what stdio still buffers, so a full disk can show up only here.
    return std::fclose(file) == 0;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    makeParent(path);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ScopedLogCapture::ScopedLogCapture() {
    _previous = engine::setLogSink([this](const std::string& line) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _lines.push_back(line);
        }
        // Runs after the lock is released, so a previous sink that reads this capture does not
        // deadlock on the mutex.
        if (_previous) _previous(line);
    });
}

// Nested captures must end in reverse order of their creation, or an ended one would be put back
// as the sink.
ScopedLogCapture::~ScopedLogCapture() { engine::setLogSink(std::move(_previous)); }

std::vector<std::string> ScopedLogCapture::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

std::size_t ScopedLogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::size_t n = 0;
    // The comparison adds 0 or 1, so a line holding the text twice counts once.
    for (const std::string& line : _lines) n += line.find(text) != std::string::npos;
    return n;
}

void ScopedLogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

std::string ScopedLogCapture::dump() const {
    std::lock_guard<std::mutex> lock(_mutex);
    std::string all;
    for (const std::string& line : _lines) all += line + "\n";
    return all;
}

std::vector<std::string> missingFileLines(const std::string& log) {
    // The engine's own words, a start and an end that a line holds in that order.
    static const std::pair<const char*, const char*> kMissing[] = {
        {"TextureCache: picture \"", "\" not found"},
        {"Image: picture \"", "\" not found"},
        {"SpriteFrameCache: sprite sheet \"", "\" not found"},
        {"SpriteFrameCache: frame \"", "\" not found"},
        {"Sprite: no sprite frame \"", "\""},
        {"Scale9Sprite: no sprite frame \"", "\""},
        {"skeleton: skeleton file \"", "\" not found"},
        {"skeleton: atlas file \"", "\" not found"},
        {"skeleton: \"", "cannot be loaded; its regions are not drawn"},
        {"audio: ", ": file not found: \""},
        {"VideoPlayer: video file \"", "\" not found"},
        {"FileUtils: property list \"", "\" not found"},
    };
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < log.size()) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        // The tail is searched for after the head, so the quote that ends a head is not taken for
        // the closing one. "Scale9Sprite: no sprite frame" also contains the "Sprite:" head, and
        // the break keeps such a line from being listed twice.
        for (const auto& [head, tail] : kMissing) {
            std::size_t at = line.find(head);
            if (at != std::string::npos && line.find(tail, at + std::strlen(head)) != std::string::npos) {
                out.push_back(line);
                break;
            }
        }
        start = end + 1;
    }
    return out;
}

}  // namespace testsupport
