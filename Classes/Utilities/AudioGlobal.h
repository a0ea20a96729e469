#pragma once

#include <string>

#include "engine/Ref.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

/// The one way the app plays music and sounds, in front of the engine's audio. Two switches,
/// kept in the key-value store as "bBackgroundMusic" and "bEffect" (default on), decide which
/// requests reach the engine; pauses and stops always do. Effect operations with `force` play
/// while effects are off. Main thread only.
class AudioGlobal : public engine::Ref {
public:
    /// The facade, created on first use: sets the engine's music volume to 0.5 and the effects
    /// volume to 1.0 and reads the two switches (without applying them).
    static AudioGlobal* getInstance();
    /// Tests only: drops the facade so the next getInstance reads the switches again.
    static void destroyInstance();

    // --- Music (forwarded only while music is on, unless noted) ------------------------------
    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop);
    /// Always forwarded.
    void stopBackgroundMusic(bool releaseData);
    /// Always forwarded.
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    /// False while music is off.
    bool willPlayBackgroundMusic();
    /// Always the engine's answer.
    bool isBackgroundMusicPlaying();
    /// 0 while music is off.
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);

    // --- Effects (forwarded when `force` or effects on, unless noted) ------------------------
    float getEffectsVolume(bool force);
    void setEffectsVolume(float volume, bool force);
    /// The effect id, or 0 when nothing played.
    unsigned int playEffect(const std::string& path, bool loop = false, bool force = false,
                            float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    void preloadEffect(const std::string& path, bool force);
    /// Always forwarded.
    void unloadEffect(const std::string& path);
    /// Always forwarded.
    void pauseEffect(unsigned int id);
    void resumeEffect(unsigned int id, bool force);
    /// Always forwarded.
    void stopEffect(unsigned int id);
    /// Always forwarded.
    void pauseAllEffects();
    /// Only while effects are on.
    void resumeAllEffects();
    /// Always forwarded.
    void stopAllEffects();

    // --- Switches -----------------------------------------------------------------------------
    /// Stores the music switch, then resumes (on) or pauses (off) the music.
    void setBackgroundMusicEnabled(bool on);
    /// Stores the effect switch, then resumes (on) or pauses (off) every effect.
    void setEffectEnabled(bool on);
    bool isBackgroundMusicEnabled() const { return _musicOn; }
    bool isEffectEnabled() const { return _effectsOn; }

    /// A voice queue on `node`: after `delay`, clip1, then each further clip 5.0 s after the one
    /// before. The queue holds four clips when clip4 is set, three when only clip3 is, else two;
    /// an empty clip in it keeps its slot silently. Plays whatever the switches say. Returns the
    /// running action (stop it on the node to cut the queue short), or null for a null node.
    engine::Action* playEffects(engine::Node* node, float delay, const std::string& clip1,
                                const std::string& clip2, const std::string& clip3, const std::string& clip4);

    /// Spacing of the clips of a voice queue.
    static constexpr float kVoiceSpacing = 5.0f;

    ~AudioGlobal() override = default;

private:
    AudioGlobal();

    bool _musicOn = true;
    bool _effectsOn = true;
};
