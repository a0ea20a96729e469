// Real MP4 movies for the demo content: pictures drawn with cairo, encoded by FFmpeg's own
// MPEG-4 and AAC encoders, muxed into MP4.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "Content.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace content {
namespace {

constexpr int kFps = 25;
constexpr int kRate = 44100;

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof text);
    return text;
}

// Owns the FFmpeg objects of one movie, so writeMovie can return at any step and have them
// released. The null defaults matter, as the destructor may run before some are created. The two
// streams belong to format and are not freed on their own.
struct Movie {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    ~Movie() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The file must be closed while format still exists, because format holds the pointer to
        // it.
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

// Pushes one frame into an encoder and writes whatever packets come out, which may be none or
// several. A null frame starts draining: the encoder then hands over what it held back and takes
// no more frames.
bool send(Movie& m, AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
    int rc = avcodec_send_frame(codec, frame);
    if (rc < 0) {
        error = "encoding failed: " + avError(rc);
        return false;
    }
    while ((rc = avcodec_receive_packet(codec, m.packet)) == 0) {
        // The encoder counts in its own time base and the file in the stream's. With a stream base
        // of 1/12800, picture 25 at 1/25 becomes 12800, still one second.
        av_packet_rescale_ts(m.packet, codec->time_base, stream->time_base);
        m.packet->stream_index = stream->index;
        // Takes over the packet's data and leaves m.packet blank, which is why the loop can
        // receive into it again.
        if ((rc = av_interleaved_write_frame(m.format, m.packet)) < 0) {
            error = "writing failed: " + avError(rc);
            return false;
        }
    }
    // EAGAIN means the encoder wants another frame, EOF that it is fully drained; both are normal
    // ends of the loop.
    return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF;
}

// Adds a stream to the muxer and opens an encoder for it. The caller owns the returned context,
// while the stream stays with m.format. Null means failure, with error filled in. The set callback
// runs before the encoder opens, since its settings are fixed from then on.
AVCodecContext* openEncoder(Movie& m, AVCodecID id, AVStream*& stream, const std::function<void(AVCodecContext*)>& set,
                            std::string& error) {
    const AVCodec* codec = avcodec_find_encoder(id);
    if (!codec) {
        error = std::string("FFmpeg has no ") + avcodec_get_name(id) + " encoder";
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    stream = avformat_new_stream(m.format, nullptr);
    if (!context || !stream) {
        error = "out of memory";
        avcodec_free_context(&context);
        return nullptr;
    }
    set(context);
    // MP4 keeps the codec's setup data in the file header instead of in the packets; the encoder
    // has to know this before it opens.
    if (m.format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(context, codec, nullptr);
    // rc ends up holding the code of whichever call failed. The parameters are copied after
    // opening because that is when the setup data exists.
    if (rc < 0 || (rc = avcodec_parameters_from_context(stream->codecpar, context)) < 0) {
        error = std::string("the ") + codec->name + " encoder does not open: " + avError(rc);
        avcodec_free_context(&context);
        return nullptr;
    }
    // A wish only: writing the header may pick another base, so send reads the stream's value
    // afresh for each packet.
    stream->time_base = context->time_base;
    return context;
}

// One picture: the tile, the second it shows and a bar of the time played.
void drawFrame(cairo_surface_t* surface, const Video& video, int index, int frames) {
    cairo_t* cr = cairo_create(surface);
    const double w = video.width, h = video.height;
    // Repaints the whole surface, which wipes the previous picture's seconds and bar.
    drawLabelledTile(cr, w, h, video.colour, video.label);
    char seconds[32];
    // Integer division: pictures 0 to 24 show "0 s", picture 25 shows "1 s".
    std::snprintf(seconds, sizeof seconds, "%d s", index / kFps);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, h / 10);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, w * 0.04, h * 0.14);
    cairo_show_text(cr, seconds);
    // Dividing by frames - 1 makes the bar full on the last picture: of 50, index 49 gives 1.0. A
    // single picture shows a full bar and avoids dividing by zero.
    const double played = frames > 1 ? double(index) / (frames - 1) : 1.0;
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_rectangle(cr, w * 0.05, h * 0.88, w * 0.9, h * 0.05);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1.0, 0.85, 0.2);
    cairo_rectangle(cr, w * 0.05, h * 0.88, w * 0.9 * played, h * 0.05);
    cairo_fill(cr);
    cairo_destroy(cr);
    // writeMovie reads the pixels directly, so pending drawing has to reach them first.
    cairo_surface_flush(surface);
}

}  // namespace

