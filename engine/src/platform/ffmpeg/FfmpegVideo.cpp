/*
 * Decodes video files with FFmpeg: pictures step by step into a caller's pixel buffer, and a sound
 * track in one go into 16-bit stereo samples. The two paths share the opening helper but no state,
 * each having its own demuxer and decoder. For pictures, one frame is decoded ahead and held until
 * the requested time reaches it, then the next is fetched. A table of plain functions at the end
 * exposes this through opaque pointers, whose owner must give each one back to the table's
 * deleting entry.
 */
#include "platform/ffmpeg/FfmpegVideo.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine::ui::detail {

namespace {

// Sound is resampled to this rate whatever the file's own rate is.
constexpr int kSoundRate = 44100;

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

// Takes the latest end among the container and its streams, in seconds. Unknown durations are not
// positive and are skipped. Each stream counts in its own time base: 900000 ticks of 1/90000 are
// 10 s, which wins over a container that says 9.8.
double streamEnd(const AVFormatContext* format) {
    double end = format->duration > 0 ? double(format->duration) / AV_TIME_BASE : 0.0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* s = format->streams[i];
        if (s->duration > 0) end = std::max(end, double(s->duration) * av_q2d(s->time_base));
    }
    return end;
}

// Opens the file and the decoder of its best stream of `type`.
bool openStream(const std::string& path, AVMediaType type, AVFormatContext*& format, AVCodecContext*& codec,
                int& stream, std::string& why) {
    // On failure, whatever was already opened stays in `format` and `codec`, and the caller must
    // free both. Clearing them first makes that possible after a failure at any step.
    format = nullptr;
    codec = nullptr;
    int rc = avformat_open_input(&format, path.c_str(), nullptr, nullptr);
    if (rc < 0) {
        why = "cannot open: " + errorText(rc);
        return false;
    }
    if ((rc = avformat_find_stream_info(format, nullptr)) < 0) {
        why = "no stream information: " + errorText(rc);
        return false;
    }
    const AVCodec* decoder = nullptr;
    stream = av_find_best_stream(format, type, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) {
        why = type == AVMEDIA_TYPE_VIDEO ? "no picture stream it can decode" : "no sound stream it can decode";
        return false;
    }
    codec = avcodec_alloc_context3(decoder);
    // The stream's parameters must be copied in before the decoder is opened, as it may need the
    // setup data they carry.
    if (!codec || avcodec_parameters_to_context(codec, format->streams[stream]->codecpar) < 0 ||
        (rc = avcodec_open2(codec, decoder, nullptr)) < 0) {
        why = std::string("the decoder ") + decoder->name + " does not open";
        return false;
    }
    return true;
}

}  // namespace

// A video opened for its pictures; see VideoDecoder for what each call does.
class FfmpegVideo {
public:
    FfmpegVideo() = default;
    ~FfmpegVideo();
    // The object frees its raw FFmpeg pointers itself; a copy would free them a second time.
    FfmpegVideo(const FfmpegVideo&) = delete;
    FfmpegVideo& operator=(const FfmpegVideo&) = delete;

    bool open(const std::string& path, std::string& why);
    bool isOpen() const { return _format != nullptr; }
    bool advanceTo(double seconds, uint32_t* pixels);
    void rewind();
    static bool decodeSound(const std::string& path, std::vector<int16_t>& samples, std::string& why);
    int width() const { return _width; }
    int height() const { return _height; }
    double duration() const { return _duration; }

private:
    bool decodeNext();
    void close();

    AVFormatContext* _format = nullptr;
    AVCodecContext* _codec = nullptr;
    SwsContext* _scaler = nullptr;
    AVFrame* _frame = nullptr;
    AVPacket* _packet = nullptr;
    int _stream = -1;
    int _width = 0;
    int _height = 0;
    double _duration = 0.0;
    double _timeBase = 0.0;
    bool _pending = false;       // `_frame` holds a decoded picture not shown yet
    // Time of the held picture in seconds, on the file's own clock.
    double _pendingAt = 0.0;
    bool _flushing = false;      // the demuxer is done; draining the decoder
    bool _ended = false;         // nothing more comes
};

FfmpegVideo::~FfmpegVideo() { close(); }

