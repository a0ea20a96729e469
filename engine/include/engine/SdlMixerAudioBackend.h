#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/Audio.h"

namespace engine {

/// Desktop sound through SDL2_mixer (in engine_desktop): music as one stream, effects on mixer
/// channels. MP3, OGG and WAV. Pitch is ignored; pan sets the channel's left/right balance; gain
/// scales the channel volume. Main thread only.
class SdlMixerAudioBackend : public AudioBackend {
public:
    /// Opens the audio device; when SDL audio cannot start (no device), logs a line and returns
    /// a silent backend instead.
    static std::unique_ptr<AudioBackend> create();
    ~SdlMixerAudioBackend() override;

    void preloadMusic(const std::string& path, const std::string& fullPath) override;
    void playMusic(const std::string& path, const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
    bool isMusicPlaying() override;
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& path, const std::string& fullPath) override;
    void unloadEffect(const std::string& path, const std::string& fullPath) override;
    unsigned int playEffect(const EffectRequest& request) override;
    void pauseEffect(unsigned int id) override;
    void resumeEffect(unsigned int id) override;
    void stopEffect(unsigned int id) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void stopAllEffects() override;
    bool isEffectPlaying(unsigned int id) override;
    void setEffectsVolume(float volume) override;

    /// Bytes of decoded effects held. Effects not playing are kept within
    /// getEffectBudgetBytes(), the least recently played or preloaded going first (played
    /// again, one is decoded again); playing ones always stay.
    std::size_t getEffectBytes() const;
    static std::size_t getEffectBudgetBytes();

private:
    SdlMixerAudioBackend();
    bool open();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
