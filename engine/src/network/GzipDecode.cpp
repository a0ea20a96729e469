/*
 * Inflates a gzip body through a fixed buffer and checks the size limit before each chunk is kept.
 * After Damaged the output may hold the bytes decoded so far; after TooLarge it is empty.
 */
#include "network/GzipDecode.h"

#include <zlib.h>

namespace engine::network {

GunzipResult gunzip(const std::vector<char>& input, std::vector<char>& output, std::size_t limit) {
    output.clear();
    if (input.empty()) return GunzipResult::Damaged;
    z_stream stream{};
    // In zlib 15 selects the largest window, and adding 16 accepts the gzip wrapper only, so a
    // bare zlib stream is refused.
    if (inflateInit2(&stream, 15 + 16) != Z_OK) return GunzipResult::Damaged;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    char buffer[16384];
    int status = Z_OK;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof buffer - stream.avail_out;
        // The output never exceeds limit, so the subtraction cannot wrap. With a limit of 20000, a
        // first chunk of 16384 leaves 3616, and a second chunk of 4000 is refused.
        if (produced > limit - output.size()) {
            inflateEnd(&stream);
            output.clear();
            return GunzipResult::TooLarge;
        }
        output.insert(output.end(), buffer, buffer + produced);
        if (status == Z_STREAM_END) {
            if (stream.avail_in == 0) break;
            // The reset keeps the input position, so decoding goes on with the bytes after the
            // finished member; if those are not gzip, the result is Damaged.
            if (inflateReset(&stream) != Z_OK) break;  // next member
            continue;
        }
        if (status != Z_OK) break;
        // Room left in the buffer means inflate has nothing more to give without input. A full
        // buffer may hide pending output, so that case goes round again.
        if (stream.avail_in == 0 && stream.avail_out != 0) {
            status = Z_BUF_ERROR;  // cut short
            break;
        }
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? GunzipResult::Ok : GunzipResult::Damaged;
}

}  // namespace engine::network
