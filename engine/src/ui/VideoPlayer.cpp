/*
 * Plays one video inside a widget: a tick advances a position in seconds, the decoder writes the
 * picture due then into a single texture, and draw() shows that texture. Sound runs beside it as
 * an audio effect, played from a temporary WAV made when the file is set. play(), pause(),
 * resume(), stop() and tick() move the state between IDLE, PLAYING and PAUSED, and report each
 * change through onPlayEvent(). When no decoder opens, the length can still come from the MP4
 * header, and playing then only counts time.
 */
#include "engine/ui/VideoPlayer.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "engine/Texture2D.h"
#include "ui/UiDetail.h"
#include "ui/VideoDecoder.h"

namespace engine::ui {

namespace {

const std::string kTickKey = "engine.ui.VideoPlayer.tick";
// Nesting of boxes followed down to the movie header, and boxes looked at in one level.
constexpr int kMaxBoxesPerLevel = 4096;

// Reads `n` bytes at `offset` into `out`; false past the end.
using ReadAt = std::function<bool(uint64_t offset, uint8_t* out, std::size_t n)>;

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint64_t be64(const uint8_t* p) { return (uint64_t(be32(p)) << 32) | be32(p + 4); }

// Finds the box of `type` among the boxes in [begin, end); gives its payload range.
bool findBox(const ReadAt& read, uint64_t begin, uint64_t end, const char* type, uint64_t& payload,
             uint64_t& payloadEnd) {
    // `at` never passes `end`, since a box reaching beyond it is refused below; the unsigned `end
    // - at` therefore cannot wrap.
    uint64_t at = begin;
    for (int count = 0; at + 8 <= end && count < kMaxBoxesPerLevel; ++count) {
        uint8_t header[16];
        if (!read(at, header, 8)) return false;
        uint64_t size = be32(header);
        uint64_t headerSize = 8;
        // A 32-bit size of 1 means that the real size follows the type as 64 bits, which makes the
        // header 16 bytes long.
        if (size == 1) {
            if (at + 16 > end || !read(at + 8, header + 8, 8)) return false;
            size = be64(header + 8);
            headerSize = 16;
        } else if (size == 0) {
            size = end - at;  // the box runs to the end
        }
        // The size counts the header too. A smaller one would let the walk stall or land inside
        // this header, and comparing with `end - at` rather than adding to `at` keeps a huge
        // 64-bit size from overflowing.
        if (size < headerSize || size > end - at) return false;
        if (std::memcmp(header + 4, type, 4) == 0) {
            payload = at + headerSize;
            payloadEnd = at + size;
            return true;
        }
        at += size;
    }
    return false;
}

// Follows moov, then mvhd inside it, and divides the duration by the timescale: 1500 units at 600
// per second give 2.5 seconds. `seconds` is written only on success.
bool durationFrom(const ReadAt& read, uint64_t size, double& seconds) {
    uint64_t moov = 0, moovEnd = 0, mvhd = 0, mvhdEnd = 0;
    if (!findBox(read, 0, size, "moov", moov, moovEnd)) return false;
    if (!findBox(read, moov, moovEnd, "mvhd", mvhd, mvhdEnd)) return false;
    // Large enough for the longest read below, the 32 bytes of version 1.
    uint8_t body[32];
    if (mvhdEnd - mvhd < 4 || !read(mvhd, body, 4)) return false;
    const int version = body[0];
    uint64_t timescale = 0, duration = 0;
    if (version == 0) {
        // Version 0 has 4 bytes of version and flags and two 4-byte times ahead of the timescale,
        // which puts it at 12 and the duration at 16.
        if (mvhdEnd - mvhd < 20 || !read(mvhd, body, 20)) return false;
        timescale = be32(body + 12);
        duration = be32(body + 16);
        if (duration == 0xFFFFFFFFull) return false;  // unknown
    } else if (version == 1) {
        // Here the two times and the duration take 8 bytes each, so the timescale moves to 4 + 16
        // = 20 and the duration to 24.
        if (mvhdEnd - mvhd < 32 || !read(mvhd, body, 32)) return false;
        timescale = be32(body + 20);
        duration = be64(body + 24);
        if (duration == ~0ull) return false;
    } else {
        return false;
    }
    if (timescale == 0) return false;
    seconds = static_cast<double>(duration) / static_cast<double>(timescale);
    return true;
}

}  // namespace

bool VideoPlayer::readMp4Duration(const uint8_t* data, std::size_t size, double& seconds) {
    if (!data) return false;
    ReadAt read = [data, size](uint64_t offset, uint8_t* out, std::size_t n) {
        // The offset is tested first, so that `size - offset` cannot wrap below zero.
        if (offset > size || n > size - offset) return false;
        std::memcpy(out, data + offset, n);
        return true;
    };
    return durationFrom(read, size, seconds);
}

bool VideoPlayer::readMp4DurationFromFile(const std::string& fullPath, double& seconds) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff length = in.tellg();
    if (length <= 0) return false;
    uint64_t size = static_cast<uint64_t>(length);
    ReadAt read = [&in, size](uint64_t offset, uint8_t* out, std::size_t n) {
        if (offset > size || n > size - offset) return false;
        // A stream whose fail bit is set refuses to seek, so the state is cleared ahead of each
        // read.
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return static_cast<std::size_t>(in.gcount()) == n;
    };
    return durationFrom(read, size, seconds);
}

