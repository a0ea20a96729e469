#include "render/PngBands.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "render/BandPool.h"

namespace engine::render {

namespace {

// Fastest deflate level: a picture of the scene is saved while the scene runs.
constexpr int kLevel = 1;
// Below this many rows a band is not worth a thread.
constexpr int kMinRowsPerBand = 32;

void putBigEndian(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t bytes[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

// Appends a chunk: length, type, data, CRC of type and data.
void putChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, std::size_t size) {
    putBigEndian(out, uint32_t(size));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32_z(crc, out.data() + start, size + 4);
    putBigEndian(out, uint32_t(crc));
}

// RGB of one premultiplied ARGB32 row (its colour laid over black).
void rgbOfRow(const unsigned char* argbRow, int width, uint8_t* rgb) {
    const auto* row = reinterpret_cast<const uint32_t*>(argbRow);
    for (int x = 0; x < width; ++x, rgb += 3) {
        const uint32_t p = row[x];
        rgb[0] = uint8_t(p >> 16);
        rgb[1] = uint8_t(p >> 8);
        rgb[2] = uint8_t(p);
    }
}

// One band's rows, "up"-filtered and compressed as raw deflate; the last band ends the stream,
// the others end on a byte boundary so that the parts join into one stream.
struct Band {
    std::vector<uint8_t> compressed;
    uLong adler = 1;
    std::size_t filteredBytes = 0;
    bool ok = false;

    void encode(const unsigned char* argb, int width, int stride, int y0, int y1, bool last) {
        const std::size_t rowBytes = std::size_t(width) * 3;
        std::vector<uint8_t> previous(rowBytes, 0), current(rowBytes), filtered((rowBytes + 1) * std::size_t(y1 - y0));
        if (y0 > 0) rgbOfRow(argb + std::size_t(y0 - 1) * stride, width, previous.data());
        uint8_t* out = filtered.data();
        for (int y = y0; y < y1; ++y) {
            rgbOfRow(argb + std::size_t(y) * stride, width, current.data());
            *out++ = 2;  // filter type "up"
            for (std::size_t i = 0; i < rowBytes; ++i) out[i] = uint8_t(current[i] - previous[i]);
            out += rowBytes;
            previous.swap(current);
        }
        filteredBytes = filtered.size();
        adler = adler32_z(adler32(0L, Z_NULL, 0), filtered.data(), filtered.size());

        z_stream z{};
        if (deflateInit2(&z, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
        compressed.resize(deflateBound(&z, uLong(filtered.size())) + 16);
        z.next_in = filtered.data();
        z.avail_in = uInt(filtered.size());
        z.next_out = compressed.data();
        z.avail_out = uInt(compressed.size());
        const int status = deflate(&z, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = last ? status == Z_STREAM_END : status == Z_OK && z.avail_in == 0;
        compressed.resize(z.total_out);
        deflateEnd(&z);
    }
};

}  // namespace

bool encodeOpaquePng(const unsigned char* argb, int width, int height, int stride, BandPool& pool,
                     std::vector<uint8_t>& out) {
    out.clear();
    if (!argb || width <= 0 || height <= 0) return false;
    const int bands = std::clamp(height / kMinRowsPerBand, 1, pool.bandCount());
    const int rows = (height + bands - 1) / bands;
    std::vector<Band> parts(std::size_t(bands), Band{});
    auto job = [&](int band) {
        if (band >= bands) return;
        const int y0 = band * rows, y1 = std::min(height, y0 + rows);
        parts[std::size_t(band)].encode(argb, width, stride, y0, y1, y1 == height);
    };
    if (bands == 1)
        job(0);
    else
        pool.run(job);

    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    putBigEndian(header, uint32_t(width));
    putBigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
    putChunk(out, "IHDR", header.data(), header.size());

    // The zlib stream: its header, the bands' deflate data, the Adler-32 of all filtered rows.
    std::vector<uint8_t> stream = {0x78, 0x01};
    uLong adler = 1;
    for (const Band& part : parts) {
        if (!part.ok) {
            out.clear();
            return false;
        }
        stream.insert(stream.end(), part.compressed.begin(), part.compressed.end());
        adler = adler32_combine(adler, part.adler, z_off_t(part.filteredBytes));
    }
    putBigEndian(stream, uint32_t(adler));
    putChunk(out, "IDAT", stream.data(), stream.size());
    putChunk(out, "IEND", nullptr, 0);
    return true;
}

}  // namespace engine::render