// FFmpeg's free functions accept null, so this also works on a half-opened or already closed
// object. All but sws_freeContext reset the pointer they are given, so the scaler is cleared by
// hand. It also makes isOpen() false.
void FfmpegVideo::close() {
    sws_freeContext(_scaler);
    _scaler = nullptr;
    av_frame_free(&_frame);
    av_packet_free(&_packet);
    avcodec_free_context(&_codec);
    avformat_close_input(&_format);
    _stream = -1;
}

bool FfmpegVideo::open(const std::string& path, std::string& why) {
    // Lets the same object be opened again without leaking the earlier file.
    close();
    av_log_set_level(AV_LOG_FATAL);  // reasons are reported through `why`
    if (!openStream(path, AVMEDIA_TYPE_VIDEO, _format, _codec, _stream, why)) {
        close();
        return false;
    }
    _width = _codec->width;
    _height = _codec->height;
    // The size is checked before it goes into the scaler and the stride.
    if (_width <= 0 || _height <= 0 || _width > 8192 || _height > 8192) {
        why = "a picture size of " + std::to_string(_width) + "x" + std::to_string(_height);
        close();
        return false;
    }
    // Source and target sizes are equal, so only the pixel format changes. BGRA bytes read as
    // 0xAARRGGBB words on a little-endian machine.
    _scaler = sws_getContext(_width, _height, _codec->pix_fmt, _width, _height, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                             nullptr, nullptr, nullptr);
    _frame = av_frame_alloc();
    _packet = av_packet_alloc();
    if (!_scaler || !_frame || !_packet) {
        why = "no memory for the decoder";
        close();
        return false;
    }
    // Must be set before decodeNext(), which uses it to turn timestamps into seconds.
    _timeBase = av_q2d(_format->streams[_stream]->time_base);
    _duration = streamEnd(_format);
    _pending = _flushing = _ended = false;
    // The first picture must decode, or the file is no video we can show.
    if (!decodeNext()) {
        why = "no picture decodes";
        close();
        return false;
    }
    return true;
}

// Fills _frame with the next picture and sets _pending, or returns false once _ended is set. The
// decoder is asked for a picture first and fed a packet only when it wants more, because one
// packet may yield no picture or several.
bool FfmpegVideo::decodeNext() {
    while (!_ended) {
        const int got = avcodec_receive_frame(_codec, _frame);
        if (got == 0) {
            const int64_t pts = _frame->best_effort_timestamp;
            // 3003 ticks of 1/90000 become about 0.033 s. A picture without a timestamp takes the
            // time of the one before it.
            _pendingAt = pts == AV_NOPTS_VALUE ? _pendingAt : double(pts) * _timeBase;
            _pending = true;
            return true;
        }
        if (got == AVERROR_EOF) {
            _ended = true;
            break;
        }
        // Any error other than a wish for more input ends the video.
        if (got != AVERROR(EAGAIN)) {
            _ended = true;
            break;
        }
        // The decoder wants input but the file has no more, so stopping here keeps the loop from
        // running on.
        if (_flushing) {
            _ended = true;
            break;
        }
        const int read = av_read_frame(_format, _packet);
        // A read error is treated like the end of the file. The null packet tells the decoder to
        // give out the pictures it still holds back for reordering.
        if (read < 0) {
            _flushing = true;
            avcodec_send_packet(_codec, nullptr);
            continue;
        }
        if (_packet->stream_index == _stream) avcodec_send_packet(_codec, _packet);  // a bad packet is skipped
        // Packets of other streams are read as well and must be released too.
        av_packet_unref(_packet);
    }
    return false;
}

bool FfmpegVideo::advanceTo(double seconds, uint32_t* pixels) {
    if (!isOpen()) return false;
    bool shown = false;
    // The small margin keeps rounding from delaying a picture that is due exactly now.
    while (_pending && _pendingAt <= seconds + 1e-6) {
        uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels), nullptr, nullptr, nullptr};
        // Rows are packed without padding, so the buffer must hold width * height words.
        int strides[4] = {_width * 4, 0, 0, 0};
        // The scaler was made for the opening size; a frame of another size must not be passed to
        // it.
        if (_frame->width == _width && _frame->height == _height)
            sws_scale(_scaler, _frame->data, _frame->linesize, 0, _height, planes, strides);
        shown = true;
        _pending = false;
        av_frame_unref(_frame);
        decodeNext();
    }
    return shown;
}

