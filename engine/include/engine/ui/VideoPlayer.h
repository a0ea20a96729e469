#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

/// A video area that decodes nothing. It reads the playing time from the MP4 file's header
/// (moov/mvhd timescale and duration) when it can, otherwise it uses the fallback time
/// (`setFallbackDuration`, 5 s by default, also for a missing file, which logs), and it plays
/// for that long on the frame clock (so a paused director holds it), drawing a dark frame.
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

    /// The video file (through the search paths); reads its duration from the header.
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

    /// The playing time in seconds: the header's, or the fallback.
    float getDuration() const { return _hasHeaderDuration ? _headerDuration : _fallbackDuration; }
    /// Whether the duration came from the file's header.
    bool hasHeaderDuration() const { return _hasHeaderDuration; }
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
    VideoPlayer() = default;
    enum class State { IDLE, PLAYING, PAUSED };
    void tick(float dt);
    void setTicking(bool on);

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
};

}  // namespace engine::ui
