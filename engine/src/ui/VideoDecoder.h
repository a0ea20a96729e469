#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::ui::detail {

/// What decodes videos (FFmpeg): linked into the program, or a module a program loads the first
/// time a video plays, so that a run playing none pays nothing for its libraries. Plain
/// functions, so a module can hand the table over.
struct VideoBackend {
    /// An opened video, or null with `why`.
    void* (*open)(const char* path, std::string* why);
    void (*close)(void* video);
    void (*describe)(void* video, int* width, int* height, double* duration);
    bool (*advanceTo)(void* video, double seconds, uint32_t* pixels);
    void (*rewind)(void* video);
    bool (*decodeSound)(const char* path, std::vector<int16_t>* samples, std::string* why);
};

/// The program's backend; null when it has none (its reason logged where it was looked for).
const VideoBackend* videoBackend();

/// An MP4 (or any container FFmpeg reads) decoded on demand, on the calling thread: pictures
/// forward in time as premultiplied ARGB32 (opaque), the sound all at once as 16-bit PCM.
class VideoDecoder {
public:
    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens the file and its picture decoder; false with `why` when there is no picture stream
    /// that decodes.
    bool open(const std::string& path, std::string& why);
    bool isOpen() const { return _video != nullptr; }
    int width() const { return _width; }
    int height() const { return _height; }
    /// Seconds from the start to the end of the longest stream.
    double duration() const { return _duration; }

    /// Decodes up to the picture shown at `seconds` (the last one that starts by then) and writes
    /// it into `pixels` (width x height). False when no new picture was due. A damaged packet is
    /// skipped; the end of the stream leaves the last picture.
    bool advanceTo(double seconds, uint32_t* pixels);
    /// Back to the first picture.
    void rewind();

    /// The whole sound track as interleaved 16-bit stereo at 44100 Hz; false (and empty) when
    /// the file has no sound that decodes.
    static bool decodeSound(const std::string& path, std::vector<int16_t>& samples, std::string& why);

private:
    void close();

    const VideoBackend* _backend = nullptr;
    void* _video = nullptr;
    int _width = 0;
    int _height = 0;
    double _duration = 0.0;
};

/// A WAV file of interleaved 16-bit stereo at 44100 Hz.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples);

}  // namespace engine::ui::detail