void FfmpegVideo::rewind() {
    if (!isOpen()) return;
    av_seek_frame(_format, _stream, 0, AVSEEK_FLAG_BACKWARD);
    // Without the flush the decoder would go on with data from before the seek, and after the end
    // of the file it would accept no new packets.
    avcodec_flush_buffers(_codec);
    _pending = _flushing = _ended = false;
    av_frame_unref(_frame);
    // Holds the first picture ready again, as open() does.
    decodeNext();
}

// Gives interleaved left and right samples. Once a step fails, `ok` skips the later ones, and
// control still reaches the single cleanup at the end.
bool FfmpegVideo::decodeSound(const std::string& path, std::vector<int16_t>& samples, std::string& why) {
    samples.clear();
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    int stream = -1;
    SwrContext* resampler = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    bool ok = openStream(path, AVMEDIA_TYPE_AUDIO, format, codec, stream, why) && frame && packet;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (ok && swr_alloc_set_opts2(&resampler, &stereo, AV_SAMPLE_FMT_S16, kSoundRate, &codec->ch_layout,
                                  codec->sample_fmt, codec->sample_rate, 0, nullptr) < 0) {
        why = "the sound cannot be converted";
        ok = false;
    }
    if (ok && swr_init(resampler) < 0) {
        why = "the sound cannot be converted";
        ok = false;
    }
    // Empties the decoder after each accepted packet, so it has room for the next one. With
    // `flush`, the resampler is emptied as well.
    auto drain = [&](bool flush) {
        while (true) {
            const int got = avcodec_receive_frame(codec, frame);
            if (got != 0) break;
            // An upper bound per channel, counting samples the resampler still holds. The buffer
            // needs twice that for stereo, and only the n * 2 values really written are kept: n =
            // 1024 adds 2048.
            const int room = swr_get_out_samples(resampler, frame->nb_samples);
            if (room <= 0) continue;
            std::vector<int16_t> out(static_cast<std::size_t>(room) * 2);
            uint8_t* dst = reinterpret_cast<uint8_t*>(out.data());
            const int n = swr_convert(resampler, &dst, room, const_cast<const uint8_t**>(frame->extended_data),
                                      frame->nb_samples);
            if (n > 0) samples.insert(samples.end(), out.begin(), out.begin() + n * 2);
            av_frame_unref(frame);
        }
        if (flush) {
            // With no input, swr_convert hands out the tail it kept back, up to 4096 samples per
            // channel at a time, until it returns 0.
            std::vector<int16_t> out(4096 * 2);
            uint8_t* dst = reinterpret_cast<uint8_t*>(out.data());
            int n;
            while ((n = swr_convert(resampler, &dst, 4096, nullptr, 0)) > 0)
                samples.insert(samples.end(), out.begin(), out.begin() + n * 2);
        }
    };
    while (ok && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == stream && avcodec_send_packet(codec, packet) == 0) drain(false);
        av_packet_unref(packet);
    }
    if (ok) {
        // The null packet makes the decoder release its last frames, which the final drain
        // collects.
        avcodec_send_packet(codec, nullptr);
        drain(true);
        if (samples.empty()) {
            why = "the sound track holds no samples";
            ok = false;
        }
    }
    // These calls accept null, so they suit a run that stopped at any step.
    swr_free(&resampler);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return ok;
}


// The table is built on the first call and lives until the program ends, so callers may keep the
// pointer.
const VideoBackend* ffmpegVideoBackend() {
    static const VideoBackend backend = {
        [](const char* path, std::string* why) -> void* {
            // A failed open deletes the object on return; success passes ownership to the caller
            // as a void pointer.
            auto video = std::make_unique<FfmpegVideo>();
            if (!video->open(path, *why)) return nullptr;
            return video.release();
        },
        [](void* video) { delete static_cast<FfmpegVideo*>(video); },
        [](void* video, int* width, int* height, double* duration) {
            auto* v = static_cast<FfmpegVideo*>(video);
            *width = v->width();
            *height = v->height();
            *duration = v->duration();
        },
        [](void* video, double seconds, uint32_t* pixels) {
            return static_cast<FfmpegVideo*>(video)->advanceTo(seconds, pixels);
        },
        [](void* video) { static_cast<FfmpegVideo*>(video)->rewind(); },
        [](const char* path, std::vector<int16_t>* samples, std::string* why) {
            return FfmpegVideo::decodeSound(path, *samples, *why);
        },
    };
    return &backend;
}

}  // namespace engine::ui::detail
