#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

namespace detail {
class VideoDecoder;
}

/// A video area. The file is decoded with FFmpeg on the frame clock (so a paused director holds
/// it): each frame shows the picture due at the play position, scaled into the content size
/// (keeping its aspect ratio when asked) on a dark ground, and the sound track, decoded once into
/// a temporary WAV, plays as an engine effect that pauses, resumes and stops with the video. The
/// playing time is the longest stream's. A file with no picture stream but a movie header
/// (moov/mvhd) plays silently for the header's time on the dark ground; a URL plays for the
/// fallback time (`setFallbackDuration`, 5 s by default).
///
/// A missing file or one that does not decode logs the reason when it is set; `play` then
/// reports STOPPED and the video never reports COMPLETED.
///
/// Events, reported synchronously from the calls and from the frame in which the time is up:
/// `play` PLAYING (from the start, also after the end or a stop); `pause` PAUSED (only while
/// playing); `resume` PLAYING (only while paused); `stop` STOPPED (while playing or paused);
/// the end COMPLETED, after which it is stopped. The listener may remove the player. Main
/// thread only.
class VideoPlayer : public Widget {
public:
    enum class EventType { PLAYING = 0, PAUSED, STOPPED, COMPLETED };
    using ccVideoPlayerCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(VideoPlayer)
    bool init() override;

    ~VideoPlayer() override;
    /// The video file (through the search paths); opens its decoder, or logs why it cannot play.
    void setFileName(const std::string& fileName);
    const std::string& getFileName() const { return _fileName; }
    /// A stream address: nothing to read, so it plays for the fallback time.
    void setURL(const std::string& url);
    const std::string& getURL() const { return _url; }

    void setKeepAspectRatioEnabled(bool enabled) { _keepAspectRatio = enabled; }
    bool isKeepAspectRatioEnabled() const { return _keepAspectRatio; }
    void setFullScreenEnabled(bool enabled) { _fullScreen = enabled; }
    bool isFullScreenEnabled() const { return _fullScreen; }

    void play();
    /// Pauses the video. (While the node leaves and re-enters the running scene, the node's own
    /// pause and resume run instead: the video's clock simply holds, with no event.)
    void pause() override;
    void resume() override;
    void stop();
    /// Moves the play position (clamped to the duration).
    void seekTo(float seconds);
    bool isPlaying() const { return _state == State::PLAYING; }
    bool isPaused() const { return _state == State::PAUSED; }

    /// The playing time in seconds: the decoded streams', the header's, or the fallback.
    float getDuration() const;
    /// Whether the duration came from the file (its streams or its header).
    bool hasHeaderDuration() const { return _hasHeaderDuration; }
    /// Whether the file's pictures decode (false for a header-only file, a URL or a failure).
    bool isDecoding() const { return _decoder != nullptr; }
    /// The file was set but cannot play: `play` reports STOPPED.
    bool hasFailed() const { return _failed; }
    /// The picture shown now (null before the first picture and without a decoder).
    Texture2D* getFrameTexture() const { return _frame; }
    /// The decoded sound track as a WAV file ("" when the video has no sound).
    const std::string& getSoundFile() const { return _soundFile; }
    /// Playing time used when the header gives none.
    void setFallbackDuration(float seconds) { _fallbackDuration = seconds > 0.f ? seconds : 0.f; }
    float getFallbackDuration() const { return _fallbackDuration; }
    /// Seconds played so far.
    float getCurrentTime() const { return _position; }

    /// Replaces the event callback.
    void addEventListener(ccVideoPlayerCallback callback) { _callback = std::move(callback); }
    /// Reports an event as the player would (tests, hosts with a real decoder).
    void onPlayEvent(EventType event);

    /// Duration in seconds from MP4 bytes: the movie header's duration over its timescale.
    /// False for anything that is not a well-formed header with a known duration.
    static bool readMp4Duration(const uint8_t* data, std::size_t size, double& seconds);
    /// The same from a file, reading only the box headers it needs.
    static bool readMp4DurationFromFile(const std::string& fullPath, double& seconds);

    void onEnter() override;
    void onExit() override;
    void draw(RenderContext& context) override;
    std::string getDescription() const override;

protected:
    template <class T, class... Args>
    friend T* ::engine::createWithInit(Args&&... args);
    VideoPlayer();
    enum class State { IDLE, PLAYING, PAUSED };
    void tick(float dt);
    void setTicking(bool on);
    void closeVideo();
    void showPictureAt(float seconds);
    void startSound();

    std::string _fileName;
    std::string _url;
    bool _keepAspectRatio = false;
    bool _fullScreen = false;
    State _state = State::IDLE;
    float _position = 0.f;
    bool _hasHeaderDuration = false;
    float _headerDuration = 0.f;
    float _fallbackDuration = 5.f;
    ccVideoPlayerCallback _callback;
    bool _inLifecycle = false;  // pause/resume called by onEnter/onExit
    bool _failed = false;
    std::unique_ptr<detail::VideoDecoder> _decoder;
    Texture2D* _frame = nullptr;
    std::string _soundFile;
    unsigned int _soundId = 0;
};

}  // namespace engine::ui