// Sets up the muxer, both encoders and the file, then sends all pictures, all sound and the
// trailer. Both streams must exist before the header is written, and packets may follow only after
// it.
bool writeMovie(const Video& video, const std::filesystem::path& file, std::string& error) {
    av_log_set_level(AV_LOG_ERROR);
    Movie m;
    const std::string path = file.string();
    int rc = avformat_alloc_output_context2(&m.format, nullptr, "mp4", path.c_str());
    if (rc < 0 || !m.format) {
        error = "no MP4 muxer: " + avError(rc);
        return false;
    }
    m.video = openEncoder(
        m, AV_CODEC_ID_MPEG4, m.videoStream,
        [&](AVCodecContext* c) {
            c->width = video.width;
            c->height = video.height;
            // One tick a picture, so the picture's index serves as its timestamp; for the sound,
            // one tick a sample does the same.
            c->time_base = AVRational{1, kFps};
            c->framerate = AVRational{kFps, 1};
            c->pix_fmt = AV_PIX_FMT_YUV420P;
            c->gop_size = kFps;
            c->bit_rate = 800000;
        },
        error);
    if (!m.video) return false;
    m.audio = openEncoder(
        m, AV_CODEC_ID_AAC, m.audioStream,
        [&](AVCodecContext* c) {
            // Planar floats: each channel has its own plane, which the tone loop below relies on
            // when it writes data[ch].
            c->sample_fmt = AV_SAMPLE_FMT_FLTP;
            c->sample_rate = kRate;
            c->time_base = AVRational{1, kRate};
            c->bit_rate = 64000;
            AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
            av_channel_layout_copy(&c->ch_layout, &stereo);
        },
        error);
    if (!m.audio) return false;
    // Opened after the encoders, so a missing encoder does not touch an existing file.
    if ((rc = avio_open(&m.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
        error = "cannot write " + path + ": " + avError(rc);
        return false;
    }
    if ((rc = avformat_write_header(m.format, nullptr)) < 0) {
        error = "MP4 header: " + avError(rc);
        return false;
    }
    m.frame = av_frame_alloc();
    m.packet = av_packet_alloc();
    // The size stays the same; the scaler only converts colours. BGRA is how cairo's ARGB32 lies
    // in memory on a little-endian machine.
    m.scaler = sws_getContext(video.width, video.height, AV_PIX_FMT_BGRA, video.width, video.height,
                              AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!m.frame || !m.packet || !m.scaler) {
        error = "out of memory";
        return false;
    }

    // Pictures.
    const int frames = std::max(1, static_cast<int>(std::lround(video.seconds * kFps)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, video.width, video.height);
    m.frame->format = AV_PIX_FMT_YUV420P;
    m.frame->width = video.width;
    m.frame->height = video.height;
    bool ok = av_frame_get_buffer(m.frame, 0) >= 0;
    for (int i = 0; ok && i < frames; ++i) {
        drawFrame(surface, video, i, frames);
        // The encoder may still hold the previous picture's buffer; this gives the frame a fresh
        // one in that case, so that picture is not overwritten.
        ok = av_frame_make_writable(m.frame) >= 0;
        const uint8_t* planes[1] = {cairo_image_surface_get_data(surface)};
        const int strides[1] = {cairo_image_surface_get_stride(surface)};
        sws_scale(m.scaler, planes, strides, 0, video.height, m.frame->data, m.frame->linesize);
        m.frame->pts = i;
        ok = ok && send(m, m.video, m.videoStream, m.frame, error);
    }
    cairo_surface_destroy(surface);
    // Drains the pictures still inside the encoder, without which the end of the movie could be
    // missing.
    ok = ok && send(m, m.video, m.videoStream, nullptr, error);
    // Drops the picture buffer and resets the fields, so the same frame can be set up again for
    // sound.
    av_frame_unref(m.frame);

    // Sound: a soft 440 Hz tone as long as the pictures.
    const int chunk = m.audio->frame_size > 0 ? m.audio->frame_size : 1024;
    // Derived from the picture count, not from the requested seconds, so both streams end
    // together: 2.5 seconds round to 63 pictures, or 2.52 seconds, hence 111132 samples.
    const long total = std::lround(double(frames) / kFps * kRate);
    m.frame->format = AV_SAMPLE_FMT_FLTP;
    m.frame->sample_rate = kRate;
    m.frame->nb_samples = chunk;
    av_channel_layout_copy(&m.frame->ch_layout, &m.audio->ch_layout);
    ok = ok && av_frame_get_buffer(m.frame, 0) >= 0;
    for (long at = 0; ok && at < total; at += chunk) {
        ok = av_frame_make_writable(m.frame) >= 0;
        // The buffer holds a full chunk and the last one may use less of it: 111132 samples in
        // chunks of 1024 leave 540.
        const int n = static_cast<int>(std::min<long>(chunk, total - at));
        m.frame->nb_samples = n;
        for (int ch = 0; ok && ch < 2; ++ch) {
            float* out = reinterpret_cast<float*>(m.frame->data[ch]);
            // The phase comes from the position in the whole tone, so the wave runs on across
            // chunks without clicks.
            for (int s = 0; s < n; ++s) out[s] = 0.2f * static_cast<float>(std::sin(2 * M_PI * 440.0 * (at + s) / kRate));
        }
        m.frame->pts = at;
        ok = ok && send(m, m.audio, m.audioStream, m.frame, error);
    }
    ok = ok && send(m, m.audio, m.audioStream, nullptr, error);
    if (!ok) return false;
    // Writes the index that players need to find the samples; it must come after both encoders are
    // drained.
    if ((rc = av_write_trailer(m.format)) < 0) {
        error = "MP4 trailer: " + avError(rc);
        return false;
    }
    return true;
}

}  // namespace content
