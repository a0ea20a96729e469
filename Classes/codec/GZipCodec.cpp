/*
 * Turns strings into gzip streams and back by running zlib over a fixed stack buffer and appending
 * what each pass produced to the caller's string. Both directions share feed, which hands zlib the
 * next stretch of input once the previous one is used up, with offset marking how much has been
 * handed over. The zlib state lives only within one call and is released on both the good and the
 * failing path after a successful init.
 */
#include "codec/GZipCodec.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "engine/Log.h"

namespace {

constexpr int kGzipWindowBits = 31;  // 32 KB window, gzip header and trailer
constexpr int kMemLevel = 8;
constexpr size_t kChunk = 16384;

// zlib counts in uInt; hands over at most this much input at a time.
constexpr size_t kMaxFeed = UINT_MAX;

void feed(z_stream& stream, const std::string& input, size_t& offset) {
    if (stream.avail_in != 0 || offset >= input.size()) return;
    size_t n = std::min(input.size() - offset, kMaxFeed);
    // next_in is declared non-const, hence the cast; zlib only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + offset));
    stream.avail_in = static_cast<uInt>(n);
    offset += n;
}

}  // namespace

bool GZipCodec::Compress(const std::string& input, std::string& output, int level) {
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, kGzipWindowBits, kMemLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        engine::log("GZipCodec::Compress: deflateInit2 failed (level %d)", level);
        return false;
    }
    size_t offset = 0;
    Bytef buffer[kChunk];
    bool failed = false;
    for (;;) {
        feed(stream, input, offset);
        // Z_FINISH may be passed together with the last stretch and then stays, since offset never
        // goes back. Empty input finishes in the first pass and still gives a complete gzip
        // stream.
        int flush = (offset >= input.size()) ? Z_FINISH : Z_NO_FLUSH;
        stream.next_out = buffer;
        stream.avail_out = kChunk;
        int ret = deflate(&stream, flush);
        if (ret == Z_STREAM_ERROR) {
            failed = true;
            break;
        }
        output.append(reinterpret_cast<const char*>(buffer), kChunk - stream.avail_out);
        if (ret == Z_STREAM_END) break;
    }
    bool ended = deflateEnd(&stream) == Z_OK;
    if (failed) engine::log("GZipCodec::Compress: deflate failed");
    return !failed && ended;
}

bool GZipCodec::Uncompress(const std::string& input, std::string& output) {
    z_stream stream{};
    if (inflateInit2(&stream, kGzipWindowBits) != Z_OK) {
        engine::log("GZipCodec::Uncompress: inflateInit2 failed");
        return false;
    }
    size_t offset = 0;
    Bytef buffer[kChunk];
    int ret = Z_OK;
    for (;;) {
        feed(stream, input, offset);
        stream.next_out = buffer;
        stream.avail_out = kChunk;
        ret = inflate(&stream, Z_NO_FLUSH);
        // Z_BUF_ERROR is not in this list: it only says that no progress was possible, and the
        // check at the end of the loop decides whether input is left.
        if (ret == Z_NEED_DICT || ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) break;
        output.append(reinterpret_cast<const char*>(buffer), kChunk - stream.avail_out);
        if (ret == Z_STREAM_END) break;
        // No progress possible: the input ran out before the end of the stream.
        if (stream.avail_out != 0 && stream.avail_in == 0 && offset >= input.size()) break;
    }
    bool ended = inflateEnd(&stream) == Z_OK;
    // Truncated input leaves the loop with Z_OK or Z_BUF_ERROR, so anything but Z_STREAM_END
    // counts as failure.
    if (ret != Z_STREAM_END) {
        engine::log("GZipCodec::Uncompress: damaged or truncated gzip data (zlib %d)", ret);
        return false;
    }
    return ended;
}