bool VideoPlayer::init() { return Widget::init(); }

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() { closeVideo(); }

// Drops everything tied to the current source, in an order that matters for the sound: the effect
// is stopped before its file is deleted. File name, position and state are left to the callers,
// which stop() first when they change the source. It sends no event, so the destructor can use it.
void VideoPlayer::closeVideo() {
    if (_soundId) audio().stopEffect(_soundId);
    _soundId = 0;
    if (!_soundFile.empty()) {
        std::error_code ignored;
        // The overload with an error code reports a failed removal without throwing, which matters
        // because the destructor comes through here.
        std::filesystem::remove(_soundFile, ignored);
        _soundFile.clear();
    }
    _decoder.reset();
    if (_frame) _frame->release();
    _frame = nullptr;
    _failed = false;
    _hasHeaderDuration = false;
}

namespace {

// A temporary WAV of one player's sound track.
std::string soundFilePath() {
    static std::atomic<unsigned> count{0};
    std::error_code error;
    std::filesystem::path dir = std::filesystem::temp_directory_path(error);
    if (error) dir = "/tmp";
    char name[64];
    // The process id keeps programs apart and the atomic counter keeps players within one program
    // apart, as in video-sound-4211-0.wav and video-sound-4211-1.wav.
    std::snprintf(name, sizeof name, "video-sound-%d-%u.wav", static_cast<int>(getpid()), count++);
    return (dir / name).string();
}

}  // namespace

void VideoPlayer::setFileName(const std::string& fileName) {
    // Stopping comes before the names change, so a STOPPED callback still sees the old file name.
    if (_state != State::IDLE) stop();
    closeVideo();
    _fileName = fileName;
    _url.clear();
    _position = 0.f;
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("VideoPlayer: video file \"%s\" not found; it cannot play", fileName.c_str());
        // From here on play() answers with STOPPED instead of starting, until a new source is set.
        _failed = true;
        return;
    }
    auto decoder = std::make_unique<detail::VideoDecoder>();
    std::string why;
    if (decoder->open(path, why)) {
        _decoder = std::move(decoder);
        _hasHeaderDuration = true;
        _headerDuration = static_cast<float>(_decoder->duration());
        _frame = Texture2D::createEmpty(_decoder->width(), _decoder->height());
        if (_frame) {
            // This reference is the player's own; closeVideo() gives it back.
            _frame->retain();
            // The first picture is decoded at once, so the widget shows it before play() is
            // called.
            _decoder->advanceTo(0.0, _frame->getMutablePixels());
            _frame->markChanged();
        }
        std::vector<int16_t> samples;
        std::string soundWhy;
        // The whole track is decoded here, not during playback. If that or the writing fails,
        // _soundFile stays empty and the video plays without sound.
        if (detail::VideoDecoder::decodeSound(path, samples, soundWhy)) {
            const std::string wav = soundFilePath();
            if (detail::writeWav(wav, samples))
                _soundFile = wav;
            else
                log("VideoPlayer: the sound of \"%s\" could not be written to %s", fileName.c_str(), wav.c_str());
        }
        return;
    }
    double seconds = 0.0;
    // The range test refuses absurd lengths from a header; 1e7 seconds is about 115 days.
    if (readMp4DurationFromFile(path, seconds) && seconds >= 0.0 && seconds < 1e7) {
        // A movie header with nothing to show: it plays silently for the header's time.
        _hasHeaderDuration = true;
        _headerDuration = static_cast<float>(seconds);
        return;
    }
    log("VideoPlayer: video file \"%s\" does not decode (%s); it cannot play", fileName.c_str(), why.c_str());
    _failed = true;
}

