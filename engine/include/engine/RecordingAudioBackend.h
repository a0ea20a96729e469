#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/SilentAudioBackend.h"

namespace engine {

/// One call the facade made, as the recording backend saw it.
struct AudioRecord {
    AudioCall call = AudioCall::PlayMusic;
    std::string path;      // the name the app asked for ("" for calls by id or for all)
    std::string fullPath;  // the file it resolved to ("" when missing)
    bool found = true;     // false when the file was missing and nothing played
    bool loop = false;
    float pitch = 1.0f;
    float pan = 0.0f;
    float gain = 1.0f;
    bool releaseData = false;
    float volume = 0.0f;  // for the volume calls
    unsigned int id = 0;  // returned by a play, or named by a pause/resume/stop
    double time = 0.0;    // engine::clock monotonic seconds
    int64_t wallMillis = 0;
};

/// A silent backend that keeps every call for tests to read. Main thread only.
class RecordingAudioBackend : public SilentAudioBackend {
public:
    const std::vector<AudioRecord>& records() const { return _records; }
    /// The records of one kind of call, in order.
    std::vector<AudioRecord> recordsOf(AudioCall call) const;
    /// The paths of the effects played (missing ones included), in order.
    std::vector<std::string> playedEffects() const;
    /// The paths of the effects that sounded (their file found), in order.
    std::vector<std::string> soundedEffects() const;
    void clear() { _records.clear(); }

    void preloadMusic(const std::string& path, const std::string& fullPath) override;
    void playMusic(const std::string& path, const std::string& fullPath, bool loop) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void rewindMusic() override;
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
    void setEffectsVolume(float volume) override;

    void fileMissing(AudioCall call, const EffectRequest& request) override;

private:
    AudioRecord& add(AudioCall call);
    std::vector<AudioRecord> _records;
};

}  // namespace engine
