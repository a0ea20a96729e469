// Silent sounds (WAV by hand, Ogg Vorbis through libvorbisenc, MP3 through LAME) and a
// header-only MP4 that declares its duration.
#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Content.h"

namespace content {
namespace {

// Writes the low bytes of value with the least significant first, as RIFF fields need; anything
// above the requested count is dropped. putLe(out, 22050, 4) appends 22 56 00 00 in hex.
void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Counterpart of putLe for MP4 fields, most significant byte first: putBe(out, 24, 4) appends 00
// 00 00 18 in hex.
void putBe(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}

// Rounds to whole samples and returns at least 1, so a zero or negative duration still yields a
// sound with one sample. Half a second at 22050 Hz gives 11025.
long frameCount(double seconds, int rate) {
    return std::max(1L, std::lround(seconds * rate));
}

// Copies header and body at once, because the page points into memory owned by the ogg stream that
// a later call on the stream may reuse.
void appendPage(std::string& out, const ogg_page& page) {
    out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

std::string encodeWav(double seconds) {
    constexpr int rate = 22050, channels = 1, bits = 16;
    // One second gives 22050 samples of 2 bytes, so 44100 bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frameCount(seconds, rate) * channels * bits / 8);
    std::string out = "RIFF";
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and
    // 8 of the data chunk's header make 36, plus the samples. One second gives 44136.
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, channels, 2);
    putLe(out, rate, 4);
    putLe(out, rate * channels * bits / 8, 4);
    putLe(out, channels * bits / 8, 2);
    putLe(out, bits, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    // Zero is silence for signed 16-bit samples, and two bytes a sample keep the chunk even, so no
    // padding byte is due.
    out.append(dataBytes, '\0');
    return out;
}

std::string encodeOgg(double seconds) {
    constexpr int rate = 22050;
    std::string out;
    vorbis_info info;
    vorbis_info_init(&info);
    // Up to here just info has been set up, so a refusal clears that alone and returns an empty
    // string.
    if (vorbis_encode_init_vbr(&info, 1, rate, 0.1f) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "ENCODER", "kids-content");
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x6b696473);  // fixed serial: same input, same bytes

    ogg_packet header, headerComment, headerCode;
    // The three header packets must enter the stream in this order and before any sound, since a
    // decoder needs them to set itself up.
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    // Flushing, rather than waiting for full pages, closes the header pages here so that the sound
    // starts on a page of its own, as Vorbis in Ogg demands.
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    long remaining = frameCount(seconds, rate);
    bool ended = false, eos = false;
    while (!eos) {
        if (remaining > 0) {
            // Feeds at most 1024 samples a turn: 22050 samples go in as 21 full chunks and one of
            // 546.
            const long n = std::min(remaining, 1024L);
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::fill(buffer[0], buffer[0] + n, 0.0f);
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            remaining -= n;
        } else {
            // A write of zero samples tells the encoder that the input is over; the blocks drained
            // below then include the last one, whose packet carries the end-of-stream mark.
            vorbis_analysis_wrote(&dsp, 0);
            ended = true;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    eos = ogg_page_eos(&page) != 0;
                }
            }
        }
        // One draining pass after the end mark is enough, so the loop ends even if no page with
        // the end mark came out of it; the flush below collects what is left.
        if (ended) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) appendPage(out, page);

    // Block and analysis state refer to info, so info is cleared last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::string encodeMp3(double seconds) {
    constexpr int rate = 44100;
    std::string out;
    lame_t lame = lame_init();
    if (!lame) return out;
    lame_set_num_channels(lame, 1);
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_mode(lame, MONO);
    lame_set_VBR(lame, vbr_off);
    lame_set_brate(lame, 64);
    lame_set_quality(lame, 7);
    lame_set_bWriteVbrTag(lame, 1);  // an "Info" frame first, so decoders know the exact length
    lame_set_write_id3tag_automatic(lame, 0);
    // The settings above take effect here, so they must come before this call. A refusal returns
    // an empty string, as a failed lame_init does.
    if (lame_init_params(lame) < 0) {
        lame_close(lame);
        return out;
    }
    const long frames = frameCount(seconds, rate);
    std::vector<short> silence(static_cast<size_t>(frames), 0);
    // LAME's worst case for one call, 1.25 bytes a sample plus 7200: one second needs 62325 bytes.
    std::vector<unsigned char> buffer(static_cast<size_t>(frames) * 5 / 4 + 7200);
    // The result is a byte count or a negative error code, and an error appends nothing.
    int n = lame_encode_buffer(lame, silence.data(), silence.data(), static_cast<int>(frames), buffer.data(),
                               static_cast<int>(buffer.size()));
    if (n >= 0) out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
    // The encoder holds back samples until it can fill a frame; this pads and emits them, reusing
    // the buffer already copied to out.
    n = lame_encode_flush(lame, buffer.data(), static_cast<int>(buffer.size()));
    if (n >= 0) out.append(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(n));
    unsigned char tag[2880];
    const size_t tagBytes = lame_get_lametag_frame(lame, tag, sizeof tag);
    // The stream begins with a placeholder frame. The finished tag knows the totals only after the
    // flush, and is written over that placeholder without moving the sound behind it.
    if (tagBytes > 0 && tagBytes <= out.size()) std::copy(tag, tag + tagBytes, out.begin());
    lame_close(lame);
    return out;
}

std::string encodeMp4(double seconds) {
    constexpr uint32_t timescale = 1000;
    std::string out;
    // A box starts with its size, counting the 8 bytes of size and type: 8 + 4 for the main brand
    // + 4 for the minor version + 8 for two compatible brands = 24.
    putBe(out, 24, 4);
    out += "ftypisom";
    putBe(out, 0x200, 4);
    out += "isommp41";

    // The mvhd box takes 8 bytes of header and 100 of fields; moov wraps it in 8 more. Adding or
    // resizing a field below means changing both sizes.
    putBe(out, 8 + 108, 4);
    out += "moov";
    putBe(out, 108, 4);
    out += "mvhd";
    putBe(out, 0, 4);  // version 0, no flags
    putBe(out, 0, 4);  // creation time
    putBe(out, 0, 4);  // modification time
    putBe(out, timescale, 4);
    // Duration in timescale units, here milliseconds: 2.5 seconds is stored as 2500.
    putBe(out, static_cast<uint32_t>(std::lround(seconds * timescale)), 4);
    putBe(out, 0x00010000, 4);  // rate 1.0
    putBe(out, 0x0100, 2);      // volume 1.0
    out.append(10, '\0');
    // The identity matrix. Its last column is 2.30 fixed point, unlike the 16.16 of the others, so
    // 0x40000000 is 1.0 there.
    const uint32_t matrix[9] = {0x00010000, 0, 0, 0, 0x00010000, 0, 0, 0, 0x40000000};
    for (uint32_t m : matrix) putBe(out, m, 4);
    out.append(24, '\0');
    putBe(out, 1, 4);  // next track id
    return out;
}

}  // namespace content
