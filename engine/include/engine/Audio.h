#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// What the facade asks a backend to play. `path` is the name the caller gave, `fullPath` the file
/// it resolved to.
struct EffectRequest {
    std::string path;
    std::string fullPath;
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
};

/// The kinds of call the facade makes; recordings name them.
enum class AudioCall {
    PreloadMusic,
    PlayMusic,
    StopMusic,
    PauseMusic,
    ResumeMusic,
    RewindMusic,
    SetMusicVolume,
    PreloadEffect,
    UnloadEffect,
    PlayEffect,
    PauseEffect,
    ResumeEffect,
    StopEffect,
    PauseAllEffects,
    ResumeAllEffects,
    StopAllEffects,
    SetEffectsVolume,
};
/// "playMusic", "stopEffect", ... for logs and test messages.
const char* audioCallName(AudioCall call);

/// Where sound goes. The facade resolves paths and keeps volumes; a backend plays resolved files.
/// Backends are called on the main thread only. Ids are the backend's own; 0 means "nothing".
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    /// Called once when the facade installs the backend, with the volumes in force.
    virtual void attach(float musicVolume, float effectsVolume) {
        setMusicVolume(musicVolume);
        setEffectsVolume(effectsVolume);
    }

    /// Loads the music so that a later play starts at once.
    virtual void preloadMusic(const std::string& path, const std::string& fullPath) = 0;
    /// Starts the music from its beginning, replacing any music playing.
    virtual void playMusic(const std::string& path, const std::string& fullPath, bool loop) = 0;
    /// Stops the music; `releaseData` also frees what was loaded.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    /// Starts the current music again from its beginning.
    virtual void rewindMusic() = 0;
    /// True while music is audible: started, not paused, not stopped, not finished.
    virtual bool isMusicPlaying() = 0;
    /// Volume in [0, 1].
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path, const std::string& fullPath) = 0;
    virtual void unloadEffect(const std::string& path, const std::string& fullPath) = 0;
    /// Starts an effect; returns its id, or 0 when nothing plays.
    virtual unsigned int playEffect(const EffectRequest& request) = 0;
    /// Unknown, finished and stale ids are ignored by these.
    virtual void pauseEffect(unsigned int id) = 0;
    virtual void resumeEffect(unsigned int id) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void stopAllEffects() = 0;
    /// True while the effect is started, not paused, not stopped and not finished.
    virtual bool isEffectPlaying(unsigned int id) = 0;
    /// Volume in [0, 1] for every effect, multiplied with each effect's gain.
    virtual void setEffectsVolume(float volume) = 0;

    /// Told when a call named a file that does not exist (`fullPath` is ""); nothing is played.
    virtual void fileMissing(AudioCall call, const EffectRequest& request) {}
};

/// Music and sound effects for the whole app, over a replaceable backend (silent until one is
/// installed). Paths go through the resolver first (by default the search paths of FileUtils);
/// a path that resolves to "" plays nothing,
/// logs a line and (for effects) returns 0. Main thread only.
class AudioEngine {
public:
    /// Turns a file name into the file to open, or "" when there is none.
    using PathResolver = std::function<std::string(const std::string& path)>;

    static AudioEngine& getInstance();

    /// Installs a backend (owned); null installs a silent one. The new backend gets the
    /// current volumes. Returns the installed backend.
    AudioBackend* setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *_backend; }
    /// Sets how paths are found; an empty function restores the default (the path itself, when
    /// such a file exists).
    void setPathResolver(PathResolver resolver);
    /// Silent backend, default resolver, volumes 1.0, no music loaded (tests start from here).
    void reset();

    // Music.
    void preloadMusic(const std::string& path);
    void playMusic(const std::string& path, bool loop = false);
    void stopMusic(bool releaseData = false);
    void pauseMusic();
    void resumeMusic();
    void rewindMusic();
    /// True once music has been preloaded or played, until it is stopped with its data released.
    bool willPlayMusic() const;
    bool isMusicPlaying();
    /// Music volume in [0, 1]; starts at 1.0. Values outside are clamped.
    float getMusicVolume() const { return _musicVolume; }
    void setMusicVolume(float volume);

    // Effects.
    /// Plays an effect; returns its id, 0 when nothing plays (missing file included).
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    /// Unknown, finished and stale ids are no-ops.
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id);
    void stopEffect(unsigned int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    bool isEffectPlaying(unsigned int id);
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    /// Effects volume in [0, 1]; starts at 1.0. Values outside are clamped.
    float getEffectsVolume() const { return _effectsVolume; }
    void setEffectsVolume(float volume);

private:
    AudioEngine();
    std::string resolve(AudioCall call, const EffectRequest& request);

    std::unique_ptr<AudioBackend> _backend;
    PathResolver _resolver;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
    std::string _loadedMusic;
};

/// The app's audio engine.
inline AudioEngine& audio() { return AudioEngine::getInstance(); }

}  // namespace engine
