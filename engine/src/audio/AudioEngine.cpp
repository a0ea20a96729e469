/*
 * Turns each game audio request into a call on one replaceable backend. Paths for preloading and
 * playing go through resolve first, and when no file is found the backend hears of it through
 * fileMissing and the request ends there. The engine itself remembers the two volumes and the last
 * loaded music, so a new backend can be given the volumes while the music starts empty. Stop,
 * pause, resume and rewind calls go straight to the backend, which is why _backend must never be
 * null.
 */
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/Audio.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SilentAudioBackend.h"

namespace engine {

const char* audioCallName(AudioCall call) {
    switch (call) {
        case AudioCall::PreloadMusic: return "preloadMusic";
        case AudioCall::PlayMusic: return "playMusic";
        case AudioCall::StopMusic: return "stopMusic";
        case AudioCall::PauseMusic: return "pauseMusic";
        case AudioCall::ResumeMusic: return "resumeMusic";
        case AudioCall::RewindMusic: return "rewindMusic";
        case AudioCall::SetMusicVolume: return "setMusicVolume";
        case AudioCall::PreloadEffect: return "preloadEffect";
        case AudioCall::UnloadEffect: return "unloadEffect";
        case AudioCall::PlayEffect: return "playEffect";
        case AudioCall::PauseEffect: return "pauseEffect";
        case AudioCall::ResumeEffect: return "resumeEffect";
        case AudioCall::StopEffect: return "stopEffect";
        case AudioCall::PauseAllEffects: return "pauseAllEffects";
        case AudioCall::ResumeAllEffects: return "resumeAllEffects";
        case AudioCall::StopAllEffects: return "stopAllEffects";
        case AudioCall::SetEffectsVolume: return "setEffectsVolume";
    }
    // Reached only by a value outside the cases above; leaving out a default case lets compilers
    // warn when an enumerator has no name here.
    return "?";
}

namespace {
// Sounds are found like every other resource: through the search paths.
std::string existingFile(const std::string& path) {
    if (path.empty()) return "";
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    std::error_code ec;
    // The error_code overload reports failure by returning false instead of throwing. A directory
    // is not a regular file, so it counts as not found too.
    return !full.empty() && std::filesystem::is_regular_file(full, ec) ? full : "";
}

// NaN fails both comparisons and would pass through unchanged, so it is caught first and the
// previous volume stays. Otherwise 1.5 becomes 1 and -0.2 becomes 0.
float clampVolume(float volume, float previous) {
    if (std::isnan(volume)) return previous;
    return volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume);
}
}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : _backend(std::make_unique<SilentAudioBackend>()), _resolver(existingFile) {}

// The engine owns the backend, and the returned pointer is only borrowed: it dangles once another
// setBackend or reset replaces the object. Passing null installs a silent backend, so the other
// methods can call _backend without a check.
AudioBackend* AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) backend = std::make_unique<SilentAudioBackend>();
    _backend = std::move(backend);
    // Hands over the volumes in force, so a swap does not lose earlier settings.
    _backend->attach(_musicVolume, _effectsVolume);
    _loadedMusic.clear();
    return _backend.get();
}

void AudioEngine::setPathResolver(PathResolver resolver) {
    _resolver = resolver ? std::move(resolver) : PathResolver(existingFile);
}

// The volumes are restored before setBackend, because setBackend passes them on to the new
// backend.
void AudioEngine::reset() {
    _musicVolume = 1.0f;
    _effectsVolume = 1.0f;
    _resolver = existingFile;
    setBackend(nullptr);
}

// Returns an empty string when the file is missing, and callers must then stop. The backend gets
// the whole request, so it can tell what was asked for and not just the path.
std::string AudioEngine::resolve(AudioCall call, const EffectRequest& request) {
    std::string full = _resolver(request.path);
    if (full.empty()) {
        log("audio: %s: file not found: \"%s\"", audioCallName(call), request.path.c_str());
        _backend->fileMissing(call, request);
    }
    return full;
}

namespace {
EffectRequest named(const std::string& path, bool loop = false) {
    EffectRequest request;
    request.path = path;
    request.loop = loop;
    return request;
}
}  // namespace

void AudioEngine::preloadMusic(const std::string& path) {
    std::string full = resolve(AudioCall::PreloadMusic, named(path));
    if (full.empty()) return;
    _backend->preloadMusic(path, full);
    _loadedMusic = full;
}

// A missing file returns before the backend is asked to play, so music already running goes on and
// _loadedMusic keeps its value.
void AudioEngine::playMusic(const std::string& path, bool loop) {
    std::string full = resolve(AudioCall::PlayMusic, named(path, loop));
    if (full.empty()) return;
    _backend->playMusic(path, full, loop);
    _loadedMusic = full;
}

void AudioEngine::stopMusic(bool releaseData) {
    _backend->stopMusic(releaseData);
    // Stopping without releasing keeps the path, so willPlayMusic still answers true afterwards.
    if (releaseData) _loadedMusic.clear();
}

void AudioEngine::pauseMusic() { _backend->pauseMusic(); }
void AudioEngine::resumeMusic() { _backend->resumeMusic(); }
void AudioEngine::rewindMusic() { _backend->rewindMusic(); }
bool AudioEngine::willPlayMusic() const { return !_loadedMusic.empty(); }
bool AudioEngine::isMusicPlaying() { return _backend->isMusicPlaying(); }

void AudioEngine::setMusicVolume(float volume) {
    _musicVolume = clampVolume(volume, _musicVolume);
    _backend->setMusicVolume(_musicVolume);
}

unsigned int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    EffectRequest request = named(path, loop);
    request.pitch = pitch;
    request.pan = pan;
    request.gain = gain;
    // Pitch, pan and gain are set before resolving, so fileMissing sees them as well. An id of 0
    // means nothing was started, and isEffectPlaying answers false for it without asking the
    // backend.
    request.fullPath = resolve(AudioCall::PlayEffect, request);
    if (request.fullPath.empty()) return 0;
    return _backend->playEffect(request);
}

void AudioEngine::pauseEffect(unsigned int id) { _backend->pauseEffect(id); }
void AudioEngine::resumeEffect(unsigned int id) { _backend->resumeEffect(id); }
void AudioEngine::stopEffect(unsigned int id) { _backend->stopEffect(id); }
void AudioEngine::pauseAllEffects() { _backend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { _backend->resumeAllEffects(); }
void AudioEngine::stopAllEffects() { _backend->stopAllEffects(); }
bool AudioEngine::isEffectPlaying(unsigned int id) { return id != 0 && _backend->isEffectPlaying(id); }

void AudioEngine::preloadEffect(const std::string& path) {
    std::string full = resolve(AudioCall::PreloadEffect, named(path));
    if (!full.empty()) _backend->preloadEffect(path, full);
}

void AudioEngine::unloadEffect(const std::string& path) {
    // Unloading something never loaded is harmless, so a missing file is not worth a log line.
    std::string full = _resolver(path);
    if (!full.empty()) _backend->unloadEffect(path, full);
}

void AudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = clampVolume(volume, _effectsVolume);
    _backend->setEffectsVolume(_effectsVolume);
}

}  // namespace engine
