#include "engine/ui/VideoPlayer.h"

#include <cstring>
#include <fstream>
#include <functional>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/RenderContext.h"
#include "ui/UiDetail.h"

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
    uint64_t at = begin;
    for (int count = 0; at + 8 <= end && count < kMaxBoxesPerLevel; ++count) {
        uint8_t header[16];
        if (!read(at, header, 8)) return false;
        uint64_t size = be32(header);
        uint64_t headerSize = 8;
        if (size == 1) {
            if (at + 16 > end || !read(at + 8, header + 8, 8)) return false;
            size = be64(header + 8);
            headerSize = 16;
        } else if (size == 0) {
            size = end - at;  // the box runs to the end
        }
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

bool durationFrom(const ReadAt& read, uint64_t size, double& seconds) {
    uint64_t moov = 0, moovEnd = 0, mvhd = 0, mvhdEnd = 0;
    if (!findBox(read, 0, size, "moov", moov, moovEnd)) return false;
    if (!findBox(read, moov, moovEnd, "mvhd", mvhd, mvhdEnd)) return false;
    uint8_t body[32];
    if (mvhdEnd - mvhd < 4 || !read(mvhd, body, 4)) return false;
    const int version = body[0];
    uint64_t timescale = 0, duration = 0;
    if (version == 0) {
        if (mvhdEnd - mvhd < 20 || !read(mvhd, body, 20)) return false;
        timescale = be32(body + 12);
        duration = be32(body + 16);
        if (duration == 0xFFFFFFFFull) return false;  // unknown
    } else if (version == 1) {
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
        in.clear();
        in.seekg(static_cast<std::streamoff>(offset));
        in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
        return static_cast<std::size_t>(in.gcount()) == n;
    };
    return durationFrom(read, size, seconds);
}

bool VideoPlayer::init() { return Widget::init(); }

void VideoPlayer::setFileName(const std::string& fileName) {
    _fileName = fileName;
    _url.clear();
    _hasHeaderDuration = false;
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        log("VideoPlayer: video file \"%s\" not found; it will play for %.1f s", fileName.c_str(), _fallbackDuration);
        return;
    }
    double seconds = 0.0;
    if (readMp4DurationFromFile(path, seconds) && seconds >= 0.0 && seconds < 1e7) {
        _hasHeaderDuration = true;
        _headerDuration = static_cast<float>(seconds);
    } else {
        log("VideoPlayer: no duration in the header of \"%s\"; it will play for %.1f s", fileName.c_str(),
            _fallbackDuration);
    }
}

void VideoPlayer::setURL(const std::string& url) {
    _url = url;
    _fileName.clear();
    _hasHeaderDuration = false;
}

void VideoPlayer::setTicking(bool on) {
    if (on && !isScheduled(kTickKey))
        schedule([this](float dt) { tick(dt); }, 0.f, kTickKey);
    else if (!on && isScheduled(kTickKey))
        unschedule(kTickKey);
}

void VideoPlayer::onPlayEvent(EventType event) {
    if (!_callback) return;
    detail::RefGuard guard(this);
    ccVideoPlayerCallback callback = _callback;
    callback(this, event);
}

void VideoPlayer::play() {
    if (_state == State::PLAYING) return;
    if (_state == State::IDLE) _position = 0.f;
    _state = State::PLAYING;
    setTicking(true);
    onPlayEvent(EventType::PLAYING);
}

void VideoPlayer::onEnter() {
    _inLifecycle = true;
    Widget::onEnter();
    _inLifecycle = false;
}

void VideoPlayer::onExit() {
    _inLifecycle = true;
    Widget::onExit();
    _inLifecycle = false;
}

void VideoPlayer::pause() {
    if (_inLifecycle) {
        Widget::pause();
        return;
    }
    if (_state != State::PLAYING) return;
    _state = State::PAUSED;
    setTicking(false);
    onPlayEvent(EventType::PAUSED);
}

void VideoPlayer::resume() {
    if (_inLifecycle) {
        Widget::resume();
        return;
    }
    if (_state != State::PAUSED) return;
    _state = State::PLAYING;
    setTicking(true);
    onPlayEvent(EventType::PLAYING);
}

void VideoPlayer::stop() {
    if (_state == State::IDLE) return;
    _state = State::IDLE;
    _position = 0.f;
    setTicking(false);
    onPlayEvent(EventType::STOPPED);
}

void VideoPlayer::seekTo(float seconds) { _position = std::max(0.f, std::min(seconds, getDuration())); }

void VideoPlayer::tick(float dt) {
    if (_state != State::PLAYING) {
        setTicking(false);
        return;
    }
    _position += dt;
    // Frame times add up with rounding: within a hair of the end is the end.
    if (_position >= getDuration() - 1e-4f) {
        _position = getDuration();
        _state = State::IDLE;
        setTicking(false);
        onPlayEvent(EventType::COMPLETED);
    }
}

void VideoPlayer::draw(RenderContext& context) {
    context.fillRect(Rect(Vec2::ZERO, _contentSize), Color4B(16, 16, 16, context.getOpacity()));
}

std::string VideoPlayer::getDescription() const {
    return "<VideoPlayer | tag = " + std::to_string(_tag) + ", file = \"" + _fileName + "\">";
}

}  // namespace engine::ui
