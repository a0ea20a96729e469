/*
 * Keeps a time-stamped record of each audio call that reaches it and passes playback calls on to
 * SilentAudioBackend, which works out what would still be playing. The methods share one list,
 * filled through add in order of arrival, and the query methods copy matching entries out of it.
 * Requests whose file was not found land in the same list through fileMissing, marked by found
 * being false.
 */
#include "engine/RecordingAudioBackend.h"

#include "engine/Clock.h"

namespace engine {

// Stamps the call with both clocks: monotonic time suits measuring gaps between calls, wall time
// places them in the day. The returned reference points at the entry in the list, so callers fill
// in the remaining fields at once, before another record is added.
AudioRecord& RecordingAudioBackend::add(AudioCall call) {
    AudioRecord r;
    r.call = call;
    r.time = clock::monotonicSeconds();
    r.wallMillis = clock::wallMillis();
    _records.push_back(std::move(r));
    return _records.back();
}

std::vector<AudioRecord> RecordingAudioBackend::recordsOf(AudioCall call) const {
    std::vector<AudioRecord> out;
    for (const AudioRecord& r : _records) {
        if (r.call == call) out.push_back(r);
    }
    return out;
}

// Lists requested effects in call order, with repeats, including those whose file was missing. The
// paths are those the caller passed, not the resolved ones.
std::vector<std::string> RecordingAudioBackend::playedEffects() const {
    std::vector<std::string> out;
    for (const AudioRecord& r : _records) {
        if (r.call == AudioCall::PlayEffect) out.push_back(r.path);
    }
    return out;
}

// Like playedEffects, but without the missing files. If "a" exists and "b" does not, playing a, b,
// a gives a, b, a there and a, a here.
std::vector<std::string> RecordingAudioBackend::soundedEffects() const {
    std::vector<std::string> out;
    for (const AudioRecord& r : _records) {
        if (r.call == AudioCall::PlayEffect && r.found) out.push_back(r.path);
    }
    return out;
}

void RecordingAudioBackend::preloadMusic(const std::string& path, const std::string& fullPath) {
    AudioRecord& r = add(AudioCall::PreloadMusic);
    r.path = path;
    r.fullPath = fullPath;
    SilentAudioBackend::preloadMusic(path, fullPath);
}

void RecordingAudioBackend::playMusic(const std::string& path, const std::string& fullPath, bool loop) {
    AudioRecord& r = add(AudioCall::PlayMusic);
    r.path = path;
    r.fullPath = fullPath;
    r.loop = loop;
    SilentAudioBackend::playMusic(path, fullPath, loop);
}

// The flag is kept because it decides whether the base class also forgets the music path.
void RecordingAudioBackend::stopMusic(bool releaseData) {
    add(AudioCall::StopMusic).releaseData = releaseData;
    SilentAudioBackend::stopMusic(releaseData);
}

void RecordingAudioBackend::pauseMusic() {
    add(AudioCall::PauseMusic);
    SilentAudioBackend::pauseMusic();
}

void RecordingAudioBackend::resumeMusic() {
    add(AudioCall::ResumeMusic);
    SilentAudioBackend::resumeMusic();
}

void RecordingAudioBackend::rewindMusic() {
    add(AudioCall::RewindMusic);
    SilentAudioBackend::rewindMusic();
}

// AudioEngine clamps the volume before calling, so a request for 1.5 made through it is recorded
// as 1.
void RecordingAudioBackend::setMusicVolume(float volume) {
    add(AudioCall::SetMusicVolume).volume = volume;
    SilentAudioBackend::setMusicVolume(volume);
}

void RecordingAudioBackend::preloadEffect(const std::string& path, const std::string& fullPath) {
    AudioRecord& r = add(AudioCall::PreloadEffect);
    r.path = path;
    r.fullPath = fullPath;
    SilentAudioBackend::preloadEffect(path, fullPath);
}

void RecordingAudioBackend::unloadEffect(const std::string& path, const std::string& fullPath) {
    AudioRecord& r = add(AudioCall::UnloadEffect);
    r.path = path;
    r.fullPath = fullPath;
    SilentAudioBackend::unloadEffect(path, fullPath);
}

unsigned int RecordingAudioBackend::playEffect(const EffectRequest& request) {
    // The base class runs first here, unlike in the other methods, because the record needs the id
    // it hands out. That id links later pauseEffect, resumeEffect and stopEffect records to this
    // one.
    unsigned int id = SilentAudioBackend::playEffect(request);
    AudioRecord& r = add(AudioCall::PlayEffect);
    r.path = request.path;
    r.fullPath = request.fullPath;
    r.loop = request.loop;
    r.pitch = request.pitch;
    r.pan = request.pan;
    r.gain = request.gain;
    r.id = id;
    return id;
}

// The id is recorded even when no such effect is active; the base class then simply does nothing.
void RecordingAudioBackend::pauseEffect(unsigned int id) {
    add(AudioCall::PauseEffect).id = id;
    SilentAudioBackend::pauseEffect(id);
}

void RecordingAudioBackend::resumeEffect(unsigned int id) {
    add(AudioCall::ResumeEffect).id = id;
    SilentAudioBackend::resumeEffect(id);
}

void RecordingAudioBackend::stopEffect(unsigned int id) {
    add(AudioCall::StopEffect).id = id;
    SilentAudioBackend::stopEffect(id);
}

void RecordingAudioBackend::pauseAllEffects() {
    add(AudioCall::PauseAllEffects);
    SilentAudioBackend::pauseAllEffects();
}

void RecordingAudioBackend::resumeAllEffects() {
    add(AudioCall::ResumeAllEffects);
    SilentAudioBackend::resumeAllEffects();
}

void RecordingAudioBackend::stopAllEffects() {
    add(AudioCall::StopAllEffects);
    SilentAudioBackend::stopAllEffects();
}

void RecordingAudioBackend::setEffectsVolume(float volume) {
    add(AudioCall::SetEffectsVolume).volume = volume;
    SilentAudioBackend::setEffectsVolume(volume);
}

// The record carries the call that failed, so a missing effect shows up in recordsOf(PlayEffect)
// beside the successful ones, and found tells them apart. No id or full path is filled in, as
// nothing was started, and the silent playback state stays untouched.
void RecordingAudioBackend::fileMissing(AudioCall call, const EffectRequest& request) {
    AudioRecord& r = add(call);
    r.path = request.path;
    r.found = false;
    r.loop = request.loop;
    r.pitch = request.pitch;
    r.pan = request.pan;
    r.gain = request.gain;
}

}  // namespace engine
