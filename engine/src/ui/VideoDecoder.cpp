/*
 * Forwards video work to the table of functions that videoBackend() returns, and writes decoded
 * sound out as a WAV file. open() keeps the table and the opaque handle it gets from it; the
 * picture calls hand that handle back and do nothing while it is null. decodeSound() looks the
 * table up for itself, so it needs no opened video.
 */
#include "ui/VideoDecoder.h"

#include <cstdio>

namespace engine::ui::detail {

namespace {

constexpr int kSoundRate = 44100;
constexpr const char* kNoBackend = "no video decoder in this program";

// Least significant byte first on any machine: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

VideoDecoder::~VideoDecoder() { close(); }

void VideoDecoder::close() {
    // A handle implies a table: open() sets _video only after checking _backend.
    if (_video) _backend->close(_video);
    _video = nullptr;
}

bool VideoDecoder::open(const std::string& path, std::string& why) {
    close();
    _backend = videoBackend();
    if (!_backend) {
        why = kNoBackend;
        return false;
    }
    _video = _backend->open(path.c_str(), &why);
    if (!_video) return false;
    _backend->describe(_video, &_width, &_height, &_duration);
    return true;
}

bool VideoDecoder::advanceTo(double seconds, uint32_t* pixels) {
    return _video && _backend->advanceTo(_video, seconds, pixels);
}

void VideoDecoder::rewind() {
    if (_video) _backend->rewind(_video);
}

bool VideoDecoder::decodeSound(const std::string& path, std::vector<int16_t>& samples, std::string& why) {
    samples.clear();
    const VideoBackend* backend = videoBackend();
    if (!backend) {
        why = kNoBackend;
        return false;
    }
    return backend->decodeSound(path.c_str(), &samples, &why);
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    std::string header;
    header += "RIFF";
    // Counts what follows this field: 36 more header bytes and the samples.
    putLe(header, 36 + bytes, 4);
    header += "WAVEfmt ";
    putLe(header, 16, 4);
    putLe(header, 1, 2);  // PCM
    putLe(header, 2, 2);  // stereo
    putLe(header, kSoundRate, 4);
    putLe(header, kSoundRate * 4, 4);
    putLe(header, 4, 2);
    putLe(header, 16, 2);
    header += "data";
    putLe(header, bytes, 4);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size();
    if (ok && bytes) ok = std::fwrite(samples.data(), 1, bytes, file) == bytes;
    // Closing comes first in the test, so the file is closed even after a failed write.
    return std::fclose(file) == 0 && ok;
}

}  // namespace engine::ui::detail
