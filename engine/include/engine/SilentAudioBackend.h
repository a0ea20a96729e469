#pragma once

#include <limits>
#include <map>
#include <string>

#include "engine/Audio.h"

namespace engine {

/// Plays nothing but behaves like a real device: effect ids count up from 1, looping effects
/// play until stopped, other effects for a settable duration (1 s unless told), music until
/// stopped (or for a settable duration when not looping). Time is engine::clock's monotonic time,
/// and stands still for whatever is paused. Main thread only.
class SilentAudioBackend : public AudioBackend {
public:
    SilentAudioBackend() = default;

    /// How long a non-looping effect plays.
    void setEffectDuration(double seconds) { _effectDuration = seconds; }
    double getEffectDuration() const { return _effectDuration; }
    /// How long non-looping music plays (unlimited unless told).
    void setMusicDuration(double seconds) { _musicDuration = seconds; }

    void attach(float musicVolume, float effectsVolume) override {
        _musicVolume = musicVolume;
        _effectsVolume = effectsVolume;
    }
    void preloadMusic(const std::string& path, const std::string& fullPath) override;
    void playMusic(const std::string& path, const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() override;
    void setMusicVolume(float volume) override { _musicVolume = volume; }

    void preloadEffect(const std::string& path, const std::string& fullPath) override {}
    void unloadEffect(const std::string& path, const std::string& fullPath) override;
    unsigned int playEffect(const EffectRequest& request) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    bool isEffectPlaying(unsigned int id) override;
    void setEffectsVolume(float volume) override { _effectsVolume = volume; }

    /// Ids of the effects still playing or paused.
    std::size_t activeEffectCount();
    float musicVolume() const { return _musicVolume; }
    float effectsVolume() const { return _effectsVolume; }

private:
    struct Playing {
        std::string fullPath;
        bool loop = false;
        bool paused = false;
        double remaining = std::numeric_limits<double>::infinity();
        double since = 0.0;  // when it last started or resumed
    };
    static bool finished(Playing& p, double now);
    static void pause(Playing& p, double now);
    static void resume(Playing& p, double now);
    void dropFinished();
    void startMusic(const std::string& fullPath, bool loop);

    unsigned int _nextId = 1;
    std::map<unsigned int, Playing> _effects;
    double _effectDuration = 1.0;
    double _musicDuration = std::numeric_limits<double>::infinity();
    bool _musicActive = false;
    bool _musicLoop = false;
    std::string _musicPath;
    Playing _music;
    float _musicVolume = 1.0f;
    float _effectsVolume = 1.0f;
};

}  // namespace engine
