#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// A decoded picture: 8-bit RGBA with straight (not premultiplied) alpha, rows from the top,
/// four bytes per pixel, no padding. Reads PNG (libpng) and JPEG (libjpeg-turbo), told apart by
/// their first bytes, not by the file name. Safe to use on a worker thread (one object per
/// thread); reading through FileUtils is thread-safe.
class Image {
public:
    enum class Format { NONE, PNG, JPEG, RAW };

    /// Largest width or height accepted; bigger pictures are rejected as damaged.
    static constexpr int kMaxDimension = 16384;

    /// Reads the file through the search paths; false and one log line when the file is missing,
    /// damaged, truncated or of another kind.
    bool initWithImageFile(const std::string& path);
    /// Decodes PNG or JPEG bytes; false and one log line naming `nameForLog` on failure.
    bool initWithImageData(const uint8_t* data, std::size_t size, const std::string& nameForLog = "<memory>");
    /// The size of the picture in the file (through the search paths) from its header alone,
    /// without decoding it: false and one log line when the file is missing or is no PNG or
    /// JPEG picture of an acceptable size. A picture damaged past its header still passes.
    static bool readSize(const std::string& path, int& width, int& height);
    /// Decodes PNG or JPEG bytes straight into premultiplied ARGB32 pixels (Texture2D's form),
    /// with no RGBA copy on the way: half the memory of decoding a picture and converting it.
    /// False and one log line naming `nameForLog` on failure. Any thread.
    static bool decodePremultipliedARGB32(const uint8_t* data, std::size_t size, const std::string& nameForLog,
                                          std::vector<uint32_t>& pixels, int& width, int& height);
    /// Takes straight RGBA pixels of that size as they are.
    bool initWithRGBAData(const uint8_t* rgba, int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    Format getFormat() const { return _format; }
    /// The RGBA bytes (width * height * 4).
    const std::vector<uint8_t>& getData() const { return _data; }
    /// The file it came from ("" for data).
    const std::string& getFilePath() const { return _path; }

    /// PNG bytes of straight RGBA pixels; without alpha the alpha bytes are dropped. False when
    /// the size is not positive.
    static bool encodePNG(const uint8_t* rgba, int width, int height, bool withAlpha, std::vector<uint8_t>& out);
    /// Writes the picture as PNG (atomically, through FileUtils); false and a log line on failure.
    bool saveToPNG(const std::string& fullPath, bool withAlpha = true) const;

private:
    void clear();
    int _width = 0;
    int _height = 0;
    Format _format = Format::NONE;
    std::vector<uint8_t> _data;
    std::string _path;
};

}  // namespace engine
