/*
 * Packs a whole file into a zlib stream and back, holding the complete input and output in memory.
 * Both public functions take the same path: open the source, read it through readSource, run zlib
 * on the buffer, and only then open the destination, so a failure before that point leaves an
 * existing destination file as it was. Handles are passed on by move, so early returns close them.
 * Failures go either to the engine log or through say to standard output.
 */
#include "codec/FileCompression.h"

#include <zlib.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Reads the whole open file in binary; false on a read error.
bool readAll(std::FILE* f, std::vector<Bytef>& out) {
    out.clear();
    // The size only decides how much to reserve; the loop below finds the real end. If seeking
    // fails, reading starts at the current position.
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0) out.reserve(static_cast<size_t>(size));
        std::rewind(f);
    }
    std::vector<Bytef> chunk(1 << 16);
    for (;;) {
        size_t got = std::fread(chunk.data(), 1, chunk.size(), f);
        out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
        // A short read means end of file or an error, and ferror tells them apart. A file of
        // exactly 65,536 bytes takes a second read that yields 0.
        if (got < chunk.size()) return !std::ferror(f);
    }
}

// Reads the open source file whole and closes it; false (and logged) on a read error.
bool readSource(File in, const std::string& source, std::vector<Bytef>& data) {
    if (readAll(in.get(), data)) return true;
    engine::log("can not read source file %s", source.c_str());
    return false;
}

// Writes and closes; false when a byte did not reach the file.
bool writeAndClose(File file, const Bytef* data, size_t size) {
    bool ok = size == 0 || std::fwrite(data, 1, size, file.get()) == size;
    // fclose flushes buffered bytes, so its result counts as part of the write. It stands left of
    // && to run even after a failed fwrite, and release keeps File from closing the handle twice.
    ok = (std::fclose(file.release()) == 0) && ok;
    return ok;
}

void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::fflush(stdout);
}

}  // namespace

int compressFileZlib(const std::string& destination, const std::string& source) {
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) {
        engine::log("can not open source file %s", source.c_str());
        return 1;
    }
    std::vector<Bytef> data;
    if (!readSource(std::move(in), source, data)) return 1;

    // Goes in as the room available, zlib's upper bound for this input, and comes back as the real
    // length; only that many bytes are written.
    uLongf packedSize = compressBound(static_cast<uLong>(data.size()));
    std::vector<Bytef> packed(packedSize);
    int err = compress(packed.data(), &packedSize, data.data(), static_cast<uLong>(data.size()));
    if (err != Z_OK) {
        say("压缩失败：%d\n", err);
        return 1;
    }

    File out(std::fopen(destination.c_str(), "wb"));
    if (!out) {
        say("压缩文件创建失败! \n");
        return 1;
    }
    if (!writeAndClose(std::move(out), packed.data(), packedSize)) {
        engine::log("can not write compressed file %s", destination.c_str());
        return 1;
    }
    say("压缩结束\n");
    return 0;
}

int uncompressFileZlib(const std::string& destination, const std::string& source, std::size_t maxOutput) {
    File in(std::fopen(source.c_str(), "rb"));
    if (!in) {
        say("文件打开失败!  %s\n", source.c_str());
        return 1;
    }
    std::vector<Bytef> data;
    if (!readSource(std::move(in), source, data)) return 1;

    // The stream does not carry its inflated size: start at four times the input and double
    // while zlib reports that the output did not fit.
    size_t capacity = std::min<size_t>(maxOutput, std::max<size_t>(data.size() * 4, 1 << 16));
    std::vector<Bytef> plain;
    uLongf plainSize = 0;
    int err = Z_OK;
    for (;;) {
        plain.resize(capacity);
        // uncompress overwrites this with the length it produced, so it is set again before
        // another try.
        plainSize = static_cast<uLongf>(capacity);
        err = uncompress(plain.data(), &plainSize, data.data(), static_cast<uLong>(data.size()));
        if (err != Z_BUF_ERROR || capacity >= maxOutput) break;
        // 100,000 input bytes try 400,000, then 800,000 and so on. Above half the limit the next
        // try is the limit itself, so doubling neither passes it nor overflows.
        capacity = capacity > maxOutput / 2 ? maxOutput : capacity * 2;
    }
    if (err != Z_OK) {
        say("解压缩失败：%d\n", err);
        return 1;
    }

    File out(std::fopen(destination.c_str(), "wb"));
    if (!out) {
        say("解压缩文件创建失败! %s\n", destination.c_str());
        return 1;
    }
    say("解压数据成功！\n");
    if (!writeAndClose(std::move(out), plain.data(), plainSize)) {
        engine::log("can not write uncompressed file %s", destination.c_str());
        return 1;
    }
    return 0;
}