// Nothing is opened for a URL. With no header duration, getDuration() gives the fallback, and
// play() counts up to that over the plain ground.
void VideoPlayer::setURL(const std::string& url) {
    if (_state != State::IDLE) stop();
    closeVideo();
    _url = url;
    _fileName.clear();
}

float VideoPlayer::getDuration() const { return _hasHeaderDuration ? _headerDuration : _fallbackDuration; }

// The decoder only moves forward, so a caller going back in time must rewind it first. The texture
// is marked changed only when a new picture was written.
void VideoPlayer::showPictureAt(float seconds) {
    if (!_decoder || !_frame) return;
    if (_decoder->advanceTo(seconds, _frame->getMutablePixels())) _frame->markChanged();
}

void VideoPlayer::startSound() {
    if (_soundFile.empty()) return;
    if (_soundId) audio().stopEffect(_soundId);
    _soundId = audio().playEffect(_soundFile);
}

void VideoPlayer::setTicking(bool on) {
    if (on && !isScheduled(kTickKey))
        schedule([this](float dt) { tick(dt); }, 0.f, kTickKey);
    else if (!on && isScheduled(kTickKey))
        unschedule(kTickKey);
}

// The callback may release the last other reference to the player or replace _callback while it
// runs. The guard covers the first case, and calling a copy covers the second.
void VideoPlayer::onPlayEvent(EventType event) {
    if (!_callback) return;
    detail::RefGuard guard(this);
    ccVideoPlayerCallback callback = _callback;
    callback(this, event);
}

void VideoPlayer::play() {
    if (_state == State::PLAYING) return;
    // A source that failed to load leaves the state alone and reports STOPPED each time.
    if (_failed) {
        onPlayEvent(EventType::STOPPED);
        return;
    }
    if (_state == State::IDLE) {
        // After a completed run the position stands at the end, so the decoder has to go back.
        // After stop() it is already 0 and the first picture is showing.
        if (_decoder && _position > 0.f) {
            _decoder->rewind();
            showPictureAt(0.f);
        }
        _position = 0.f;
        startSound();
    } else if (_soundId) {
        audio().resumeEffect(_soundId);
    }
    // State and ticking are settled before the event goes out, so a callback that calls pause() or
    // stop() acts on a player that is really playing.
    _state = State::PLAYING;
    setTicking(true);
    onPlayEvent(EventType::PLAYING);
}

void VideoPlayer::onEnter() {
    // While this is set, pause() and resume() take their node branch, so entering or leaving a
    // scene does not change the playback state or send events.
    _inLifecycle = true;
    Widget::onEnter();
    _inLifecycle = false;
}

void VideoPlayer::onExit() {
    _inLifecycle = true;
    Widget::onExit();
    _inLifecycle = false;
}

// Serves two callers: the node's life cycle, which suspends the node and holds the sound, and the
// user, whose call changes the state and sends PAUSED.
void VideoPlayer::pause() {
    if (_inLifecycle) {
        Widget::pause();
        // The picture holds while the node is away from the running scene; so does the sound.
        if (_state == State::PLAYING && _soundId) audio().pauseEffect(_soundId);
        return;
    }
    if (_state != State::PLAYING) return;
    _state = State::PAUSED;
    setTicking(false);
    if (_soundId) audio().pauseEffect(_soundId);
    onPlayEvent(EventType::PAUSED);
}

void VideoPlayer::resume() {
    if (_inLifecycle) {
        Widget::resume();
        // Only a playing video gets its sound back; one the user paused stays silent when its node
        // returns.
        if (_state == State::PLAYING && _soundId) audio().resumeEffect(_soundId);
        return;
    }
    if (_state != State::PAUSED) return;
    _state = State::PLAYING;
    setTicking(true);
    if (_soundId) audio().resumeEffect(_soundId);
    onPlayEvent(EventType::PLAYING);
}

