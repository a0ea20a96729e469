#include "CaptchaPicture.h"

#include <zlib.h>

#include <cstdint>
#include <vector>

namespace devserver {

namespace {

constexpr int kDigitWidth = 24;
constexpr int kHeight = 48;
constexpr int kMargin = 8;
constexpr int kStroke = 4;

// Segments a..g of each digit, bit 0 = a (top), clockwise, g the middle.
constexpr uint8_t kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};

struct Canvas {
    int width;
    std::vector<uint8_t> rgb;
    void fill(int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = y0; y < y0 + h && y < kHeight; ++y)
            for (int x = x0; x < x0 + w && x < width; ++x) {
                std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
                rgb[at] = r;
                rgb[at + 1] = g;
                rgb[at + 2] = b;
            }
    }
};

void drawDigit(Canvas& canvas, int left, int digit) {
    const int top = kMargin, w = kDigitWidth - 8, half = (kHeight - 2 * kMargin) / 2;
    struct Bar {
        int x, y, w, h;
    };
    const Bar bars[7] = {
        {left, top, w, kStroke},                      // a
        {left + w - kStroke, top, kStroke, half},     // b
        {left + w - kStroke, top + half, kStroke, half},  // c
        {left, top + 2 * half - kStroke, w, kStroke}, // d
        {left, top + half, kStroke, half},            // e
        {left, top, kStroke, half},                   // f
        {left, top + half - kStroke / 2, w, kStroke}, // g
    };
    for (int s = 0; s < 7; ++s)
        if (kSegments[digit] & (1 << s)) canvas.fill(bars[s].x, bars[s].y, bars[s].w, bars[s].h, 30, 40, 140);
}

void putChunk(std::string& png, const char* type, const std::string& data) {
    auto be32 = [&](uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
    };
    be32(static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    be32(static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

std::string captchaPng(const std::string& text) {
    Canvas canvas{static_cast<int>(text.size()) * kDigitWidth + 2 * kMargin, {}};
    canvas.rgb.assign(static_cast<std::size_t>(canvas.width) * kHeight * 3, 0xdd);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9') drawDigit(canvas, kMargin + static_cast<int>(i) * kDigitWidth, text[i] - '0');
    for (int line = 0; line < 3; ++line) canvas.fill(0, 12 + line * 11, canvas.width, 1, 150, 150, 150);

    std::string raw;
    for (int y = 0; y < kHeight; ++y) {
        raw += '\0';  // filter: none
        raw.append(reinterpret_cast<const char*>(&canvas.rgb[static_cast<std::size_t>(y) * canvas.width * 3]),
                   static_cast<std::size_t>(canvas.width) * 3);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    for (uint32_t v : {static_cast<uint32_t>(canvas.width), static_cast<uint32_t>(kHeight)})
        for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((v >> shift) & 0xff);
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");
    return png;
}

}  // namespace devserver
