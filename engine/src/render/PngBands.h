#pragma once

// PNG encoding of a premultiplied ARGB32 picture laid over black (RGB, no alpha), with the rows
// filtered and compressed in bands on a band pool's threads and joined into one zlib stream.

#include <cstdint>
#include <vector>

namespace engine::render {

class BandPool;

/// The PNG file bytes (colour type 2, 8 bits) of `height` rows of `width` premultiplied ARGB32
/// pixels, `stride` bytes apart. False for an empty picture or when zlib fails.
bool encodeOpaquePng(const unsigned char* argb, int width, int height, int stride, BandPool& pool,
                     std::vector<uint8_t>& out);

}  // namespace engine::render