void VideoPlayer::stop() {
    if (_state == State::IDLE) return;
    // Set first, so that a further stop() from the callback returns at once.
    _state = State::IDLE;
    setTicking(false);
    if (_soundId) audio().stopEffect(_soundId);
    _soundId = 0;
    if (_decoder && _position > 0.f) {
        _decoder->rewind();
        showPictureAt(0.f);
    }
    _position = 0.f;
    onPlayEvent(EventType::STOPPED);
}

// Clamps to the video's length: with 10 seconds, 12 becomes 10 and -3 becomes 0. The state stays
// as it is, so a paused player shows the new picture and stays paused.
void VideoPlayer::seekTo(float seconds) {
    const float to = std::max(0.f, std::min(seconds, getDuration()));
    // Going back means decoding again from the first picture up to the target.
    if (_decoder && to < _position) _decoder->rewind();
    _position = to;
    showPictureAt(_position);
}

void VideoPlayer::tick(float dt) {
    if (_state != State::PLAYING) {
        setTicking(false);
        return;
    }
    _position += dt;
    showPictureAt(_position);
    // Frame times add up with rounding: within a hair of the end is the end.
    if (_position >= getDuration() - 1e-4f) {
        // The sum of frame times may overshoot, so the position is set to the exact duration. With
        // everything settled before COMPLETED is sent, a callback may call play() to loop: it
        // finds IDLE and a position above 0, and rewinds.
        _position = getDuration();
        _state = State::IDLE;
        setTicking(false);
        _soundId = 0;  // the track is as long as the video: it has ended too
        onPlayEvent(EventType::COMPLETED);
    }
}

void VideoPlayer::draw(RenderContext& context) {
    const Rect whole(Vec2::ZERO, _contentSize);
    const Color4B ground(16, 16, 16, context.getOpacity());
    if (!_frame || _contentSize.width <= 0.f || _contentSize.height <= 0.f) {
        context.fillRect(whole, ground);
        return;
    }
    const Size picture = _frame->getContentSize();
    Rect dest = whole;
    if (_keepAspectRatio) {
        // The smaller ratio makes the whole picture fit. A 100x100 picture in a 200x100 widget
        // gets min(2, 1) = 1, so it sits at x = 50 with a 50 wide bar on each side.
        const float scale = std::min(_contentSize.width / picture.width, _contentSize.height / picture.height);
        const Size shown(picture.width * scale, picture.height * scale);
        dest = Rect(Vec2((_contentSize.width - shown.width) / 2, (_contentSize.height - shown.height) / 2), shown);
    }
    // A translucent picture lets the ground show through, so the ground must cover the whole area,
    // not just the bars.
    if (context.getOpacity() < 255) {
        context.fillRect(whole, ground);
    } else if (dest.size.width < _contentSize.width || dest.size.height < _contentSize.height) {
        // An opaque picture hides the ground under it: only the bars beside it are filled.
        const float left = dest.origin.x, bottom = dest.origin.y;
        // The picture is centred, so a gap on the left means an equal one on the right; the same
        // goes for bottom and top.
        if (left > 0.f) {
            context.fillRect(Rect(0.f, 0.f, left, _contentSize.height), ground);
            context.fillRect(Rect(left + dest.size.width, 0.f, _contentSize.width - left - dest.size.width,
                                  _contentSize.height),
                             ground);
        }
        if (bottom > 0.f) {
            context.fillRect(Rect(0.f, 0.f, _contentSize.width, bottom), ground);
            context.fillRect(Rect(0.f, bottom + dest.size.height, _contentSize.width,
                                  _contentSize.height - bottom - dest.size.height),
                             ground);
        }
    }
    RenderContext::TextureQuad quad;
    quad.texture = _frame;
    quad.source = Rect(Vec2::ZERO, picture);
    quad.dest = dest;
    quad.opacity = context.getOpacity();
    context.drawTexture(quad);
}

std::string VideoPlayer::getDescription() const {
    return "<VideoPlayer | tag = " + std::to_string(_tag) + ", file = \"" + _fileName + "\">";
}

}  // namespace engine::ui
